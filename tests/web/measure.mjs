// Measures the browser version in headless Chromium's software WebGL: how long the page takes
// to become playable on this machine's own server, and the frame rate of the play scene while
// the bot plays it, at a few screen sizes. Prints a table; asserts nothing (targets are read by
// people: playable within 2 s, 60 frames a second).
//
//   node tests/web/measure.mjs [SITE_FOLDER] [SECONDS]
import fs from "node:fs";
import os from "node:os";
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
const screens = [
  { name: "laptop 1280x720", width: 1280, height: 720, scale: 1 },
  { name: "phone 844x390 @2", width: 844, height: 390, scale: 2 },
  { name: "desktop 1920x1080", width: 1920, height: 1080, scale: 1 },
];

const server = await serveFolder(site);
const rows = [];
for (const screen of screens) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tolvaro-measure-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args,
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.scale,
  });
  const page = context.pages()[0] || (await context.newPage());
  // The display's own pace (animation frames), the bot playing the play scene.
  await page.goto(`${server.url}/?scene=Main&bot`);
  await page.waitForFunction(() => window.Module && window.Module.readyAt !== null, null, {
    timeout: 30000,
  });
  const ready = await page.evaluate(() => window.Module.readyAt);
  // Let the first run get going (two seconds of frames), then count frames and the longest gaps
  // between them.
  await page.waitForFunction(() => window.Module.tolvaroState().frames >= 120, null, {
    timeout: 30000,
  });
  const result = await page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const gaps = [];
        const startFrames = window.Module.tolvaroState().frames;
        const start = performance.now();
        let last = start;
        function tick(now) {
          gaps.push(now - last);
          last = now;
          if (now - start < ms) {
            requestAnimationFrame(tick);
            return;
          }
          const frames = window.Module.tolvaroState().frames - startFrames;
          gaps.sort((a, b) => a - b);
          resolve({
            fps: (frames * 1000) / (now - start),
            p95: gaps[Math.floor(gaps.length * 0.95)],
            worst: gaps[gaps.length - 1],
          });
        }
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return `${c.width}x${c.height}`;
  });
  rows.push({ screen: screen.name, canvas, readyMs: ready, ...result });
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
await server.close();

console.log("screen               canvas      playable   game fps   p95 gap   worst gap");
for (const r of rows) {
  console.log(
    `${r.screen.padEnd(20)} ${r.canvas.padEnd(11)} ${r.readyMs.toFixed(0).padStart(6)} ms` +
      `   ${r.fps.toFixed(1).padStart(6)}   ${r.p95.toFixed(1).padStart(5)} ms   ${r.worst
        .toFixed(1)
        .padStart(6)} ms`,
  );
}
