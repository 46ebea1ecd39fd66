// Keeps this version of Pelundario for play without a connection: on
// installing, every file of the version goes into a cache of its own. The
// page itself comes from the network while there is one (so an update is
// seen at once) and from the cache without; every other file of the list
// from the cache, since its name carries its content's hash. A new version
// is a new worker with a new cache; it takes over once no page of the old
// one is open, and then removes the old cache.
"use strict";

const Version = "{{version}}";
const Files = {{files}};
const CacheName = "pelundario-" + Version;
const CachePrefix = "pelundario-";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith(CachePrefix) && n !== CacheName)
          .map((n) => caches.delete(n)))));
});

function inScope(url) {
  return url.origin === self.location.origin &&
         url.pathname.startsWith(new URL(self.registration.scope).pathname);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (!inScope(url)) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() =>
        caches.open(CacheName).then((cache) => cache.match("index.html")).then((kept) =>
            kept || Response.error())));
    return;
  }
  const name = url.pathname.substring(url.pathname.lastIndexOf("/") + 1);
  if (!Files.includes(name)) return;  // replays and the like: the network's
  event.respondWith(caches.open(CacheName).then((cache) => cache.match(name)).then((kept) =>
      kept || fetch(request)));
});
