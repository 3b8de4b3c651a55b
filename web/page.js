// The page around the game: the loading screen, notes to the player, sound after the first
// touch, full screen on phones, and the small hooks the end-to-end test reads.
"use strict";

(function () {
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var statusLine = document.getElementById("status");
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

  // The game blows its 288-row picture up by the largest whole number that fits the screen. A
  // canvas that many times smaller, blown up by the browser with exact copies of each pixel,
  // shows the same picture for a fraction of the drawing: so the game is told of a device pixel
  // ratio divided by that number.
  var ratioProperty =
    Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio") ||
    Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
  var screenRatio = function () {
    var ratio = ratioProperty && ratioProperty.get ? ratioProperty.get.call(window) : 1;
    return ratio > 0 ? ratio : 1;
  };
  // The scenes are laid out for screens from 4:3 to the desktop window's 16:9: a phone held
  // sideways (about 2:1) would show the camera's bare background past the art's ends, and one
  // held upright a strip with the parked objects in view. Such screens get the nearest of those
  // shapes, centred between bars.
  var kWidestAspect = 16 / 9;
  var kNarrowestAspect = 4 / 3;
  function gameBox() {
    var width = window.innerWidth;
    var height = window.innerHeight;
    if (width <= 0 || height <= 0) return { left: 0, top: 0, width: width, height: height };
    var aspect = Math.min(kWidestAspect, Math.max(kNarrowestAspect, width / height));
    var boxWidth = Math.min(width, Math.round(height * aspect));
    var boxHeight = Math.min(height, Math.round(width / aspect));
    return {
      left: Math.floor((width - boxWidth) / 2),
      top: Math.floor((height - boxHeight) / 2),
      width: boxWidth,
      height: boxHeight,
    };
  }
  // Placed before the game starts, and on every resize before SDL reads the canvas' size (its
  // listener comes later, from tolvaro.js).
  function placeCanvas() {
    var box = gameBox();
    canvas.style.left = box.left + "px";
    canvas.style.top = box.top + "px";
    canvas.style.width = box.width + "px";
    canvas.style.height = box.height + "px";
  }
  placeCanvas();
  window.addEventListener("resize", placeCanvas);

  var kTargetRows = 288;
  function wholeScale() {
    var ratio = screenRatio();
    var box = gameBox();
    var width = Math.floor(box.width * ratio);
    var height = Math.floor(box.height * ratio);
    if (width <= 0 || height <= 0) return 1;
    var targetWidth = Math.max(1, Math.round((kTargetRows * width) / height));
    return Math.max(1, Math.floor(Math.min(width / targetWidth, height / kTargetRows)));
  }
  if (ratioProperty && ratioProperty.get) {
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      get: function () {
        return screenRatio() / wholeScale();
      },
    });
  }

  var Module = {
    canvas: canvas,
    notices: [],
    readyAt: null,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    // Emscripten reports the download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m && Number(m[2]) > 0) {
        progress.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + "%";
      }
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, "");
    },
    // The first frame is drawn: the game is playable.
    tolvaroReady: function () {
      Module.readyAt = performance.now();
      progress.style.width = "100%";
      loading.classList.add("gone");
    },
    tolvaroFailed: function (reason) {
      fail(reason);
    },
    tolvaroNotice: function (text) {
      Module.notices.push(text);
      showNotice(text);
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
      return { x: box.left + point.x, y: box.top + point.y };
    },
    onAbort: function (what) {
      fail("The game stopped: " + what);
    },
  };
  window.Module = Module;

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
    document.addEventListener(type, function () {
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

  // Browsers keep sound off until the player touches the page; the first touch, click or key
  // wakes the game's audio. Kept listening until the sound really runs.
  function wakeAudio() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== "running" && typeof context.resume === "function") {
      context.resume();
    }
    if (context && context.state === "running") {
      ["pointerdown", "pointerup", "touchend", "keydown"].forEach(function (type) {
        document.removeEventListener(type, wakeAudio, true);
      });
    }
  }
  ["pointerdown", "pointerup", "touchend", "keydown"].forEach(function (type) {
    document.addEventListener(type, wakeAudio, true);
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
  document.addEventListener("pointerup", goFullscreen, true);

  // No pinch, double-tap zoom, long-press menu or scrolling, whatever the browser's defaults.
  ["gesturestart", "gesturechange", "dblclick", "contextmenu"].forEach(function (type) {
    document.addEventListener(type, function (event) {
      event.preventDefault();
    }, { passive: false });
  });
  document.addEventListener("touchmove", function (event) {
    event.preventDefault();
  }, { passive: false });
})();
