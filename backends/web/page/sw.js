// The service worker: the whole site cached under the build's version, so the
// game starts offline after one visit. The build (finish_site.js) writes in
// the version and the list of files.
//
// A new build's worker caches every file of its own first, then waits: it
// takes over only when no page of the old build is open, or when a page that
// has not yet started the game asks it to (the loader does, then reloads), so
// a running game never gets files of two builds. Taking over, it deletes
// every other build's cache.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'quorest-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Checked with the server (the page fetched most of them already: a 304
    // each), never a stale copy of the browser's own cache.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quorest-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over') return;
  // Only when the asking page is the only one: another may be playing the old build.
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((list) => {
    if (list.length <= 1) return self.skipWaiting();
  }));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    // The page's own arguments (?scene=...) and the build's tag (?v=) do not name another file.
    cache.match(req.mode === 'navigate' ? './' : req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
