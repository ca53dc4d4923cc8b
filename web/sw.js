// The service worker that lets the game start without a network: every file of the page
// is kept in a cache named by the build's content hash and served from there first; a new
// build installs beside the old one and drops the old cache once it takes over.
// web/make_worker.py fills in the name and the list when the page is built.
'use strict';
const CACHE = '@CACHE_NAME@';
const FILES = @FILE_LIST@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'reload': the files from the server, never from the browser's HTTP cache.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith('droplets-')) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The address may carry ?scene=NAME: the page is the same file.
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    return hit || fetch(request);
  })());
});
