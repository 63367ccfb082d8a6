// Keeps the game playable offline. Each build gets its own cache, named after a hash of its files (stamped in at
// build time); a new build's worker fills its cache, takes over and drops the old ones, so the next start runs it.
'use strict';
const BUILD = '@BUILD_ID@';
const CACHE = 'tendrils-' + BUILD;
const FILES = ['./', 'index.html', 'tendrils-page.js', 'tendrils.js', 'tendrils.wasm', 'tendrils.data',
               'manifest.webmanifest', 'icon-256.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('tendrils-') && n !== CACHE)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's query string carries game options; every variant is the same cached page.
  const options = request.mode === 'navigate' ? {ignoreSearch: true} : {};
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, options))
                        .then((cached) => cached || fetch(request)));
});
