// The service worker: the site kept in the browser's cache under the name of its
// version, so that after a first visit the game plays with no network. A new version is
// fetched whole in the background and takes over at once; a game being played goes on
// (the page has all it needs), and the next load is the new version. The build fills
// in VERSION (a hash of the site's files) and FILES.
const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = `zolm-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zolm-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's files from the cache; a page's address whatever its parameters. Anything
// else goes to the network.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((cached) => cached || fetch(request)));
});
