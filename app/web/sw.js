// The page's service worker: keeps one version of the page's files, whole, so that the game
// plays offline after the first visit. A version is named by a key made from its files when the
// page is built; a new one is fetched whole into its own cache while the old one goes on serving,
// and takes over on a visit after every page of the old one has closed, so a page never mixes
// the files of two versions.
'use strict';

var VERSION = @VERSION@;
var FILES = @FILES@;
// The caches of this copy of the page, wherever it is served from (several may share a host).
var PREFIX = 'corvanta ' + self.registration.scope + ' ';
var CACHE = PREFIX + VERSION;

self.addEventListener('install', function(event) {
    event.waitUntil(caches.open(CACHE).then(function(cache) {
        // Past the browser's own cache, which may still hold a file of the old version.
        return cache.addAll(
            FILES.map(function(file) { return new Request(file, {cache : 'no-cache'}); }));
    }));
});

self.addEventListener('activate', function(event) {
    event.waitUntil(caches.keys().then(function(keys) {
        var old = keys.filter(function(key) { return key.indexOf(PREFIX) === 0 && key !== CACHE; });
        return Promise.all(old.map(function(key) { return caches.delete(key); }));
    }));
});

self.addEventListener('fetch', function(event) {
    var request = event.request;
    if (request.method !== 'GET')
        return;
    var url = new URL(request.url);
    var scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0)
        return;
    var name = url.pathname.slice(scope.pathname.length);
    // The start address is the page itself.
    if (name === '')
        name = 'index.html';
    if (FILES.indexOf(name) < 0)
        return;
    event.respondWith(caches.open(CACHE).then(function(cache) {
        return cache.match(name).then(function(found) { return found || fetch(request); });
    }));
});
