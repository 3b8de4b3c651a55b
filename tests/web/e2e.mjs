// The browser version end to end, in headless Chromium driven by playwright-core, as a phone
// (touch, 3 device pixels to a CSS pixel) and a tablet: the page loads with one loading bar and
// shows the title, crisp (every game pixel an exact square of device pixels) on several
// screens; a touch anywhere, the bars too, presses the game, and the rope holds while any finger
// is down; sound waits for the first touch and nothing queued before it is played late; the
// screen stays awake during a run; the frames draw without a framebuffer check; the run's end is
// saved and a reload finds it; a second visit plays offline; a hidden page pauses the run with
// the game's own pause panel, and one tap on its RESUME goes on; a phone held upright asks to be
// turned. No request leaves for a server the site has
// not set. A window whose storage is refused still plays and says once that progress is not
// kept. A site with a banner server gets its banner (PNG or JPEG) through the browser, its link
// opens a tab when the finger lifts, and sharing goes to the share sheet or the clipboard.
//
//   node tests/web/e2e.mjs [SITE_FOLDER]      (default: build-web/site)
//
// Screenshots of each step are taken into a temporary folder, or into TOLVARO_SCREENSHOT_DIR
// when set (TOLVARO_SCREENSHOT_DIR=docs/screenshots for the committed web_*.png).
import assert from "node:assert/strict";
import { test } from "node:test";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { decodePng } from "./png.mjs";
import { serveFolder } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const shots = process.env.TOLVARO_SCREENSHOT_DIR
  ? path.resolve(process.env.TOLVARO_SCREENSHOT_DIR)
  : fs.mkdtempSync(path.join(os.tmpdir(), "tolvaro-web-shots-"));
const browserPath = process.env.TOLVARO_CHROMIUM || "/usr/bin/chromium";

// Software WebGL, and nothing that would reach for the network.
const browserArgs = [
  "--disable-gpu",
  "--enable-unsafe-swiftshader",
  "--use-angle=swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-default-apps",
  "--autoplay-policy=user-gesture-required",
];

// A phone held sideways.
const phone = { width: 844, height: 390, scale: 3 };
const frameWait = { timeout: 30000, polling: 50 };

const server = await serveFolder(site);
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: browserArgs });

/// What a phone's browser does that headless Chromium does not, and what the tests watch: a new
/// audio context stays suspended until the page resumes it during a touch; the audio player's
/// chunks and the framebuffer checks are counted; the wake lock is recorded.
function phoneLike() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (Real) {
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...options) {
        super(...options);
        this.suspend();
      }
    };
  }
  window.watched = { chunksWhileSilent: 0, chunks: 0, framebufferChecks: 0, wakeLock: [] };
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Float32Array) {
      ++window.watched.chunks;
      const audio = window.Module && window.Module.tolvaroAudio;
      if (!audio || audio.audioContext.state !== "running") ++window.watched.chunksWhileSilent;
    }
    return post.call(this, message, ...rest);
  };
  for (const Gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Gl) continue;
    const check = Gl.prototype.checkFramebufferStatus;
    Gl.prototype.checkFramebufferStatus = function (...args) {
      ++window.watched.framebufferChecks;
      return check.apply(this, args);
    };
  }
  const lock = { released: false, release() { this.released = true; window.watched.wakeLock.push("release"); return Promise.resolve(); }, addEventListener() {} };
  Object.defineProperty(navigator, "wakeLock", {
    configurable: true,
    value: { request: () => { window.watched.wakeLock.push("request"); return Promise.resolve({ ...lock }); } },
  });
}

/// A fresh browser context with touch, as a phone's browser; every request it makes is listed.
async function openPage(screen = phone, { init = phoneLike } = {}) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.scale,
    hasTouch: true,
    isMobile: true,
    serviceWorkers: "allow",
  });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  const requests = [];
  const console_ = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => {
    console_.push({ type: message.type(), text: message.text() });
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  context.on("request", (request) => requests.push(request.url()));
  return { context, page, problems, requests, console: console_, close: () => context.close() };
}

async function state(page) {
  return page.evaluate(() => window.Module.tolvaroState());
}

/// Waits until the game's state passes `check` (a function of the state dump, sent to the page);
/// fails at once when the game has stopped on an error.
async function waitForState(page, check, arg, wait = frameWait) {
  const source = `(${check})(window.Module.tolvaroState(), ${JSON.stringify(arg ?? null)})`;
  await page.waitForFunction(
    (code) => {
      if (window.Module && window.Module.stoppedBy) {
        throw new Error(`the game stopped: ${window.Module.stoppedBy}`);
      }
      return window.Module && window.Module.readyAt !== null && eval(code);
    },
    source,
    wait,
  );
  return state(page);
}

async function waitForFrames(page, count) {
  const now = (await state(page)).frames;
  return waitForState(page, (s, target) => s.frames >= target, now + count);
}

/// Waits for `count` turns of the page's loop, whether the game steps in them or not.
async function waitForLoopTurns(page, count) {
  const now = await page.evaluate(() => window.Module.tolvaroTicks);
  await page.waitForFunction((target) => window.Module.tolvaroTicks >= target, now + count, frameWait);
}

/// Fingers through the browser's own input pipeline, as on a phone's screen.
async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const held = new Map();
  const send = (type) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: [...held].map(([id, at]) => ({ x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  // A list without a finger that was in the last one lifts that finger.
  return {
    down: (x, y, id = 1) => {
      held.set(id, { x, y });
      return send("touchStart");
    },
    up: (id = 1) => {
      held.delete(id);
      return send(held.size === 0 ? "touchEnd" : "touchMove");
    },
  };
}

/// Taps an object of the scene where the game draws it.
async function tapObject(page, finger, name) {
  const at = await page.evaluate((n) => window.Module.tolvaroPagePoint(n), name);
  assert.ok(at, `${name} is on the screen`);
  await finger.down(at.x, at.y);
  await waitForFrames(page, 2);
  await finger.up();
  return at;
}

async function screenshot(page, name) {
  await loadingGone(page);
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `web_${name}.png`) });
}

async function loadingGone(page) {
  await page.waitForFunction(
    () => getComputedStyle(document.getElementById("loading")).opacity === "0",
    null,
    frameWait,
  );
}

async function title(page, url = pageUrl) {
  await page.goto(url);
  return waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
}

/// The picture as the player sees it: the canvas is the game's pixel target, placed on whole
/// device pixels, and every game pixel in a screenshot is an exact square of one colour.
async function assertCrisp(page, screen) {
  await loadingGone(page);
  const look = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    return { layout: window.Module.tolvaroLayout(), canvas: { width: c.width, height: c.height },
             box: { x: box.x, y: box.y, width: box.width, height: box.height } };
  });
  const { layout, canvas, box } = look;
  assert.equal(canvas.height, 288, "the canvas is the 288-row target");
  assert.equal(canvas.width, layout.width);
  assert.ok(Number.isInteger(layout.scale) && layout.scale >= 1, `a whole scale (${layout.scale})`);
  for (const [edge, css] of Object.entries(box)) {
    const device = css * screen.scale;
    assert.ok(Math.abs(device - Math.round(device)) < 0.02, `the box's ${edge} is on a device pixel (${device})`);
  }
  assert.equal(Math.round(box.width * screen.scale), canvas.width * layout.scale);
  assert.equal(Math.round(box.height * screen.scale), canvas.height * layout.scale);
  const png = decodePng(await page.screenshot());
  const s = layout.scale;
  const left = Math.round(box.x * screen.scale);
  const top = Math.round(box.y * screen.scale);
  const colours = new Set();
  let broken = 0;
  for (let by = 0; by < canvas.height; ++by) {
    for (let bx = 0; bx < canvas.width; ++bx) {
      const first = ((top + by * s) * png.width + left + bx * s) * png.channels;
      const colour = png.pixels.readUIntBE(first, 3);
      colours.add(colour);
      for (let dy = 0; dy < s; ++dy) {
        for (let dx = 0; dx < s; ++dx) {
          const at = ((top + by * s + dy) * png.width + left + bx * s + dx) * png.channels;
          if (png.pixels.readUIntBE(at, 3) !== colour) ++broken;
        }
      }
    }
  }
  assert.equal(broken, 0, "device pixels that differ from their game pixel");
  assert.ok(colours.size > 16, `the picture is drawn (${colours.size} colours)`);
  return layout;
}

const pageUrl = `${server.url}/?timer=1&watch=textScore&watch=Player&watch=TouchArea`;
const score = (s) => Number(s.watch.textScore.text);
const ropeHeld = (s) => s.watch.TouchArea.components.GameScript.mouseDown;

test("the browser version", { timeout: 240000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no page in ${site}: run make web`);
  const { context, page, problems, requests, console: lines, close } = await openPage();
  t.after(close);
  const audioState = () =>
    page.evaluate(() => {
      const audio = window.Module.tolvaroAudio;
      return audio ? audio.audioContext.state : "none";
    });
  const watched = () => page.evaluate(() => window.watched);

  let saved;
  await t.test("loads and shows the title, crisp", async () => {
    const progress = [];
    await page.exposeFunction("noteProgress", (width) => progress.push(width));
    await page.addInitScript(() => {
      new MutationObserver(() => window.noteProgress(document.getElementById("progress").style.width))
        .observe(document, { attributes: true, subtree: true, attributeFilter: ["style"] });
    });
    const s = await title(page);
    assert.equal(s.preferences.HighScore ?? 0, 0, "a first visit has no best score");
    assert.equal(s.preferences.TotalCoinsCollected ?? 0, 0, "nor coins");
    assert.equal(await audioState(), "suspended", "no sound before a touch");
    // One bar for all the bytes: it fills in steps, and only once.
    const percents = progress.map((w) => Number.parseInt(w, 10)).filter((n) => !Number.isNaN(n));
    assert.ok(percents.length >= 3, `the bar moved (${percents})`);
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), "the bar never goes back");
    assert.equal(percents.at(-1), 100);
    // 1170 device rows hold 288 four times; the widest picture up to 16:9 whose right edge the
    // browser can place exactly (a whole CSS pixel).
    const layout = await assertCrisp(page, phone);
    assert.equal(layout.scale, 4);
    assert.equal(layout.width, 510);
    await screenshot(page, "title");
    // The game's own lines go to the console at their level.
    assert.ok(lines.some((l) => l.type === "log" && l.text.startsWith("ads: initialized")), "info is a log line");
    assert.ok(!lines.some((l) => l.type === "warning" && l.text.startsWith("ads:")));
  });

  const finger = await touchScreen(page);
  await t.test("the play button opens the play scene, and the touch starts the sound", async () => {
    await tapObject(page, finger, "restart");
    await page.waitForFunction(() => window.Module.tolvaroAudio.audioContext.state === "running", null, frameWait);
    const s = await waitForState(page, (d) => d.scene === "Main" && d.frames > 0);
    assert.equal(s.scene, "Main");
    await waitForFrames(page, 30);
    const w = await watched();
    assert.equal(w.chunksWhileSilent, 0, "nothing was queued to play late");
    assert.ok(w.chunks > 0, "the sound plays through the worklet");
    assert.equal(await page.evaluate(() => window.Module.tolvaroAudio.worklet), true);
    await screenshot(page, "play_panel");
  });

  await t.test("a touch on the bar beside the picture starts the run", async () => {
    await tapObject(page, finger, "textStart");
    // The panel slides away before the run waits for the first press.
    await waitForFrames(page, 60);
    const ready = await state(page);
    assert.equal(ready.General.HoldToStart, true);
    const box = await page.locator("#canvas").boundingBox();
    assert.ok(box.x >= 40, "there is a bar to touch");
    await finger.down(box.x / 2, box.y + box.height * 0.55);
    const started = await waitForState(page, (d) => d.General.HoldToStart === false);
    assert.equal(started.General.GameOver, false);
    assert.equal(ropeHeld(started), true);
    assert.deepEqual((await watched()).wakeLock, ["request"], "the screen stays awake during the run");
  });

  await t.test("the rope holds while any finger is down", async () => {
    const box = await page.locator("#canvas").boundingBox();
    await finger.down(box.x + box.width + 20, box.y + 40, 2);
    await waitForFrames(page, 5);
    await finger.up(1);
    const s = await waitForFrames(page, 5);
    assert.equal(ropeHeld(s), true, "the second finger still holds");
    await finger.up(2);
    await waitForState(page, (d) => d.watch.TouchArea.components.GameScript.mouseDown === false);
  });

  await t.test("a hidden page pauses the run with the game's pause, and one tap goes on", async () => {
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    const box = await page.locator("#canvas").boundingBox();
    await finger.down(box.x + box.width * 0.62, box.y + box.height * 0.55);
    await waitForState(page, (d) => d.watch.TouchArea.components.GameScript.mouseDown === true);
    await setHidden(true);
    // The rope is let go with the pause: the finger's lift, whenever it comes, is not the game's.
    const paused = await waitForState(page, (d) => d.watch.TouchArea.components.GameScript.mouseDown === false);
    await finger.up();
    assert.equal(paused.General.GameOver, false);
    assert.equal(await page.evaluate(() => window.Module.tolvaroPaused()), true);
    assert.deepEqual((await watched()).wakeLock, ["request", "release"], "a paused run lets the screen dim");
    await setHidden(false);
    const back = await waitForFrames(page, 5);
    const later = await waitForFrames(page, 30);
    assert.deepEqual(later.watch.Player.position, back.watch.Player.position, "the run stands still");
    assert.equal(later.General.HoldToStart, false);
    // One pause screen: the game's panel, and nothing of the page's over it.
    assert.ok(await page.evaluate(() => window.Module.tolvaroPagePoint("pauseResume")), "the pause panel is open");
    assert.equal(await page.locator(".cover.shown").count(), 0);
    await screenshot(page, "paused");
    await tapObject(page, finger, "pauseResume");
    const going = await waitForState(
      page,
      (d, y) => d.watch.Player.position[1] !== y,
      later.watch.Player.position[1],
    );
    assert.equal(going.General.GameOver, false);
    assert.equal(await page.evaluate(() => window.Module.tolvaroPaused()), false);
    assert.equal(await page.evaluate(() => window.Module.tolvaroPagePoint("pauseResume")), null);
    assert.equal(ropeHeld(going), false, "the tap on RESUME holds no rope");
    assert.deepEqual((await watched()).wakeLock, ["request", "release", "request"]);
  });

  await t.test("swinging makes the score grow", async () => {
    const box = await page.locator("#canvas").boundingBox();
    const first = score(await state(page));
    // Hold and let go in turns, as a player swings from one rope to the next.
    let s;
    let held = false;
    for (let swing = 0; swing < 4; ++swing) {
      await finger.down(box.x + box.width * 0.62, box.y + box.height * 0.55);
      held = true;
      await waitForFrames(page, 40);
      await finger.up();
      held = false;
      s = await waitForFrames(page, 20);
      // A run can end this early (a swing into the spikes); the next test then finds it over.
      if (s.General.GameOver) break;
    }
    if (held) await finger.up();
    s = await waitForState(page, (d, before) => Number(d.watch.textScore.text) > before, first);
    assert.ok(score(s) > first, `the score grew past ${first}`);
    await screenshot(page, "playing");
    assert.equal((await watched()).framebufferChecks, 0, "no framebuffer check in any frame");
  });

  await t.test("the end of the run is saved", async (st) => {
    // Reel in until well off the ground, let go, fall on the spikes; again, until the hearts
    // run out.
    const box = await page.locator("#canvas").boundingBox();
    let over = await state(page);
    let falls = 0;
    for (; falls < 30 && !over.General.GameOver; ++falls) {
      await finger.down(box.x + box.width * 0.62, box.y + box.height * 0.55);
      const from = { frames: over.frames, y: over.watch.Player.position[1] };
      await waitForState(
        page,
        (d, f) => d.General.GameOver || d.watch.Player.position[1] > f.y + 2 || d.frames > f.frames + 150,
        from,
      );
      await finger.up();
      const lives = (await state(page)).General.Lives;
      over = await waitForState(
        page,
        (d, f) => d.General.GameOver || d.General.Lives < f.lives || d.frames > f.frames + 120,
        { lives, frames: (await state(page)).frames },
      );
    }
    st.diagnostic(`the run ended after ${falls} falls`);
    assert.equal(over.General.GameOver, true, "the run ended");
    const s = await waitForState(page, (d) => "HighScore" in d.preferences);
    assert.ok(s.preferences.HighScore > 0, "a best score was saved");
    assert.equal(s.preferences.HighScore, over.General.HighScore);
    assert.equal(s.preferences.HighScore, s.General.LastScore, "the best is this run's score");
    assert.ok("TotalCoinsCollected" in s.preferences, "the coins were saved");
    saved = s.preferences;
    await waitForFrames(page, 60);
    assert.deepEqual((await watched()).wakeLock, ["request", "release", "request", "release"],
      "the screen may dim again");
    await screenshot(page, "game_over");
  });

  await t.test("a reload finds the coins and the best score", async () => {
    await page.reload();
    const s = await waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
    assert.equal(s.preferences.HighScore, saved.HighScore);
    assert.equal(s.preferences.TotalCoinsCollected, saved.TotalCoinsCollected);
    assert.equal(s.General.HighScore, saved.HighScore, "the session took the saved best");
    assert.equal(s.General.TotalCoinsCollected, saved.TotalCoinsCollected);
  });

  await t.test("a second visit plays offline", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    try {
      const before = requests.length;
      const s = await title(page);
      assert.equal(s.preferences.HighScore, saved.HighScore);
      assert.ok(requests.length > before, "the page asked for its files");
    } finally {
      await context.setOffline(false);
    }
  });

  await t.test("escape with nothing open leaves the game running", async () => {
    await page.keyboard.press("Escape");
    const s = await waitForFrames(page, 30);
    assert.equal(s.scene, "scene_intro");
  });

  await t.test("nothing left for another server, nothing went wrong", () => {
    const elsewhere = requests.filter((url) => /^https?:/.test(url) && !url.startsWith(server.url + "/"));
    assert.deepEqual(elsewhere, [], "the page's settings name no banner or offer-wall server");
    assert.deepEqual(problems, []);
  });
});

test("a phone held upright asks to be turned, over a paused game", { timeout: 120000 }, async (t) => {
  const upright = { width: 390, height: 844, scale: 3 };
  const { page, problems, close } = await openPage(upright);
  t.after(close);
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.Module.readyAt !== null && window.Module.tolvaroPaused(), null, frameWait);
  assert.ok(await page.getByText("turn your phone").isVisible());
  const frames = (await state(page)).frames;
  await waitForLoopTurns(page, 20);
  assert.equal((await state(page)).frames, frames, "the game waits");
  const scroll = await page.evaluate(() => ({
    x: document.documentElement.scrollWidth,
    y: document.documentElement.scrollHeight,
  }));
  assert.deepEqual(scroll, { x: upright.width, y: upright.height }, "nothing to scroll");
  await screenshot(page, "upright");
  // Turned sideways, the title goes on at once (no run was waiting).
  await page.setViewportSize({ width: upright.height, height: upright.width });
  await waitForFrames(page, 30);
  assert.equal(await page.getByText("turn your phone").isVisible(), false);
  await assertCrisp(page, upright);
  await screenshot(page, "sideways");
  assert.deepEqual(problems, []);
});

test("the picture is crisp on other phones and a tablet", { timeout: 120000 }, async (t) => {
  // A phone of 2.625 device pixels to a CSS pixel, a small one, and a 4:3 tablet, whose
  // picture is as large as whole pixels allow: five times, 408 wide (nearly 4:3).
  const screens = [
    { width: 915, height: 412, scale: 2.625, expect: { scale: 3, width: 511 } },
    { width: 640, height: 360, scale: 2, expect: { scale: 2, width: 512 } },
    { width: 1024, height: 768, scale: 2, expect: { scale: 5, width: 408 } },
  ];
  for (const screen of screens) {
    await t.test(`${screen.width}x${screen.height} at ${screen.scale}`, async () => {
      const { page, problems, close } = await openPage(screen);
      try {
        await title(page);
        const layout = await assertCrisp(page, screen);
        assert.equal(layout.scale, screen.expect.scale);
        assert.equal(layout.width, screen.expect.width);
        assert.deepEqual(problems, []);
      } finally {
        await close();
      }
    });
  }
});

test("a window without storage plays and says so once", { timeout: 120000 }, async (t) => {
  const { context, page, problems, close } = await openPage();
  t.after(close);
  // What a browser with storage switched off does: every use of localStorage throws.
  await context.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        throw new DOMException("The operation is insecure.", "SecurityError");
      },
    });
  });
  await title(page);
  const finger = await touchScreen(page);
  await tapObject(page, finger, "restart");
  await waitForState(page, (d) => d.scene === "Main" && d.frames > 30);
  const notices = await page.evaluate(() => window.Module.notices);
  assert.deepEqual(notices, ["This browser window does not keep saved progress."]);
  assert.ok(await page.evaluate(() => document.getElementById("notice").classList.contains("shown")));
  await screenshot(page, "no_storage");
  assert.deepEqual(problems.filter((p) => !p.includes("storage")), []);
});

// A site configured with a banner server and a store page (its settings.json), the server answered inside the
// browser: its setup file, then the picture it names, drawn by the browser in the given format;
// it allows any page to read it, as a real one must. Returns the addresses asked for, and the
// picture's.
const bannerServer = "http://127.0.0.1:8642";
async function serveBanner(context, type, target) {
  await context.route(`${server.url}/settings.json`, (route) =>
    route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({
      banner: { server: bannerServer },
      store: { pageUrl: "https://store.tolvaro.example/apps/quindalar" },
    }) }),
  );
  const picture = `${bannerServer}/banner.${type.split("/")[1]}`;
  const maker = await context.newPage();
  const encoded = await maker.evaluate((format) => {
    const c = document.createElement("canvas");
    c.width = 48;
    c.height = 16;
    const g = c.getContext("2d");
    g.fillStyle = "#feae34";
    g.fillRect(0, 0, 48, 16);
    g.fillStyle = "#181425";
    g.fillRect(4, 4, 40, 8);
    return c.toDataURL(format).split(",")[1];
  }, type);
  await maker.close();
  const asked = [];
  await context.route(`${bannerServer}/**`, (route) => {
    const url = route.request().url();
    asked.push(url);
    const cors = { "Access-Control-Allow-Origin": "*" };
    if (url.startsWith(`${bannerServer}/ads/setup.txt`)) {
      return route.fulfill({ status: 200, headers: cors, contentType: "text/plain",
                             body: `# the banner of the day\nv1\nbanner,${picture},${target}\n` });
    }
    if (url === picture) {
      return route.fulfill({ status: 200, headers: cors, contentType: type,
                             body: Buffer.from(encoded, "base64") });
    }
    return route.fulfill({ status: 404, headers: cors, body: "" });
  });
  return { asked, picture };
}

async function waitForBanner(page, picture) {
  const s = await waitForState(page, (d, p) => d.watch.banner.components.SpriteRenderer.texture === p,
                               picture);
  return s.watch.banner.components.SpriteRenderer;
}

test("a site's banner, links and sharing go through the browser", { timeout: 120000 }, async (t) => {
  const { context, page, problems, close } = await openPage();
  t.after(close);
  const target = "https://promo.tolvaro.test/more-games";
  const { asked, picture } = await serveBanner(context, "image/png", target);
  await context.route("https://promo.tolvaro.test/**", (route) =>
    route.fulfill({ status: 200, contentType: "text/html", body: "<p>more games</p>" }),
  );
  // A share sheet that records what it was handed, as a phone's would show it.
  await context.addInitScript(() => {
    window.sharedData = [];
    navigator.share = (data) => {
      window.sharedData.push(data);
      return Promise.resolve();
    };
    navigator.canShare = () => true;
  });
  const opened = [];
  page.on("console", (message) => {
    if (message.text().startsWith("open url: ")) opened.push(message.text());
  });

  await page.goto(`${server.url}/?timer=1&watch=banner`);
  const banner = await waitForBanner(page, picture);
  assert.deepEqual(banner.rect, { x: 0, y: 0, width: 48, height: 16 }, "at its own size");
  assert.deepEqual(asked, [`${bannerServer}/ads/setup.txt?app=randombanner`, picture]);
  // The title's letters have dropped in by then.
  await waitForState(page, (d) => d.frames > 90);
  await screenshot(page, "banner");

  const finger = await touchScreen(page);
  await t.test("a tap on the banner opens its link in a new tab when the finger lifts", async () => {
    const at = await page.evaluate(() => window.Module.tolvaroPagePoint("banner"));
    const tabs = context.pages().length;
    // Only a lifted finger lets a page open tabs. The driver's every evaluate counts as a
    // gesture for a few seconds too: wait until none counts, then touch without asking the page
    // anything until the game has asked for the link.
    await page.waitForFunction(() => !navigator.userActivation.isActive, null, frameWait);
    const asking = page.waitForEvent("console", { predicate: (m) => m.text().startsWith("open url: "),
                                                  timeout: frameWait.timeout });
    await finger.down(at.x, at.y);
    await asking;
    assert.equal(opened.length, 1, "the game asked for the link on the press");
    await waitForFrames(page, 5);
    assert.equal(context.pages().length, tabs, "no tab before the finger lifts");
    const tab = context.waitForEvent("page");
    await finger.up();
    const promo = await tab;
    await promo.waitForLoadState();
    assert.equal(promo.url(), target);
    await promo.close();
  });

  await t.test("the share button hands the text to the share sheet", async () => {
    await tapObject(page, finger, "icon_share");
    await page.waitForFunction(() => window.sharedData.length > 0, null, frameWait);
    const [data] = await page.evaluate(() => window.sharedData);
    assert.equal(data.title, "Tolvaro: Quindalar");
    assert.match(data.text, /swinging game/);
    assert.match(data.text, /https:\/\/store\.tolvaro\.example\/apps\/quindalar/);
  });

  await t.test("without a share sheet the text goes to the clipboard", async () => {
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
    await page.evaluate(() => {
      navigator.share = undefined;
    });
    await tapObject(page, finger, "icon_share");
    await page.waitForFunction(() => window.Module.notices.includes("Copied to the clipboard."),
                               null, frameWait);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /^Tolvaro: Quindalar\n/);
    assert.match(copied, /swinging game/);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("notice")).opacity === "1",
                               null, frameWait);
    await screenshot(page, "shared");
  });

  assert.deepEqual(problems, []);
});

test("a JPEG banner shows as a PNG does", { timeout: 120000 }, async (t) => {
  const { context, page, problems, close } = await openPage();
  t.after(close);
  const { picture } = await serveBanner(context, "image/jpeg", "https://promo.tolvaro.test/");
  await page.goto(`${server.url}/?timer=1&watch=banner`);
  const banner = await waitForBanner(page, picture);
  assert.deepEqual(banner.rect, { x: 0, y: 0, width: 48, height: 16 });
  assert.deepEqual(problems, []);
});

/// A run the desktop build played and kept, as a code anyone could share, and its distance. The
/// bot plays a few courses for a minute each until one of its runs ends (it plays better than it
/// did, and a course it masters keeps nothing): the page then plays that run in about as long.
function aSharedRun() {
  const desktop = process.env.TOLVARO_DESKTOP || path.join(root, "build/tolvaro");
  for (const seed of ["4", "3", "12", "15", "7"]) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "tolvaro-shared-"));
    const dump = path.join(data, "end.json");
    execFileSync(desktop, ["--headless", "--scene", "Main", "--seed", seed, "--bot", "--frames",
      "4000", "--data-dir", data, "--dump", dump]);
    const kept = JSON.parse(fs.readFileSync(dump, "utf8")).preferences;
    fs.rmSync(data, { recursive: true, force: true });
    if (kept.BestRun && kept.TopRuns)
      return { code: kept.BestRun, distance: JSON.parse(kept.TopRuns)[0].distance };
  }
  return { code: "", distance: 0 };
}

test("a shared run plays on the page to its distance; a damaged one is refused", { timeout: 240000 }, async (t) => {
  const { code, distance } = aSharedRun();
  assert.ok(code && distance > 0, "the desktop build kept a run");
  const { page, problems, close } = await openPage();
  t.after(close);
  await page.goto(`${server.url}/?timer=1&watch=runMark&run=${code}`);
  const first = await waitForState(page, (d) => d.scene === "Main" && d.frames > 0);
  assert.equal(first.preferences.BestRun, undefined, "watching keeps nothing");
  await waitForState(page, (d) => d.frames > 330 && d.watch.runMark.text === "REPLAY");
  await screenshot(page, "replay");
  // The run plays in its own time, a frame a frame.
  const end = await waitForState(
    page,
    (d, target) => d.General.GameOver && d.General.LastScore === target,
    distance,
    { timeout: 150000, polling: 250 },
  );
  assert.equal(end.General.LastScore, distance);
  assert.deepEqual(problems, []);

  const flipped = code.slice(0, 20) + (code[20] === "x" ? "y" : "x") + code.slice(21);
  await page.goto(`${server.url}/?timer=1&run=${flipped}`);
  await page.waitForFunction(
    () => document.getElementById("status").textContent.includes("cannot watch this run"),
    null,
    frameWait,
  );
  const said = await page.evaluate(() => document.getElementById("status").textContent);
  assert.match(said, /this run code is damaged/);
});

test.after(async () => {
  await browser.close();
  await server.close();
  if (!process.env.TOLVARO_SCREENSHOT_DIR) fs.rmSync(shots, { recursive: true, force: true });
});
