// Keeps the page's files so that a second visit starts without the network: every file is answered
// from the network when it can be (so a new build is picked up at once) and kept; without the
// network the kept copy answers. Only this page's own files are kept. The page names the part
// pictures it fetched before the worker ran; they are kept too.
'use strict';
const kCache = 'avatar-maker-v1';
const kShell = ['./', './index.html', './page.js', './page.css', './manifest.webmanifest', './icon.svg',
                './avatar-maker.js', './avatar-maker.wasm', './avatar-maker.data'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kShell)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('message', (event) => {
    const own = (event.data && Array.isArray(event.data.keep) ? event.data.keep : [])
        .filter((url) => new URL(url).origin === self.location.origin);
    event.waitUntil(caches.open(kCache).then((cache) => Promise.all(own.map((url) =>
        cache.match(url).then((kept) => kept || cache.add(url).catch(() => {}))))));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
    }).catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept || Response.error())));
});
