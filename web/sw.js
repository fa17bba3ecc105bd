// Keeps the site for offline play: the page, the program, the sounds and the message catalogues
// when it installs, the art class a page downloaded when the page names it, and answers from
// the cache first. A new build has a new version and so a new cache; the old one goes when the
// new worker takes over.
// The page registers it once its own downloads are over, and it takes its copies from the
// browser's HTTP cache: a file whose name carries its content's version is taken as it is there,
// any other is revalidated (a 304 when it has not changed), so nothing comes over twice.
'use strict';
const CACHE = 'picnic-@SITE_VERSION@';
// The files by the names the code uses and the names they are served under (written in by the build).
const FILES = @SITE_FILES@;
const served = (name) => FILES[name] || name;
const SITE = ['picnic.js', 'picnic.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-128.png',
              'icon-256.png', 'icon-512.png', 'data/audio.pack', 'data/locale.pack'];
const ART = new Set(Object.keys(FILES).filter((name) => /^data\/Scale\d(-splash)?\.pack$/.test(name)));
const VERSIONED = /\.[0-9a-f]{10}\.[A-Za-z0-9]+$/;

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
  const here = new URL('./', self.location.href).href;
  const visited = pages.map((client) => client.url).find((url) => url.split('?')[0] === here ||
                                                                   url.split('?')[0] === here + 'index.html');
  const response = await fetch(visited || 'index.html', { cache: 'no-cache' });
  if (!response.ok) throw new Error('index.html: HTTP ' + response.status);
  await cache.put('index.html', response.clone());
  await cache.put('./', response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(SITE.map((name) => keep(cache, name)).concat([keepPage(cache)])))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('picnic-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The art class is the page's choice: it names the packs it downloaded.
self.addEventListener('message', (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const packs = names.map((name) => 'data/' + name + '.pack').filter((name) => ART.has(name));
  if (packs.length) event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(packs.map((name) => keep(cache, name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only the site itself: the cross-promotion server and other origins go to the network.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page's options live in its query (?--seed=7): one page whatever the query.
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  }));
});
