// Keeps the site for offline play: the page, the program and the sounds when it installs, the
// art class a page downloaded when the page names it, and answers from the cache first. A new
// build has a new version and so a new cache; the old one goes when the new worker takes over.
// A new version installs with the art class the old one kept, downloaded anew for it, so the
// game starts offline right after an update; one cache never mixes two versions' files.
'use strict';
const CACHE = 'picnic-@SITE_VERSION@';
const SITE = ['./', 'index.html', 'picnic.js', 'picnic.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-128.png',
              'icon-256.png', 'icon-512.png', 'data/audio.pack'];
const ART = new Set(['data/Scale1.pack', 'data/Scale2.pack', 'data/Scale4.pack']);
const SCOPE = new URL('./', self.location.href).href;

// The art files an older version's cache holds: the art class this device plays with.
async function artOfOlderVersions() {
  const art = new Set();
  for (const name of await caches.keys()) {
    if (!name.startsWith('picnic-') || name === CACHE) continue;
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
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('picnic-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page downloads its art class before this worker may control it: it names it afterwards.
self.addEventListener('message', (event) => {
  const keep = event.data && Array.isArray(event.data.keep) ? event.data.keep.filter((p) => ART.has(p)) : [];
  if (keep.length) event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh(keep))));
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
