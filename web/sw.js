// Keeps the site for offline play: the page, the program, the sounds and the message catalogues
// when it installs, the art class a page downloaded when the page names it, and answers from
// the cache first. A new
// build has a new version and so a new cache; the old one goes when the new worker takes over.
'use strict';
const CACHE = 'picnic-@SITE_VERSION@';
const SITE = ['./', 'index.html', 'picnic.js', 'picnic.wasm', 'manifest.webmanifest', 'icon.svg', 'icon-128.png',
              'icon-256.png', 'icon-512.png', 'data/audio.pack', 'data/locale.pack'];
const ART = new Set(['data/Scale1.pack', 'data/Scale2.pack', 'data/Scale4.pack']);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('picnic-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page downloads its art class before this worker may control it: it names it afterwards.
self.addEventListener('message', (event) => {
  const keep = event.data && Array.isArray(event.data.keep) ? event.data.keep.filter((p) => ART.has(p)) : [];
  if (keep.length) event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(keep)));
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
