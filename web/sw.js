// The page's service worker: keeps this version's files so that a later visit plays without a
// network, and drops older versions' caches. package_site.py fills in the version and the files.
"use strict";

var CACHE = "tolvaro-@VERSION@";
var FILES = @FILES@;
// Asked of the network first (a site may edit its settings, and a new version comes with a new
// index.html); the cache answers when the network cannot, or takes too long.
var FRESH = ["./", "index.html", "settings.json", "manifest.webmanifest"];
var kNetworkPatienceMs = 4000;

function siteUrl(file) {
  return new URL(file, self.registration.scope).href;
}

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      // The page puts in what it downloaded itself; only the rest is fetched.
      return Promise.all(FILES.map(function (file) {
        var url = siteUrl(file);
        return cache.match(url).then(function (hit) {
          if (hit) return null;
          return fetch(url, { cache: "no-cache" }).then(function (response) {
            if (!response.ok) throw new Error(file + ": " + response.status);
            return cache.put(url, response);
          });
        });
      }));
    }).then(function () {
      return self.skipWaiting();
    }),
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (keys) {
      return Promise.all(keys.filter(function (key) {
        return key.indexOf("tolvaro-") === 0 && key !== CACHE;
      }).map(function (key) {
        return caches.delete(key);
      }));
    }).then(function () {
      return self.clients.claim();
    }),
  );
});

function fromCache(request) {
  return caches.open(CACHE).then(function (cache) {
    // The page's address may carry parameters (?timer=1): the page is the same.
    return cache.match(request, { ignoreSearch: request.mode === "navigate" });
  });
}

function networkFirst(request) {
  return new Promise(function (resolve, reject) {
    var answered = false;
    function answer(response) {
      if (answered) return;
      answered = true;
      resolve(response);
    }
    fetch(request).then(answer, function (reason) {
      fromCache(request).then(function (hit) {
        if (hit) answer(hit);
        else if (!answered) reject(reason);
      });
    });
    // A network that neither answers nor fails (a weak signal): the cached page meanwhile.
    setTimeout(function () {
      fromCache(request).then(function (hit) {
        if (hit) answer(hit);
      });
    }, kNetworkPatienceMs);
  });
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var file = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : "";
  if (request.mode === "navigate" || FRESH.indexOf(file || "./") >= 0) {
    event.respondWith(networkFirst(request));
    return;
  }
  event.respondWith(fromCache(request).then(function (hit) {
    return hit || fetch(request);
  }));
});
