// The page around the game: the download with its loading bar, the picture's size and place,
// presses anywhere on the page, the pauses (page hidden, phone upright), the screen kept awake
// during a run, sound after the first touch, full screen on phones, the offline copy, notes to
// the player, and the small hooks the end-to-end test reads.
"use strict";

(function () {
  var site = window.tolvaroSite;
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var statusLine = document.getElementById("status");
  var turnCover = document.getElementById("turn");
  var notice = document.getElementById("notice");
  var noticeTimer = 0;

  function showNotice(text) {
    notice.textContent = text;
    notice.classList.add("shown");
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      notice.classList.remove("shown");
    }, 5000);
  }

  function fail(text) {
    loading.classList.remove("gone");
    statusLine.textContent = text;
  }

  // --- The picture -------------------------------------------------------------------------
  // The game draws 288 rows, as wide as the screen's shape asks, into a canvas of exactly that
  // many pixels; the browser blows it up by the largest whole number that fits, with exact copies
  // of each pixel, into a box placed on whole device pixels. The width stays within the shapes
  // the scenes are laid out for, 4:3 to 16:9, where the interface keeps its pixel size.
  var kRows = 288;
  var kNarrowest = 384;
  var kWidest = 512;

  function screenRatio() {
    var ratio = window.devicePixelRatio;
    return ratio > 0 ? ratio : 1;
  }

  // Whole device pixels of a CSS length (a 412-pixel-wide viewport at 2.625 is 1081.5).
  function devicePixels(cssPixels, ratio) {
    return Math.floor(cssPixels * ratio + 0.01);
  }

  // A canvas lands on exact device pixels only at whole CSS pixels (Chromium rounds a layer at
  // half a CSS pixel away from where the box says): every second device pixel at a ratio of 2,
  // every third at 3, every 21st at 2.625.
  function deviceStep(ratio) {
    for (var step = 1; step <= 64; ++step) {
      var css = step / ratio;
      if (Math.abs(css - Math.round(css)) < 1e-6) return step;
    }
    return 1;
  }

  function snap(devicePixel, step) {
    return Math.floor(devicePixel / step) * step;
  }

  function layout() {
    var ratio = screenRatio();
    var step = deviceStep(ratio);
    var screenWidth = devicePixels(window.innerWidth, ratio);
    var screenHeight = devicePixels(window.innerHeight, ratio);
    var scale = Math.min(Math.floor(screenHeight / kRows), Math.floor(screenWidth / kNarrowest));
    var width;
    if (scale >= 1) {
      width = Math.min(kWidest, Math.floor(screenWidth / scale));
      // A few columns less where that puts the box's right edge on a pixel the browser can
      // place it on exactly.
      for (var w = width; w >= Math.max(kNarrowest, width - 64); --w) {
        if ((w * scale) % step === 0) {
          width = w;
          break;
        }
      }
    } else {
      // Smaller than the picture itself (a tiny window): shown shrunk, the best there is.
      scale = Math.max(0.01, Math.min(screenHeight / kRows, screenWidth / kNarrowest));
      width = kNarrowest;
    }
    var boxWidth = Math.round(width * scale);
    var boxHeight = Math.round(kRows * scale);
    var left = Math.max(0, snap((screenWidth - boxWidth) / 2, step));
    var top = Math.max(0, snap((screenHeight - boxHeight) / 2, step));
    return {
      ratio: ratio,
      scale: scale,
      width: width,
      height: kRows,
      device: { left: left, top: top, width: boxWidth, height: boxHeight },
      css: { left: left / ratio, top: top / ratio, width: boxWidth / ratio, height: boxHeight / ratio },
    };
  }

  var placed = null;
  function placeCanvas() {
    placed = layout();
    canvas.style.left = placed.css.left + "px";
    canvas.style.top = placed.css.top + "px";
    canvas.style.width = placed.css.width + "px";
    canvas.style.height = placed.css.height + "px";
    updatePause();
  }

  // --- Pauses ------------------------------------------------------------------------------
  // A page hidden pauses the run with the game's own pause: its panel waits for the player on
  // return, and its RESUME goes on. A phone held upright does the same under a "turn your phone"
  // screen, which also holds the frames (nothing is seen of them, whatever the scene).
  var touchScreen =
    navigator.maxTouchPoints > 0 ||
    (window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
  var hidden = document.visibilityState === "hidden";
  var held = false;
  var runOn = false;

  // A phone (a touch screen, or a screen as narrow as one) held upright.
  var kPhoneWidest = 600;
  function upright() {
    return (touchScreen || window.innerWidth <= kPhoneWidest) && window.innerHeight > window.innerWidth;
  }

  function gameStarted() {
    return Module.readyAt !== null && typeof Module._tolvaro_page_hold === "function";
  }

  // The game lets go of its presses itself when it is suspended; these fingers are done.
  function suspendGame() {
    Module._tolvaro_page_suspend();
    for (var id in pointers) pointers[id] = false;
  }

  function updatePause() {
    var isUpright = upright();
    turnCover.classList.toggle("shown", isUpright);
    if (gameStarted() && isUpright !== held) {
      held = isUpright;
      if (held) suspendGame();
      Module._tolvaro_page_hold(held ? 1 : 0);
    }
    updateSound();
    updateWakeLock();
  }

  document.addEventListener("visibilitychange", function () {
    var nowHidden = document.visibilityState === "hidden";
    if (nowHidden === hidden) return;
    hidden = nowHidden;
    if (hidden && gameStarted()) suspendGame();
    updatePause();
  });

  function onResize() {
    placeCanvas();
  }
  window.addEventListener("resize", onResize);
  window.addEventListener("orientationchange", onResize);

  // --- Presses -----------------------------------------------------------------------------
  // A press anywhere on the page (the bars too, where thumbs rest) is a press of the game at the
  // nearest point of the picture; the game holds its press while any finger is down. The page
  // hands presses to the game itself, so SDL's own listeners on the canvas never see them.
  var pointers = {};  // pointer id -> true when the game has its press

  function toCanvas(event) {
    var box = canvas.getBoundingClientRect();
    return {
      x: box.width > 0 ? (event.clientX - box.left) / box.width : 0.5,
      y: box.height > 0 ? (event.clientY - box.top) / box.height : 0.5,
    };
  }

  function pressGame(down, id, event) {
    var at = toCanvas(event);
    Module._tolvaro_page_press(down ? 1 : 0, id, at.x, at.y);
  }

  window.addEventListener("pointerdown", function (event) {
    if (!gameStarted()) return;
    if (held) {
      pointers[event.pointerId] = false;
      return;
    }
    pointers[event.pointerId] = true;
    pressGame(true, event.pointerId, event);
  }, true);

  function pointerEnded(event) {
    var held = pointers[event.pointerId];
    delete pointers[event.pointerId];
    if (held && gameStarted()) pressGame(false, event.pointerId, event);
  }
  window.addEventListener("pointerup", pointerEnded, true);
  window.addEventListener("pointercancel", pointerEnded, true);

  // The browser's own mouse and touch events stop here: the presses above stand for them. The
  // touches' defaults (scrolling, zooming, the mouse events a touch makes) are off too.
  ["mousedown", "mouseup", "touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
    window.addEventListener(type, function (event) {
      event.stopPropagation();
      if (type.indexOf("touch") === 0 && event.cancelable) event.preventDefault();
    }, { capture: true, passive: false });
  });

  // --- Sound -------------------------------------------------------------------------------
  // Browsers keep sound off until the player touches the page; every touch, click or key tries
  // to wake it until it runs. A hidden page and a held game are silent; a paused one plays its
  // panel's sounds.
  function audioContext() {
    var audio = Module.tolvaroAudio || Module.SDL2;
    return audio && audio.audioContext ? audio.audioContext : null;
  }

  // Sound is resumed only from a touch, click or key, the one moment a browser allows it.
  function updateSound(fromGesture) {
    var context = audioContext();
    if (!context) return;
    var silent = hidden || held;
    if (silent && context.state === "running") context.suspend();
    else if (!silent && fromGesture === true && context.state === "suspended") context.resume();
  }

  ["pointerdown", "pointerup", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, function () {
      updateSound(true);
    }, true);
  });

  // --- The screen kept awake while a run is on ----------------------------------------------
  var wakeLock = null;
  var askingForWakeLock = false;

  function updateWakeLock() {
    var want = runOn && !held && !hidden;
    if (want && !wakeLock && !askingForWakeLock && navigator.wakeLock) {
      askingForWakeLock = true;
      navigator.wakeLock.request("screen").then(function (lock) {
        askingForWakeLock = false;
        wakeLock = lock;
        lock.addEventListener("release", function () {
          if (wakeLock === lock) wakeLock = null;
        });
        updateWakeLock();
      }, function () {
        // Not allowed here (a battery saver, a browser without it): the screen may dim.
        askingForWakeLock = false;
      });
    } else if (!want && wakeLock) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release().catch(function () {});
    }
  }

  // --- The game's Module ---------------------------------------------------------------------
  var Module = {
    canvas: canvas,
    notices: [],
    // When the page had the script and the data (and starts the script), when the last byte of
    // the three files arrived (the compiled code's, as a rule), and when the first frame was drawn.
    downloadedAt: null,
    bytesInAt: null,
    readyAt: null,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    locateFile: function (path) {
      var role = { "tolvaro.wasm": "wasm", "tolvaro.data": "data", "tolvaro.js": "js" }[path];
      return role ? site.files[role].url : path;
    },
    // The width of the canvas, in pixels, for the screen as it is; asked once a loop turn,
    // paused or not, which the tests count.
    tolvaroTicks: 0,
    tolvaroCanvasWidth: function () {
      ++Module.tolvaroTicks;
      return placed ? placed.width : kWidest;
    },
    tolvaroLayout: function () {
      return placed;
    },
    // The first frame is drawn: the game is playable.
    tolvaroReady: function () {
      Module.readyAt = performance.now();
      setProgress(1);
      loading.classList.add("gone");
      updatePause();
    },
    tolvaroFailed: function (reason) {
      fail(reason);
    },
    tolvaroNotice: function (text) {
      Module.notices.push(text);
      showNotice(text);
    },
    tolvaroRunChanged: function (on) {
      runOn = on;
      updateWakeLock();
    },
    // Whether the game stands still: paused by its own pause, or held by the page.
    tolvaroPaused: function () {
      return gameStarted() && Module._tolvaro_page_paused() !== 0;
    },
    tolvaroWakeLocked: function () {
      return wakeLock !== null;
    },
    // The state dump (what the desktop's --dump writes), for tests.
    tolvaroState: function () {
      return JSON.parse(Module.ccall("tolvaro_state_json", "string", [], []));
    },
    // Where a scene object is on the page, in CSS pixels, for tests that tap it.
    tolvaroPagePoint: function (name) {
      var point = JSON.parse(Module.ccall("tolvaro_page_point", "string", ["string"], [name]));
      if (!point.found) return null;
      var box = canvas.getBoundingClientRect();
      return { x: box.left + point.x * box.width, y: box.top + point.y * box.height };
    },
    onAbort: function (what) {
      fail("The game stopped: " + what);
    },
  };
  window.Module = Module;
  placeCanvas();

  // The WebGL context is made while the files arrive, not after them: making it and enabling
  // its extensions takes a slow phone a tenth of a second. The game's SDL asks the canvas for
  // a context with these attributes, and the browser hands it this one.
  setTimeout(function () {
    try {
      var gl = canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: false });
      if (!gl) return;
      (gl.getSupportedExtensions() || []).forEach(function (name) {
        gl.getExtension(name);
      });
    } catch (e) {
      // No WebGL here: the game says so when it starts.
    }
  }, 0);

  // New tabs, the share sheet and the clipboard need the player's gesture. A touch counts as one
  // only when the finger lifts, while the game acts when it lands: what comes too early waits for
  // the lift (or the next click or key).
  var waitingForGesture = [];
  Module.tolvaroWithGesture = function (action) {
    var activation = navigator.userActivation;
    if (!activation || activation.isActive) {
      action();
      return;
    }
    waitingForGesture.push(action);
  };
  ["pointerup", "touchend", "click", "keydown"].forEach(function (type) {
    window.addEventListener(type, function () {
      var now = waitingForGesture;
      waitingForGesture = [];
      now.forEach(function (action) {
        try {
          action();
        } catch (e) {
          console.warn(e);
        }
      });
    }, true);
  });

  // An error out of the game's frame stops its loop: say so rather than show a frozen picture.
  window.addEventListener("error", function (event) {
    Module.stoppedBy = event.message || "an error";
    if (!Module.readyAt) fail("The game could not load: " + Module.stoppedBy);
    else fail("The game stopped (" + Module.stoppedBy + "); reload the page to play on.");
  });

  canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();
    fail("The graphics stopped; reload the page to play on.");
  });

  // On a phone the first touch also takes the whole screen (the browser's bars go away).
  var askedFullscreen = false;
  function goFullscreen(event) {
    if (askedFullscreen || event.pointerType !== "touch") return;
    askedFullscreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    try {
      var pending = request.call(root, { navigationUI: "hide" });
      if (pending && typeof pending.catch === "function") pending.catch(function () {});
    } catch (e) {
      // Not allowed here (an iPhone, an embedded view): the page already fills the screen.
    }
  }
  window.addEventListener("pointerup", goFullscreen, true);

  // No pinch, double-tap zoom or long-press menu, whatever the browser's defaults.
  ["gesturestart", "gesturechange", "dblclick", "contextmenu"].forEach(function (type) {
    document.addEventListener(type, function (event) {
      event.preventDefault();
    }, { passive: false });
  });

  // --- The download --------------------------------------------------------------------------
  // One bar for every byte of the game's three files (counted as they arrive, whatever the
  // server's compression), then a short "starting" while the game sets itself up.
  var totalBytes = 0;
  Object.keys(site.files).forEach(function (role) {
    totalBytes += site.files[role].bytes;
  });
  var arrived = {};

  function setProgress(fraction) {
    progress.style.width = Math.round(100 * Math.min(1, Math.max(0, fraction))) + "%";
  }

  function countArrival(role, bytes) {
    arrived[role] = bytes;
    var sum = 0;
    for (var key in arrived) sum += arrived[key];
    setProgress(totalBytes > 0 ? sum / totalBytes : 0);
    if (sum >= totalBytes && Module.bytesInAt === null) Module.bytesInAt = performance.now();
  }

  // The body of a response, counted as it comes, as a new response of the given type.
  function counted(role, response, contentType) {
    if (!response.ok) throw new Error(site.files[role].url + ": " + response.status);
    var headers = { "Content-Type": contentType };
    if (!response.body || typeof ReadableStream !== "function") {
      return response.arrayBuffer().then(function (buffer) {
        countArrival(role, buffer.byteLength);
        return new Response(buffer, { headers: headers });
      });
    }
    var reader = response.body.getReader();
    var bytes = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) {
            controller.close();
            return;
          }
          bytes += part.value.length;
          countArrival(role, bytes);
          controller.enqueue(part.value);
        });
      },
    });
    return new Response(stream, { headers: headers });
  }

  // What the page downloaded goes into this version's cache at once, so that the service worker
  // finds it there and a later visit plays offline without fetching it all again.
  var cacheName = "tolvaro-" + site.version;
  function keep(role, response) {
    if (!window.caches) return Promise.resolve();
    var url = new URL(site.files[role].url, location.href).href;
    return caches.open(cacheName).then(function (cache) {
      return cache.put(url, response);
    }).catch(function () {});
  }

  function download(role, contentType) {
    return fetch(site.files[role].url).then(function (response) {
      return counted(role, response, contentType);
    });
  }

  function keptBytes(role, response, contentType) {
    return response.arrayBuffer().then(function (buffer) {
      var kept = keep(role, new Response(buffer.slice(0), { headers: { "Content-Type": contentType } }));
      return { buffer: buffer, kept: kept };
    });
  }

  // The site's own settings (banner and offer-wall servers), laid over the game's.
  var settings = fetch("settings.json", { cache: "no-cache" }).then(function (response) {
    return response.ok ? response.text() : null;
  }).catch(function () {
    return null;
  });

  var data = download("data", "application/octet-stream").then(function (response) {
    return keptBytes("data", response, "application/octet-stream");
  });
  var script = download("js", "text/javascript").then(function (response) {
    return keptBytes("js", response, "text/javascript");
  });
  // The compiled code is made while it arrives, from one copy of the stream; the other is kept.
  var wasmResponse = download("wasm", "application/wasm");
  var wasm = wasmResponse.then(function (response) {
    var copy = response.clone();
    var kept = keptBytes("wasm", copy, "application/wasm");
    var made = typeof WebAssembly.compileStreaming === "function"
      ? WebAssembly.compileStreaming(response).catch(function () {
        return kept.then(function (got) {
          return WebAssembly.compile(got.buffer);
        });
      })
      : kept.then(function (got) {
        return WebAssembly.compile(got.buffer);
      });
    return { compiled: made, kept: kept.then(function (got) { return got.kept; }) };
  });
  var compiled = wasm.then(function (got) {
    return got.compiled;
  });
  compiled.catch(function () {});
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(function (reason) {
      fail("The game could not load: " + reason);
    });
    return {};
  };

  Promise.all([script, data, settings]).then(function (got) {
    var packed = got[1].buffer;
    Module.getPreloadedPackage = function () {
      return packed;
    };
    var siteSettings = got[2];
    Module.preRun = [function () {
      if (!siteSettings) return;
      Module.FS_createPath("/", "game", true, true);
      Module.FS_createDataFile("/game", "settings.json", siteSettings, true, false, false);
    }];
    Module.downloadedAt = performance.now();
    statusLine.textContent = "Starting";
    var element = document.createElement("script");
    element.textContent = new TextDecoder().decode(got[0].buffer);
    document.body.appendChild(element);
    return Promise.all([wasm, script, data].map(function (got) {
      return got.then(function (g) {
        return g.kept;
      });
    }));
  }).then(function () {
    // Everything is in the cache now: the service worker that keeps it starts without fetching.
    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch(function (reason) {
        console.warn("no offline copy: " + reason);
      });
    }
  }).catch(function (reason) {
    fail("The game could not load: " + (reason && reason.message ? reason.message : reason));
  });
})();
