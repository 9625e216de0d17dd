// Figures of the browser build in Debian's headless Chromium (tools/web.sh figures):
//   - navigation to the first complete frame (the main screen drawn whole), cold (from the
//     server) and warm (from the service worker's copy), medians of several loads;
//   - idle CPU of the renderer over 10 s on the main screen, and of all the browser's
//     processes together;
//   - a click to the change on the canvas, and to the next animation frame after it;
//   - the pointer's arrival on the first row of an open menu to the highlight on the canvas,
//     and to the next animation frame after it (median and 95th percentile);
//   - the size of the site folder, raw and gzipped.
// Given several site folders (node bench/web/figures.mjs BEFORE AFTER), it measures each in
// turn in the same run. It prints figures; it asserts nothing.
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../../tools/web_server.mjs";
import { launch } from "../../tests/web/browser.mjs";
import { grab, mainScreenShown, pagePoint, Place, waitFor } from "../../tests/web/screen.mjs";

const sites = process.argv.slice(2);
if (!sites.length) {
  console.error("usage: node bench/web/figures.mjs SITE_FOLDER [SITE_FOLDER...]");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const p95 = (v) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil(v.length * 0.95) - 1)];
const ms = (v) => (v === undefined || !Number.isFinite(v) ? "-" : `${v.toFixed(1)} ms`);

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

// The File menu held open, the pointer moved onto its first row: how long until the canvas
// shows the row highlighted (the highlight turns the row's white black, up to its right end
// at frame pixel 109), and until the next animation frame after that.
async function highlightLatencies(page) {
  await page.evaluate(() => {
    window.highlights = [];
    window.arrived = -1;
    // Pointer events come before the mouse events the host listens to: the program may
    // answer a mouse event before a later listener of the same event runs.
    window.addEventListener("pointermove", (e) => {
      if (window.arming) {
        window.arming = false;
        window.arrived = e.timeStamp;
      }
    }, true);
    const draw = SumbuddyPage.draw;
    SumbuddyPage.draw = function (rgba, x, y, w, h) {
      draw.apply(this, arguments);
      if (window.arrived < 0 || 109 < x || 109 >= x + w || 12 < y || 12 >= y + h) return;
      const canvas = document.getElementById("screen");
      const p = canvas.getContext("2d").getImageData(109, 12, 1, 1).data;
      if (p[0] !== 0 || p[1] !== 0 || p[2] !== 0) return;
      const at = window.arrived;
      window.arrived = -1;
      const drawn = performance.now() - at;
      requestAnimationFrame(() => highlights.push([drawn, performance.now() - at]));
    };
  });
  const button = await pagePoint(page, Place.fileButton);
  const row = await pagePoint(page, Place.menuRow(1));
  const away = await pagePoint(page, { x: 500, y: 300 });
  for (let i = 0; i < 20; ++i) {
    await page.mouse.move(button.x, button.y);
    await page.mouse.down();
    await waitFor("the open menu", async () => (await grab(page, { x: 109, y: 12, w: 1, h: 1 })).at(109, 12) === 15, 3000);
    await sleep(200);
    const before = await page.evaluate(() => {
      window.arming = true;
      return highlights.length;
    });
    await page.mouse.move(row.x, row.y);
    await waitFor("the highlight", () => page.evaluate((n) => highlights.length > n, before), 3000).catch(() => {});
    await page.evaluate(() => (window.arrived = -1));
    await page.mouse.move(away.x, away.y);
    await page.mouse.up();
    await sleep(300);
  }
  return page.evaluate(() => highlights);
}

// Every figure of one site folder.
async function measure(site) {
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
      window.addEventListener("pointerdown", (e) => (pressed = e.timeStamp), true);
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
    const highlights = await highlightLatencies(page);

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

    console.log(`Sumbuddy in headless Chromium (${browser.version}): ${site}`);
    console.log(`navigation to first complete frame   cold ${ms(cold)}, warm median ${ms(median(warm))} (${warm.map((v) => v.toFixed(0)).join(", ")})`);
    console.log(`idle CPU over ${seconds.toFixed(1)} s, main screen      renderer ${idleRenderer.toFixed(2)} % of a core, all processes ${idleAll.toFixed(2)} %`);
    const drawn = latencies.map((l) => l[0]);
    const shown = latencies.map((l) => l[1]);
    console.log(`press to changed canvas (${latencies.length} presses)   median ${ms(median(drawn))}, max ${ms(Math.max(...drawn))}`);
    console.log(`press to the next animation frame    median ${ms(median(shown))}, max ${ms(Math.max(...shown))}`);
    const lit = highlights.map((l) => l[0]);
    const litShown = highlights.map((l) => l[1]);
    const missed = 20 - highlights.length;
    console.log(`pointer on a menu row to highlight    median ${ms(median(lit))}, p95 ${ms(p95(lit))} (${highlights.length} arrivals${missed ? `, ${missed} not lit within 3 s` : ""})`);
    console.log(`... to the next animation frame      median ${ms(median(litShown))}, p95 ${ms(p95(litShown))}`);
    console.log(`site folder (${files.length} files)               ${(raw / 1024).toFixed(1)} KiB raw, ${(gzipped / 1024).toFixed(1)} KiB gzipped (sumbuddy.wasm ${(wasm / 1024).toFixed(1)} KiB)`);
    console.log(`Asyncify save area                   ${stats.asyncifyPeak} of ${stats.asyncifySize} bytes used at most`);
  } finally {
    await browser.close();
    server.close();
  }
}

for (const site of sites) await measure(site);
