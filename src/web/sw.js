// The page's service worker. It keeps one build of the page's files in a cache named by the
// build's stamp and serves them from there, so the game starts without a network after one
// visit. scripts/web writes the stamp (kBuild) and the list of files (kFiles) above this code.
// A new build installs beside the old one and waits: the page hands over to it while nothing is
// being played (index.html), and reloads, so one page never mixes the files of two builds.
'use strict';
const kCache = `skipperhop-${kBuild}`;
const kScope = new URL(self.registration.scope);
const kIndex = new URL('index.html', kScope).href;
const kKept = new Set(kFiles.map((file) => new URL(file, kScope).href));

self.addEventListener('install', (event) => {
  // Past the HTTP cache: a file it still holds from the old build would join the new one.
  const requests = kFiles.map((file) => new Request(new URL(file, kScope), { cache: 'reload' }));
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith('skipperhop-') && name !== kCache)
          .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = request.mode === 'navigate' && url.href === kScope.href ? kIndex : url.href;
  // Anything else (an input timeline, another site) goes to the network as without a worker.
  if (!kKept.has(key)) return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(key))
                        .then((kept) => kept || fetch(request)));
});
