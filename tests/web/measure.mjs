// Measures the browser version in headless Chromium's software WebGL, as a phone held sideways
// (844x390, 3 device pixels to a CSS pixel): the bytes a first visit downloads (gzipped, as most
// servers send them, and with brotli), the time to a playable title on this machine's own server
// and on an emulated Fast 3G line with the processor slowed four times, and the frame rate of the
// bot playing the play scene (frames drawn a second), at full speed and slowed four times, with
// the framebuffer checks a frame makes. Prints a table; asserts nothing (the goals are read by people: 1 MB or less, the
// title within 5 s on Fast 3G, 60 frames a second).
//
//   node tests/web/measure.mjs [SITE_FOLDER] [SECONDS]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { serveFolder } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, "../../build-web/site"));
const seconds = Number(process.argv[3] || 10);
const browserPath = process.env.TOLVARO_CHROMIUM || "/usr/bin/chromium";
const args = [
  "--disable-gpu",
  "--enable-unsafe-swiftshader",
  "--use-angle=swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];
const phone = { width: 844, height: 390, scale: 3 };
// The browser's own Fast 3G: 1.44 Mbit/s down, 675 kbit/s up, 562.5 ms of round trip.
const fast3g = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };

if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`no page in ${site}: run make web`);
  process.exit(1);
}
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });

/// A fresh phone-sized page; `slow` adds Fast 3G and a processor four times slower.
async function openPage({ slow = false, encodings } = {}) {
  const server = await serveFolder(site, { encodings });
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale,
    hasTouch: true,
    isMobile: true,
  });
  await context.addInitScript(() => {
    window.framebufferChecks = 0;
    for (const Gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
      if (!Gl) continue;
      const check = Gl.prototype.checkFramebufferStatus;
      Gl.prototype.checkFramebufferStatus = function (...a) {
        ++window.framebufferChecks;
        return check.apply(this, a);
      };
    }
  });
  const page = await context.newPage();
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", fast3g);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  return {
    page,
    server,
    close: async () => {
      await context.close();
      await server.close();
    },
  };
}

/// Milliseconds from asking for the page to its first drawn frame, and the bytes sent.
async function timeToTitle(options) {
  const { page, server, close } = await openPage(options);
  await page.goto(`${server.url}/`, { timeout: 120000 });
  await page.waitForFunction(() => window.Module && window.Module.readyAt !== null, null, { timeout: 120000 });
  const { ready, downloaded } = await page.evaluate(() => ({
    ready: window.Module.readyAt,
    downloaded: window.Module.bytesInAt,
  }));
  const bytes = server.requests.reduce((sum, r) => sum + r.bytes, 0);
  await close();
  return { ready, downloaded, bytes };
}

/// The bot's frames per second over `seconds`, paced by the display.
async function frameRate(options) {
  const { page, server, close } = await openPage(options);
  await page.goto(`${server.url}/?scene=Main&bot`, { timeout: 120000 });
  await page.waitForFunction(() => window.Module && window.Module.readyAt !== null, null, { timeout: 120000 });
  await page.waitForFunction(() => window.Module.tolvaroState().frames >= 120, null, { timeout: 120000 });
  const result = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const gaps = [];
        const startTurns = window.Module.tolvaroTicks;
        const startChecks = window.framebufferChecks;
        const start = performance.now();
        let last = start;
        function tick(now) {
          gaps.push(now - last);
          last = now;
          if (now - start < ms) {
            requestAnimationFrame(tick);
            return;
          }
          // Turns of the page's loop: each one draws a frame.
          const frames = window.Module.tolvaroTicks - startTurns;
          gaps.sort((a, b) => a - b);
          resolve({
            fps: (frames * 1000) / (now - start),
            p95: gaps[Math.floor(gaps.length * 0.95)],
            checks: frames > 0 ? (window.framebufferChecks - startChecks) / frames : 0,
          });
        }
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
  await close();
  return result;
}

const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const gzip = await timeToTitle({ encodings: ["gzip"] });
const brotli = await timeToTitle({ encodings: ["br"] });
const slow = await timeToTitle({ slow: true, encodings: ["gzip"] });
const slowBrotli = await timeToTitle({ slow: true, encodings: ["br"] });
const fast = await frameRate({});
const slowed = await frameRate({ slow: true });
await browser.close();

console.log(`first visit, bytes on the wire:     ${kb(gzip.bytes)} gzipped, ${kb(brotli.bytes)} with brotli`);
console.log(`playable title, this machine:       ${gzip.ready.toFixed(0)} ms`);
console.log(`playable title, Fast 3G, CPU 1/4:   ${slow.ready.toFixed(0)} ms gzipped (all bytes in after ${slow.downloaded.toFixed(0)} ms), ${slowBrotli.ready.toFixed(0)} ms with brotli`);
console.log(`bot run, full speed:                ${fast.fps.toFixed(1)} fps (95% of frames within ${fast.p95.toFixed(1)} ms), ${fast.checks} framebuffer checks a frame`);
console.log(`bot run, CPU 1/4:                   ${slowed.fps.toFixed(1)} fps (95% of frames within ${slowed.p95.toFixed(1)} ms), ${slowed.checks} framebuffer checks a frame`);
