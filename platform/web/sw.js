// The page's offline copy: the files of this build in a cache named after
// it. Installed once the page has everything (loader.js), it keeps the
// page's own files; the data files and the tune replayer are put in
// by the page as they arrive, and whatever else passes through here is kept
// too. A new build is a new worker with a new cache, and the old one goes.

// The build's version and every file of the site with its size, written here
// by scripts/build-web.
const SITE = { version: 'dev', files: {} };
const CACHE_NAME = `lucidawn-${SITE.version}`;

// The page itself; the data and the replayer come as the page fetches them.
const PAGE_FILES = ['./', ...Object.keys(SITE.files).filter((path) => !/^(issue|vendor)\//.test(path))];

// Asked of the site again (a cheap "not modified" when the browser's cache
// holds them), so that a host's long cache lifetimes cannot put an older
// build's files in this build's copy.
self.addEventListener('install', (event) => {
  const requests = PAGE_FILES.map((path) => new Request(path, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('lucidawn-') && name !== CACHE_NAME) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The copy first: it is this build's. The address's query is the reader's
// command line, not another file.
async function answer(request) {
  const cache = await caches.open(CACHE_NAME);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok && response.type === 'basic') {
    const url = new URL(request.url);
    url.search = '';
    await cache.put(url, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
