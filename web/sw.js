// The service worker that lets the game start without a network: every file of the page
// is kept in a cache named by the build's content hash and served from there first; a new
// build installs beside the old one and drops the old cache once it takes over.
// web/make_worker.py fills in the name and the lists when the page is built.
//
// It also re-serves every response with the cross-origin isolation headers, which a static
// host may not send: the threads build needs shared memory, which a browser gives only an
// isolated page (the visit that installs the worker still runs the one-thread build).
'use strict';
const CACHE = '@CACHE_NAME@';
const FILES = @FILE_LIST@;
// The threads build: kept once the page has fetched it, so a page that never loads it never
// downloads it.
const ON_DEMAND = @ON_DEMAND_LIST@;
const ISOLATION = [['Cross-Origin-Opener-Policy', 'same-origin'],
                   ['Cross-Origin-Embedder-Policy', 'require-corp']];

// The response with the isolation headers. Its body is already decoded, so the coding and
// length of what went over the network no longer describe it.
function isolated(response) {
  if (response.type === 'opaque' || response.type === 'opaqueredirect') return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of ISOLATION) headers.set(name, value);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(response.body, { status: response.status, statusText: response.statusText,
                                       headers });
}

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
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The address may carry ?scene=NAME: the page is the same file.
    const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return isolated(hit);
    const response = await fetch(request);
    const file = url.pathname.slice(new URL(self.registration.scope).pathname.length);
    if (response.ok && ON_DEMAND.includes(file)) await cache.put(request, response.clone());
    return isolated(response);
  })());
});
