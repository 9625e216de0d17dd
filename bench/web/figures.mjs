// Figures of the browser build in Debian's headless Chromium (tools/web.sh figures):
//   - navigation to the first complete frame (the main screen drawn whole), cold (from the
//     server) and warm (from the service worker's copy), medians of several loads;
//   - idle CPU of the renderer over 10 s on the main screen, and of all the browser's
//     processes together;
//   - a click to the change on the canvas, and to the next animation frame after it;
//   - the size of the site folder, raw and gzipped.
// It prints figures; it asserts nothing.
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../../tools/web_server.mjs";
import { launch } from "../../tests/web/browser.mjs";
import { grab, mainScreenShown, pagePoint, Place, waitFor } from "../../tests/web/screen.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node bench/web/figures.mjs SITE_FOLDER");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;

// The time of the last present of the start-up, once the page has been quiet for a while.
async function firstCompleteFrame(page, url) {
  await page.goto(url);
  await waitFor("the main screen", async () => mainScreenShown(await grab(page)));
  await sleep(1000);
  return page.evaluate(() => SumbuddyPage.stats.lastPresent);
}

// CPU seconds (user + system) of the browser's processes, by kind.
function cpuTimes(profile) {
  const tick = 100; // USER_HZ on Linux
  const out = { renderers: new Map(), all: 0 };
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    let cmdline;
    let stat;
    try {
      cmdline = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    } catch {
      continue;
    }
    if (!cmdline.includes(profile)) continue;
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const seconds = (Number(fields[11]) + Number(fields[12])) / tick;
    out.all += seconds;
    if (cmdline.includes("--type=renderer")) out.renderers.set(pid, seconds);
  }
  return out;
}

const { server, url } = await serve(site);
const browser = await launch();
const page = browser.context.pages()[0] || (await browser.context.newPage());
const profile = browser.profile;

try {
  // Start-up: the first load comes from the server and installs the service worker; later
  // loads come from its copy.
  const cold = await firstCompleteFrame(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const warm = [];
  for (let i = 0; i < 5; ++i) warm.push(await firstCompleteFrame(page, url));

  // Idle on the main screen: no input, no sound started.
  await sleep(2000);
  const before = cpuTimes(profile);
  const t0 = Date.now();
  await sleep(10000);
  const after = cpuTimes(profile);
  const seconds = (Date.now() - t0) / 1000;
  let renderer = 0;
  for (const [pid, s] of after.renderers) renderer = Math.max(renderer, s - (before.renderers.get(pid) || 0));
  const idleRenderer = (100 * renderer) / seconds;
  const idleAll = (100 * (after.all - before.all)) / seconds;

  // A press on the File button opens its menu; a release away from it closes it again.
  await page.evaluate(() => {
    window.latencies = [];
    let pressed = -1;
    window.addEventListener("mousedown", (e) => (pressed = e.timeStamp), true);
    const draw = SumbuddyPage.draw;
    SumbuddyPage.draw = function () {
      draw.apply(this, arguments);
      if (pressed < 0) return;
      const at = pressed;
      pressed = -1;
      const drawn = performance.now() - at;
      requestAnimationFrame(() => latencies.push([drawn, performance.now() - at]));
    };
  });
  const button = await pagePoint(page, Place.fileButton);
  const away = await pagePoint(page, { x: 500, y: 300 });
  for (let i = 0; i < 20; ++i) {
    await page.mouse.move(button.x, button.y);
    await sleep(150);
    await page.mouse.down();
    await sleep(200);
    await page.mouse.move(away.x, away.y);
    await page.mouse.up();
    await sleep(300);
  }
  const latencies = await page.evaluate(() => latencies);

  // The folder.
  let raw = 0;
  let gzipped = 0;
  const files = readdirSync(site).filter((f) => statSync(path.join(site, f)).isFile());
  for (const f of files) {
    const bytes = readFileSync(path.join(site, f));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  const wasm = readFileSync(path.join(site, "sumbuddy.wasm")).length;
  const stats = await page.evaluate(() => SumbuddyPage.stats);

  console.log(`Sumbuddy in headless Chromium (${browser.version})`);
  console.log(`navigation to first complete frame   cold ${ms(cold)}, warm median ${ms(median(warm))} (${warm.map((v) => v.toFixed(0)).join(", ")})`);
  console.log(`idle CPU over ${seconds.toFixed(1)} s, main screen      renderer ${idleRenderer.toFixed(2)} % of a core, all processes ${idleAll.toFixed(2)} %`);
  const drawn = latencies.map((l) => l[0]);
  const shown = latencies.map((l) => l[1]);
  console.log(`press to changed canvas (${latencies.length} presses)   median ${ms(median(drawn))}, max ${ms(Math.max(...drawn))}`);
  console.log(`press to the next animation frame    median ${ms(median(shown))}, max ${ms(Math.max(...shown))}`);
  console.log(`site folder (${files.length} files)               ${(raw / 1024).toFixed(1)} KiB raw, ${(gzipped / 1024).toFixed(1)} KiB gzipped (sumbuddy.wasm ${(wasm / 1024).toFixed(1)} KiB)`);
  console.log(`Asyncify save area                   ${stats.asyncifyPeak} of ${stats.asyncifySize} bytes used at most`);
} finally {
  await browser.close();
  server.close();
}
