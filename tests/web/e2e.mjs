// The browser version end to end, in headless Chromium driven by playwright-core: the page
// loads and shows the title, touches take it to the play scene and start a run, holding swings
// the player and the score grows, the run's end is saved, and a reload finds the save. A window
// whose storage is refused still plays and says once that progress is not kept. The title's
// banner is downloaded through the browser (PNG or JPEG), its link opens a tab when the finger
// lifts, and sharing goes to the share sheet or the clipboard.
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
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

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

// A phone held sideways, with two device pixels to a CSS pixel.
const phone = { width: 844, height: 390 };
const deviceScale = 2;
const frameWait = { timeout: 30000, polling: 50 };

/// A fresh browser profile with touch, as a phone's browser.
async function openBrowser(size = phone) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tolvaro-e2e-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: browserArgs,
    viewport: size,
    deviceScaleFactor: deviceScale,
    hasTouch: true,
    isMobile: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, problems, close };
}

async function state(page) {
  return page.evaluate(() => window.Module.tolvaroState());
}

/// Waits until the game's state passes `check` (a function of the state dump, sent to the page);
/// fails at once when the game has stopped on an error.
async function waitForState(page, check, arg) {
  const source = `(${check})(window.Module.tolvaroState(), ${JSON.stringify(arg ?? null)})`;
  await page.waitForFunction(
    (code) => {
      if (window.Module && window.Module.stoppedBy) {
        throw new Error(`the game stopped: ${window.Module.stoppedBy}`);
      }
      return window.Module && window.Module.readyAt !== null && eval(code);
    },
    source,
    frameWait,
  );
  return state(page);
}

async function waitForFrames(page, count) {
  const now = (await state(page)).frames;
  return waitForState(page, (s, target) => s.frames >= target, now + count);
}

/// Touches through the browser's own input pipeline, as a finger would.
async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, x, y) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  return {
    down: (x, y) => send("touchStart", x, y),
    up: () => send("touchEnd", 0, 0),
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

/// How many device pixels each canvas pixel covers across and down (the page shows the canvas
/// at the screen's full size).
async function wholeScale(page) {
  const r = await page.evaluate((ratio) => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    return { x: (box.width * ratio) / c.width, y: (box.height * ratio) / c.height };
  }, deviceScale);
  // A canvas pixel short of an exact fit is rounding, not stretching.
  return { x: Math.floor(r.x + 0.01), y: Math.floor(r.y + 0.01) };
}

async function screenshot(page, name) {
  // Once the loading screen has faded away.
  await page.waitForFunction(
    () => getComputedStyle(document.getElementById("loading")).opacity === "0",
    null,
    frameWait,
  );
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `web_${name}.png`) });
}

/// The pixels under the page are the game's: many different colours, not a blank canvas.
async function canvasColours(page) {
  const png = await page.locator("#canvas").screenshot();
  const counts = new Set();
  // The PNG is compressed; distinct byte pairs of it still tell a blank image from a drawn one.
  for (let i = 0; i + 1 < png.length; i += 7) counts.add((png[i] << 8) | png[i + 1]);
  return counts.size;
}

const server = await serveFolder(site);
// The score is the label the player reads; the dump carries it when asked to watch it.
const pageUrl = `${server.url}/?timer=1&watch=textScore&watch=Player`;
const score = (s) => Number(s.watch.textScore.text);

test("the browser version", { timeout: 240000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no page in ${site}: run make web`);
  const { context, page, problems, close } = await openBrowser();
  t.after(close);
  // Headless Chromium lets sound start unasked; a phone's browser keeps a new audio context
  // suspended until the page resumes it during a touch. Behave like the phone.
  await context.addInitScript(() => {
    const Real = window.AudioContext || window.webkitAudioContext;
    if (!Real) return;
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...options) {
        super(...options);
        this.suspend();
      }
    };
  });
  const audioState = () =>
    page.evaluate(() => {
      const sdl = window.Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
    });

  let saved;
  await t.test("loads and shows the title", async () => {
    await page.goto(pageUrl);
    const s = await waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
    assert.equal(s.scene, "scene_intro");
    assert.equal(s.preferences.HighScore ?? 0, 0, "a first visit has no best score");
    assert.equal(s.preferences.TotalCoinsCollected ?? 0, 0, "nor coins");
    assert.ok(await page.evaluate(() => document.getElementById("loading").classList.contains("gone")));
    assert.ok((await canvasColours(page)) > 200, "the title is drawn");
    assert.equal(await audioState(), "suspended", "no sound before a touch");
    // 288 rows fit twice into 780 device pixels: the browser doubles a half-size canvas.
    assert.deepEqual(await wholeScale(page), { x: 2, y: 2 });
    // A phone held sideways is wider than the scenes' art: the picture is the desktop's 16:9,
    // centred between bars, the full height.
    assert.deepEqual(await canvasBox(page), { x: 75, y: 0, width: 693, height: phone.height });
    await screenshot(page, "title");
  });

  const finger = await touchScreen(page);
  await t.test("the play button opens the play scene, and the touch starts the sound", async () => {
    await tapObject(page, finger, "restart");
    await page.waitForFunction(
      () => window.Module.SDL2.audioContext.state === "running",
      null,
      frameWait,
    );
    const s = await waitForState(page, (d) => d.scene === "Main" && d.frames > 0);
    assert.equal(s.scene, "Main");
    await waitForFrames(page, 30);
    await screenshot(page, "play_panel");
  });

  await t.test("the start button, then a held touch, starts the run", async () => {
    await tapObject(page, finger, "textStart");
    // The panel slides away before the run waits for the first press.
    await waitForFrames(page, 60);
    const ready = await state(page);
    assert.equal(ready.General.HoldToStart, true);
    const box = await page.locator("#canvas").boundingBox();
    await finger.down(box.x + box.width * 0.62, box.y + box.height * 0.55);
    const started = await waitForState(page, (d) => d.General.HoldToStart === false);
    assert.equal(started.General.GameOver, false);
  });

  await t.test("swinging makes the score grow", async () => {
    const box = await page.locator("#canvas").boundingBox();
    const first = score(await state(page));
    // Hold and let go in turns, as a player swings from one rope to the next.
    let s;
    let held = true;
    for (let swing = 0; swing < 4; ++swing) {
      await waitForFrames(page, 40);
      await finger.up();
      held = false;
      await waitForFrames(page, 20);
      s = await state(page);
      // A run can end this early (a swing into the spikes); the next test then finds it over.
      if (s.General.GameOver) break;
      await finger.down(box.x + box.width * 0.62, box.y + box.height * 0.55);
      held = true;
    }
    if (held) await finger.up();
    s = await waitForState(page, (d, before) => Number(d.watch.textScore.text) > before, first);
    assert.ok(score(s) > first, `the score grew past ${first}`);
    await screenshot(page, "playing");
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
    await screenshot(page, "game_over");
  });

  await t.test("a reload finds the coins and the best score", async () => {
    await page.reload();
    const s = await waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
    assert.equal(s.preferences.HighScore, saved.HighScore);
    assert.equal(s.preferences.TotalCoinsCollected, saved.TotalCoinsCollected);
    assert.equal(s.General.HighScore, saved.HighScore, "the session took the saved best");
    assert.equal(s.General.TotalCoinsCollected, saved.TotalCoinsCollected);
    await screenshot(page, "reloaded");
  });

  await t.test("escape with nothing open leaves the game running", async () => {
    await page.keyboard.press("Escape");
    const s = await waitForFrames(page, 30);
    assert.equal(s.scene, "scene_intro");
  });

  await t.test("nothing went wrong in the page", () => {
    assert.deepEqual(problems, []);
  });
});

test("a window without storage plays and says so once", { timeout: 120000 }, async (t) => {
  const { context, page, problems, close } = await openBrowser();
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
  await page.goto(pageUrl);
  await waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
  const finger = await touchScreen(page);
  await tapObject(page, finger, "restart");
  await waitForState(page, (d) => d.scene === "Main" && d.frames > 30);
  const notices = await page.evaluate(() => window.Module.notices);
  assert.deepEqual(notices, ["This browser window does not keep saved progress."]);
  assert.ok(await page.evaluate(() => document.getElementById("notice").classList.contains("shown")));
  await screenshot(page, "no_storage");
  assert.deepEqual(problems, []);
});

// The banner server of the settings, answered inside the browser: its setup file, then the
// picture it names, drawn by the browser in the given format; it allows any page to read it, as
// a real one must. Returns the addresses asked for, and the picture's.
const bannerServer = "http://127.0.0.1:8642";
async function serveBanner(context, type, target) {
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

test("the title's banner, links and sharing go through the browser", { timeout: 120000 }, async (t) => {
  const { context, page, problems, close } = await openBrowser();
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
  const { context, page, problems, close } = await openBrowser();
  t.after(close);
  const { picture } = await serveBanner(context, "image/jpeg", "https://promo.tolvaro.test/");
  await page.goto(`${server.url}/?timer=1&watch=banner`);
  const banner = await waitForBanner(page, picture);
  assert.deepEqual(banner.rect, { x: 0, y: 0, width: 48, height: 16 });
  assert.deepEqual(problems, []);
});

/// The canvas' place on the page, in CSS pixels.
async function canvasBox(page) {
  return page.locator("#canvas").boundingBox();
}

test("a phone held upright shows the whole picture, centred", { timeout: 120000 }, async (t) => {
  const upright = { width: 390, height: 844 };
  const { page, problems, close } = await openBrowser(upright);
  t.after(close);
  await page.goto(pageUrl);
  await waitForState(page, (d) => d.scene === "scene_intro" && d.frames > 30);
  // The narrowest shape the scenes are laid out for, 4:3, across the whole width.
  const box = await canvasBox(page);
  assert.deepEqual(box, { x: 0, y: 275, width: upright.width, height: 293 });
  // 288 rows fit twice into its 586 device pixels: a canvas half the size, blown up twice.
  assert.deepEqual(await wholeScale(page), { x: 2, y: 2 });
  const scroll = await page.evaluate(() => ({
    x: document.documentElement.scrollWidth,
    y: document.documentElement.scrollHeight,
  }));
  assert.deepEqual(scroll, { x: upright.width, y: upright.height }, "nothing to scroll");
  // The title's parked objects stay out of sight, its corner banner in it.
  const loading = await page.evaluate(() => window.Module.tolvaroPagePoint("txtloading"));
  assert.ok(!loading || loading.y > box.y + box.height, "the loading text is parked below");
  const banner = await page.evaluate(() => window.Module.tolvaroPagePoint("banner"));
  assert.ok(banner.x > box.x && banner.x < box.x + box.width, "the banner is on the screen");
  await screenshot(page, "upright");
  assert.deepEqual(problems, []);
});

test.after(async () => {
  await server.close();
  if (!process.env.TOLVARO_SCREENSHOT_DIR) fs.rmSync(shots, { recursive: true, force: true });
});
