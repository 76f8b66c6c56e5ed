// Keeps the game's files so that it starts without a network after the first visit. The build
// stamp changes with every build: a new build's worker fetches the new files and drops the old.
const BUILD = "@BUILD@";
const CACHE = "mahjong-" + BUILD;
const FILES = ["./", "index.html", "mahjong-page.js", "mahjong.js", "mahjong.wasm", "mahjong.data",
               "manifest.webmanifest", "icon-128.png", "icon-256.png", "icon-512.png"];
const KEPT = new Set(FILES.map((f) => new URL(f, self.registration.scope).pathname));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("mahjong-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Only the build's own files come from the cache; the game's requests to its servers always go out.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin || !KEPT.has(url.pathname)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
