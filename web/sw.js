// Keeps the site for offline play: the page, the program, the sounds and the message catalogues
// when it installs, the art class a page downloaded when the page names it, and answers from
// the cache first. A new build has a new version and so a new cache. A new version installs
// with the art class the old one kept, downloaded anew for it, so the game starts offline right
// after an update. One version's JavaScript never gets another's program or data: each page is
// pinned to the cache of the version that served it, and an old cache goes once no page of its
// version runs.
'use strict';
const CACHE = 'picnic-@SITE_VERSION@';
const PINS = 'picnic-pins'; // page (client id) -> the cache of its version, for every version
const SITE = ['./', 'index.html', 'picnic.js', 'picnic.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-128.png',
              'icon-256.png', 'icon-512.png', 'data/audio.pack', 'data/locale.pack'];
const ART = new Set(['data/Scale1.pack', 'data/Scale2.pack', 'data/Scale4.pack']);
const SCOPE = new URL('./', self.location.href).href;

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

// The art files an older version's cache holds: the art class this device plays with.
async function artOfOlderVersions() {
  const art = new Set();
  for (const name of await caches.keys()) {
    if (!isVersionCache(name) || name === CACHE) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      if (!request.url.startsWith(SCOPE)) continue;
      const path = request.url.substring(SCOPE.length);
      if (ART.has(path)) art.add(path);
    }
  }
  return [...art];
}

// Revalidated downloads: an HTTP cache must not hand an older build's file to this version.
const fresh = (paths) => paths.map((path) => new Request(path, { cache: 'no-cache' }));

self.addEventListener('install', (event) => {
  // Any download failing fails the install: the old version stays whole and in charge.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(fresh(SITE));
    await cache.addAll(fresh(await artOfOlderVersions()));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropUnusedVersions().then(() => self.clients.claim()));
});

// The page downloads its art class before this worker may control it: it names it once it
// runs, and this version keeps it from then on. By then the page it replaced has gone, so
// what only that page used goes too.
self.addEventListener('message', (event) => {
  const keep = event.data && Array.isArray(event.data.keep) ? event.data.keep.filter((p) => ART.has(p)) : [];
  event.waitUntil((async () => {
    await dropUnusedVersions();
    const cache = await caches.open(CACHE);
    const missing = [];
    for (const path of keep) if (!(await cache.match(path))) missing.push(path);
    await cache.addAll(fresh(missing));
  })());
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
