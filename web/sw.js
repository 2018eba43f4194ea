// Offramp's service worker: keeps the page's files so the game starts offline after the first
// visit. The build writes this file (app/web/service_worker.cmake) with the version of the
// files it ships: a hash of their contents, so every build that changes a file is a new cache.
//
// - Install: every file of the version goes into its own cache, revalidated with the server
//   (a conditional request, cheap when the browser already holds the file), or the install
//   fails and the previous version stays in charge.
// - Activate: the caches of other versions are deleted. A new version waits until no page of
//   the old one is open (no skipWaiting): a page loads its module, its wasm and its data from
//   one version, never a mix.
// - Fetch: the version's files come from its cache (the address's query, such as ?fast-boot,
//   does not matter); everything else goes to the network as usual.
'use strict';

const VERSION = '@OFFRAMP_CACHE_VERSION@';
const CACHE = 'offramp-' + VERSION;
const FILES = [@OFFRAMP_CACHE_FILES@];

// The file a request asks for, relative to this worker's folder ('' is the page itself).
function fileOf(url) {
  const scope = new URL('./', self.location).href;
  if (!url.startsWith(scope)) return null;
  const path = url.slice(scope.length).split(/[?#]/)[0];
  return path === '' ? 'index.html' : path;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('offramp-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const file = fileOf(request.url);
  if (!file || !FILES.includes(file)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(file)).then(
    (hit) => hit || fetch(request)));
});
