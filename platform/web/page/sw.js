// The site's service worker: keeps every file of the site, so that after one
// visit the game starts and plays with no network. The build writes the
// version (a digest of the files) and the file list into the copy it serves,
// so a site with any file changed brings a new worker: the browser, which
// checks the worker at each visit, installs it beside the old one; it fetches
// the new files into a cache of its own, takes over at once and deletes the
// old caches. The page decides when to show the new site.
const Version = '@VERSION@';
const Files = [@FILES@];
const Prefix = 'riverstep-';
const Cache = Prefix + Version;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of this version, not older ones.
  const requests = Files.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (keys) => keys.filter((key) => key.startsWith(Prefix) && key !== Cache);
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(old(keys).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The site's files come from the cache, the page also for the site's folder
// itself; anything else goes to the network as usual.
const Folder = new URL('./', self.location).pathname;
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const kept = url.pathname === Folder ? 'index.html' : request;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(kept, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
