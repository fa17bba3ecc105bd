// Keeps the site for offline play: the page, the program, the sounds and the message catalogues
// when it installs, the art class a page downloaded when the page names it, and answers from
// the cache first. A new build has a new version and so a new cache. A new version installs
// with the art class the old one kept, so the game starts offline right after an update. One
// version's JavaScript never gets another's program or data: each page is pinned to the cache
// of the version that served it, and an old cache goes once no page of its version runs.
// The page registers it once its own downloads are over, and it takes its copies from the
// browser's HTTP cache: a file whose name carries its content's version is taken as it is there,
// any other is revalidated (a 304 when it has not changed), so nothing comes over twice.
'use strict';
const CACHE = 'picnic-@SITE_VERSION@';
const PINS = 'picnic-pins'; // page (client id) -> the cache of its version, for every version
// The files by the names the code uses and the names they are served under (written in by the build).
const FILES = @SITE_FILES@;
const served = (name) => FILES[name] || name;
const SITE = ['picnic.js', 'picnic.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-128.png',
              'icon-256.png', 'icon-512.png', 'data/audio.pack', 'data/locale.pack'];
const ART = new Set(Object.keys(FILES).filter((name) => /^data\/Scale\d(-splash)?\.pack$/.test(name)));
const VERSIONED = /\.[0-9a-f]{10}\.[A-Za-z0-9]+$/;
const SCOPE = new URL('./', self.location.href).href;

// One file, from the HTTP cache where the page's download is.
async function keep(cache, name) {
  const url = served(name);
  const response = await fetch(url, { cache: VERSIONED.test(url) ? 'force-cache' : 'no-cache' });
  if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
  await cache.put(url, response);
}

// The page as the visit asked for it (its query holds the options), which is what the HTTP
// cache has; kept as the folder's address and index.html, what later visits ask for.
async function keepPage(cache) {
  const pages = await self.clients.matchAll({ includeUncontrolled: true, type: 'window' });
  const visited = pages.map((client) => client.url).find((url) => url.split('?')[0] === SCOPE ||
                                                                   url.split('?')[0] === SCOPE + 'index.html');
  const response = await fetch(visited || 'index.html', { cache: 'no-cache' });
  if (!response.ok) throw new Error('index.html: HTTP ' + response.status);
  await cache.put('index.html', response.clone());
  await cache.put('./', response);
}

const isVersionCache = (name) => name.startsWith('picnic-') && name !== PINS;
const pinKey = (clientId) => new Request(SCOPE + '.pin/' + encodeURIComponent(clientId));

async function pinOf(clientId) {
  if (!clientId) return null;
  const hit = await (await caches.open(PINS)).match(pinKey(clientId));
  return hit ? hit.text() : null;
}

async function pin(clientId) {
  if (clientId) await (await caches.open(PINS)).put(pinKey(clientId), new Response(CACHE));
}

// Drops the caches of older versions that no open page runs on, and the pins of closed pages;
// `coming` is a page still on its way, not yet among the open ones.
async function dropUnusedVersions(coming) {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  if (coming) open.add(coming);
  const pins = await caches.open(PINS);
  const used = new Set([CACHE]);
  for (const request of await pins.keys()) {
    const clientId = decodeURIComponent(request.url.substring((SCOPE + '.pin/').length));
    if (open.has(clientId)) used.add(await (await pins.match(request)).text());
    else await pins.delete(request);
  }
  const names = await caches.keys();
  await Promise.all(names.filter((name) => isVersionCache(name) && !used.has(name)).map((name) => caches.delete(name)));
}

// The art an older version's cache holds, by the names the code uses (a served name less its
// content's version): the art class this device plays with.
async function artOfOlderVersions() {
  const art = new Set();
  for (const name of await caches.keys()) {
    if (!isVersionCache(name) || name === CACHE) continue;
    for (const request of await (await caches.open(name)).keys()) {
      if (!request.url.startsWith(SCOPE)) continue;
      const path = request.url.substring(SCOPE.length).replace(/\.[0-9a-f]{10}(\.[A-Za-z0-9]+)$/, '$1');
      if (ART.has(path)) art.add(path);
    }
  }
  return [...art];
}

self.addEventListener('install', (event) => {
  // Any download failing fails the install: the old version stays whole and in charge.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(SITE.map((name) => keep(cache, name)).concat([keepPage(cache)]));
    await Promise.all((await artOfOlderVersions()).map((name) => keep(cache, name)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropUnusedVersions().then(() => self.clients.claim()));
});

// The art class is the page's choice: it names the packs it downloaded, once it runs. By then
// the page it replaced has gone, so what only that page used goes too.
self.addEventListener('message', (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const packs = names.map((name) => 'data/' + name + '.pack').filter((name) => ART.has(name));
  event.waitUntil(dropUnusedVersions().then(() => caches.open(CACHE))
    .then((cache) => Promise.all(packs.map((name) => keep(cache, name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only the site itself: the cross-promotion server and other origins go to the network.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const navigation = request.mode === 'navigate';
  event.respondWith((async () => {
    // A new page is this version's; a running page keeps to the version it began with.
    let version = CACHE;
    if (navigation) {
      event.waitUntil(pin(event.resultingClientId).then(() => dropUnusedVersions(event.resultingClientId)));
    } else {
      const pinned = await pinOf(event.clientId);
      if (pinned && (await caches.has(pinned))) version = pinned;
    }
    const cache = await caches.open(version);
    // The page's options live in its query (?--seed=7): one page whatever the query.
    const hit = await cache.match(request, { ignoreSearch: navigation });
    if (hit) return hit;
    const response = await fetch(request);
    // Only this version's cache takes what the server has now.
    if (version === CACHE && response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  })());
});
