// The site's service worker: keeps every file of the site, so that after one
// visit the game starts and plays with no network, and keeps each page on the
// files of its own version for its whole life. The build writes the version
// (a digest of the files) and the file list into the copy it serves, so a
// site with any file changed brings a new worker: the browser, which checks
// the worker at each visit, installs it beside the old one; it fetches the
// new files into a cache of its own and takes over at once. The page decides
// when to show the new site (at once if the player has not touched it yet).
//
// A page asks for some files late: the sound's worklet and module come with
// the first key. So a page's version is remembered by its client id when its
// page is served (or when it first asks for a file), and every later request
// of that page is answered from its version's cache, whichever worker
// answers it; a version's cache goes once no page of it is left.
const Version = '@VERSION@';
const Files = [@FILES@];
const Prefix = 'riverstep-';
const Cache = Prefix + Version;
// Which version each page was served: one entry a page, so that it outlives
// the worker, which the browser stops when idle. Its name is not a version's.
const Pages = 'riverstep.pages';
const PageKey = new URL('./page/', self.location).href;
// A page of this version that has left is forgotten after a minute; one of
// this version whose navigation is still under way is not yet among the
// clients.
const ForgetOwnAfterMilliseconds = 60000;
const versions = new Map();  // client id -> version, as remembered

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of this version, not older ones.
  const requests = Files.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

function remember(clientId, version) {
  versions.set(clientId, version);
  const record = new Response(JSON.stringify({ version, at: Date.now() }));
  return caches.open(Pages).then((pages) => pages.put(PageKey + clientId, record));
}

// The version a page was served, remembering this one for a page not seen
// before (a first visit's page, served by the network before this worker
// took over).
async function versionOf(clientId) {
  if (!clientId) return Version;
  if (versions.has(clientId)) return versions.get(clientId);
  const record = await caches.match(PageKey + clientId, { cacheName: Pages });
  if (record) {
    const { version } = await record.json();
    versions.set(clientId, version);
    return version;
  }
  await remember(clientId, Version);
  return Version;
}

// Forgets the pages that have left and deletes the caches of versions that
// no page is left of (this worker's own is always kept).
async function forgetLeftPages() {
  const live = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'window' })).map((c) => c.id));
  const pages = await caches.open(Pages);
  const kept = new Set([Version]);
  for (const key of await pages.keys()) {
    const clientId = key.url.slice(PageKey.length);
    const { version, at } = await (await pages.match(key)).json();
    const left = !live.has(clientId) && (version !== Version || Date.now() - at > ForgetOwnAfterMilliseconds);
    if (left) {
      versions.delete(clientId);
      await pages.delete(key);
    } else {
      kept.add(version);
    }
  }
  const unused = (await caches.keys()).filter((key) => key.startsWith(Prefix) && !kept.has(key.slice(Prefix.length)));
  await Promise.all(unused.map((key) => caches.delete(key)));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(forgetLeftPages().then(() => self.clients.claim()));
});

// The site's files come from the page's version's cache, the page also for
// the site's folder itself; anything else, or a file that cache lacks, goes
// to the network as usual.
const Folder = new URL('./', self.location).pathname;
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const kept = url.pathname === Folder ? 'index.html' : request;
  const answer = (version) => caches.match(kept, { cacheName: Prefix + version, ignoreSearch: true })
    .then((hit) => hit || fetch(request));
  if (request.mode === 'navigate') {
    // A new page: this worker's version, for its whole life.
    if (event.resultingClientId) event.waitUntil(remember(event.resultingClientId, Version));
    event.respondWith(answer(Version));
    return;
  }
  event.respondWith(versionOf(event.clientId).then(answer));
  event.waitUntil(forgetLeftPages());
});
