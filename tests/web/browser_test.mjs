// The browser build played in Debian's headless Chromium, as a child and a teacher meet it:
//   node tests/web/browser_test.mjs SITE_FOLDER      (tools/web.sh test builds and runs it)
// The site is served from a sub-path. The test checks the main screen pixel for pixel
// against the headless host's picture, goes through an option dialog, picks File, Add with
// a quick hand and plays a whole addition turn by mouse and by touch (one answer wrong, a
// resize and a mute in the middle), reads RIGHT!, SORRY and the score from the canvas, finds
// the feedback tones' frequencies in what the audio worklet played, enters 11 by a quick
// double click on 1, opens a second tab beside the first, exits to the goodbye screen, and
// starts again from the service worker's copy with the network gone. All of it is served
// with the page's strict Content-Security-Policy as a header. Then the offline copy as plain
// static hosting serves it (no cache headers, files weeks old): a new deploy is running by
// the second visit, a file cut short in an upload is never kept and the page says the files
// are damaged until they are whole, and a damaged offline copy mends itself.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { kContentSecurityPolicy, serve } from "../../tools/web_server.mjs";
import { launch } from "./browser.mjs";
import { steps } from "./steps.mjs";
import {
  Colour,
  Place,
  grab,
  kDeadlineMs,
  loadPicture,
  mainScreenShown,
  pagePoint,
  root,
  waitFor,
} from "./screen.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/browser_test.mjs SITE_FOLDER");
  process.exit(2);
}

// The runs of tones after a right and a wrong answer, as the speaker sounds them: sound(f)
// loads the timer with 1193181 / f, so the tone is 1193182 / that divisor.
const heard = (f) => 1193182 / Math.floor(1193181 / f);
const kRightTones = Array.from({ length: 10 }, (_, i) => heard(100 + 2000 * i));
const kWrongTones = Array.from({ length: 10 }, (_, i) => heard(20000 - 2000 * i));
// A time of day (seconds) that seeds the drill's cards so that the first addition is 6 + 5.
const kElevenSeed = 65536 * 27000 + 36;

const run = steps(site, "browser-test", () => page);
const step = run.step;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Resizes the viewport and waits until the picture has its new place: the largest whole
// scale that fits (at one device pixel a CSS pixel), centred.
async function resize(page, width, height) {
  await page.setViewportSize({ width, height });
  const scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
  return waitFor(`the picture at ${width} x ${height}`, async () => {
    const b = await page.evaluate(() => {
      const c = document.getElementById("screen");
      const s = getComputedStyle(c);
      return { ...c.getBoundingClientRect().toJSON(), rendering: s.imageRendering, cursor: s.cursor };
    });
    const left = Math.floor((width - 640 * scale) / 2);
    const top = Math.floor((height - 480 * scale) / 2);
    return b.width === 640 * scale && b.height === 480 * scale && b.left === left && b.top === top && { ...b, scale };
  });
}

async function click(page, p) {
  const at = await pagePoint(page, p);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(60);
}

// Presses on the File button, rests, drags to menu row `item` and lets go 10 ms after
// reaching it: the quick hand of someone who knows where they are going.
async function quickPick(page, item) {
  const button = await pagePoint(page, Place.fileButton);
  const row = await pagePoint(page, Place.menuRow(item));
  await page.mouse.move(button.x, button.y);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.move(row.x, row.y);
  await sleep(10);
  await page.mouse.up();
}

async function tap(page, p) {
  const at = await pagePoint(page, p);
  await page.touchscreen.tap(at.x, at.y);
  await sleep(100);
}

// A card that waits for its answer: yellow face, problem readable, nothing entered, no
// feedback panel.
const kCardArea = { x: 30, y: 30, w: 300, h: 310 };
const kFeedbackArea = { x: 0, y: 395, w: 600, h: 85 };
const kProblemArea = { x: 30, y: 30, w: 440, h: 380 }; // the card, its circles, the panel's top

async function cardWaiting(page) {
  const f = await grab(page, kProblemArea);
  if (f.at(40, 40) !== Colour.YELLOW || f.at(450, 400) !== Colour.LIGHTGRAY) return null;
  for (let y = 262; y <= 322; y += 6) {
    for (let x = 40; x <= 320; x += 8) if (f.at(x, y) !== Colour.YELLOW) return null;
  }
  const a = f.text(145, 115, 10, 2, Colour.BLACK);
  const b = f.text(50, 220, 10, 3, Colour.BLACK);
  if (!a || !b || !/^[ \d]\d$/.test(a) || !/^\+[ \d]\d$/.test(b)) return null;
  return { a: Number(a), b: Number(b.slice(1)), frame: f };
}

// What the feedback panel says, once it says it.
// Only the word is read while the tones play: reading more of the canvas holds up the
// page's thread for longer.
const kWordArea = { x: 398, y: 402, w: 160, h: 34 };
async function feedback(page) {
  const f = await grab(page, kWordArea);
  if (f.text(405, 430, 3, 6, Colour.GREEN) === "RIGHT!") return { word: "RIGHT!", frame: f };
  if (f.text(405, 430, 3, 5, Colour.RED) === "SORRY") return { word: "SORRY", frame: f };
  return null;
}

function score(frame) {
  const line = frame.text(5, 478, 3, 15, Colour.GREEN);
  const m = line && /^Total Right: (\d+) ?$/.exec(line);
  return m ? Number(m[1]) : null;
}

// The tapped audio as one signal from the first block to the last (gaps silent).
function signal(blocks) {
  if (!blocks.length) return { rate: 48000, samples: new Float32Array(0) };
  const rate = blocks[0].rate;
  const at = (b) => Math.round(b.time * rate);
  const start = Math.min(...blocks.map(at));
  const end = Math.max(...blocks.map((b) => at(b) + b.samples.length));
  const samples = new Float32Array(end - start);
  for (const b of blocks) samples.set(b.samples, at(b) - start);
  return { rate, samples };
}

// For each frequency: the strongest share of a 30 ms window's power at it (1 for a pure
// tone), and the window's middle in milliseconds.
function tones(sig, frequencies) {
  const n = Math.round(sig.rate * 0.03);
  const hop = Math.round(sig.rate * 0.0025);
  return frequencies.map((f) => {
    const w = (2 * Math.PI * f) / sig.rate;
    const coeff = 2 * Math.cos(w);
    let best = { share: 0, ms: -1 };
    for (let s = 0; s + n <= sig.samples.length; s += hop) {
      let q1 = 0;
      let q2 = 0;
      let energy = 0;
      for (let i = s; i < s + n; ++i) {
        const x = sig.samples[i];
        const q0 = coeff * q1 - q2 + x;
        q2 = q1;
        q1 = q0;
        energy += x * x;
      }
      if (energy < 1e-6) continue;
      const power = q1 * q1 + q2 * q2 - coeff * q1 * q2;
      const share = (2 * power) / (n * energy);
      if (share > best.share) best = { share, ms: ((s + n / 2) * 1000) / sig.rate };
    }
    return { f, ...best };
  });
}

function checkTones(blocks, expected, what) {
  const found = tones(signal(blocks), expected);
  for (const t of found) assert.ok(t.share > 0.5, `${what}: no ${t.f.toFixed(1)} Hz tone (best share ${t.share.toFixed(2)})`);
  for (let i = 1; i < found.length; ++i) {
    const gap = found[i].ms - found[i - 1].ms;
    const tones = `${found[i - 1].f.toFixed(1)} Hz then ${found[i].f.toFixed(1)} Hz`;
    assert.ok(gap > 25 && gap < 55, `${what}: ${tones} ${gap.toFixed(1)} ms apart, not 40`);
  }
}

const { server, url } = await serve(site, { prefix: "sumbuddy" });
const browser = await launch({ hasTouch: true });
const { context } = browser;
const page = context.pages()[0] || (await context.newPage());
const errors = [];
page.on("pageerror", (e) => errors.push(e.message));
// What the policy blocked, in every page of the context.
await context.addInitScript(() => {
  window.sumbuddyTestViolations = [];
  document.addEventListener("securitypolicyviolation", (e) => {
    window.sumbuddyTestViolations.push(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`);
  });
});

// ---- The offline copy as static hosting serves it ----------------------------------------

// A copy of the site to deploy, change and serve.
function deployment() {
  const folder = mkdtempSync(path.join(tmpdir(), "sumbuddy-deploy-"));
  cpSync(site, folder, { recursive: true });
  return folder;
}
// The service worker of the files now in `folder`, as the build writes it.
function writeServiceWorker(folder) {
  execFileSync("cmake", [
    `-DSITE=${folder}`,
    `-DTEMPLATE=${path.join(root, "platform/hosts/web/page/sw.js.in")}`,
    "-P",
    path.join(root, "platform/hosts/web/service_worker.cmake"),
  ]);
}
// The offline cache's name that a site's service worker uses: the program's prefix and the build.
const cacheOf = (folder) => {
  const sw = readFileSync(path.join(folder, "sw.js"), "utf8");
  return /const kPrefix = "([^"]+)"/.exec(sw)[1] + /const kCache = kPrefix \+ "([^"]+)"/.exec(sw)[1];
};
// A check that counts as not yet while the page is between documents.
const safely = (check) => async () => {
  try {
    return await check();
  } catch {
    return false;
  }
};
const mainScreenIn = (p) => safely(async () => mainScreenShown(await grab(p)));
// The offline copy of `name` complete and in charge, nothing left to install.
const offlineCopy = (p, name) =>
  safely(() =>
    p.evaluate(async (cache) => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!r && !!r.active && !r.installing && !r.waiting && (await caches.keys()).includes(cache);
    }, name));
const cachedSize = (p, file) =>
  p.evaluate(async (f) => {
    const name = (await caches.keys()).find((n) => n.startsWith("sumbuddy-"));
    const hit = name && (await (await caches.open(name)).match(f));
    return hit ? (await hit.arrayBuffer()).byteLength : -1;
  }, file);
// A start that finds its files damaged fetches them again and loads a second time: twice
// the deadline of one start.
const kRecoveryMs = 2 * kDeadlineMs;
// Served as static hosting does, with Last-Modified weeks ago, in a browser of its own.
async function staticHosting(folder, body) {
  const weeksAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
  const hosting = await serve(folder, { prefix: "sumbuddy", caching: "static", lastModified: weeksAgo });
  const own = await launch();
  try {
    const p = own.context.pages()[0] || (await own.context.newPage());
    try {
      await body(p, hosting.url);
    } catch (e) {
      // What this browser's page shows, since the step's picture is of the first browser's.
      const said = await p.locator("#message").innerText().catch(() => "");
      if (e instanceof Error && said) e.message += ` (the page says: "${said}")`;
      throw e;
    }
  } finally {
    await own.close();
    hosting.server.closeAllConnections();
    hosting.server.close();
    rmSync(folder, { recursive: true, force: true });
  }
}
const golden = path.join(root, "docs/main-screen.png");
let mainPicture = null;

try {
  await step("the page shows the main screen as the headless host draws it", async () => {
    await page.goto(url + "?audio-tap");
    assert.equal(await page.title(), "Sumbuddy");
    const f = await waitFor("the main screen", async () => {
      const g = await grab(page);
      return mainScreenShown(g) && g;
    });
    // Decoded in a blank page: the site's own policy allows no data: pictures.
    const blank = await context.newPage();
    mainPicture = await loadPicture(blank, golden);
    await blank.close();
    const cursor = { x0: 319 - 16, y0: 239 - 16, x1: 319 + 16, y1: 239 + 16 };
    const diff = f.differences(mainPicture, [cursor]);
    assert.equal(diff.length, 0, `pixels differ from ${golden}: ${JSON.stringify(diff.slice(0, 5))}`);
  });

  await step("the picture is a whole multiple of device pixels, unsmoothed, 4:3, centred", async () => {
    for (const [width, height, scale] of [[1280, 1024, 2], [1000, 700, 1], [2000, 1500, 3], [1919, 1441, 2]]) {
      const box = await resize(page, width, height); // whole scale, centred
      assert.equal(box.scale, scale);
      assert.equal(box.rendering, "pixelated");
      assert.equal(box.cursor, "none");
    }
    await resize(page, 1280, 1024);
  });

  await step("an option dialog opens from the menu and closes with its OK icon", async () => {
    // Options, "# Cards": press on the button, drag down to the row, release.
    const button = await pagePoint(page, { x: 80, y: 5 });
    const row = await pagePoint(page, { x: 100, y: 18 });
    await page.mouse.move(button.x, button.y);
    await page.mouse.down();
    await page.mouse.move(row.x, row.y, { steps: 5 });
    await sleep(100);
    await page.mouse.up();
    const ok = { x: 296, y: 86 };
    await waitFor("the number box", async () => (await grab(page)).at(ok.x - 16, ok.y - 16) === Colour.WHITE);
    await click(page, ok);
    await waitFor("the main screen again", async () => mainScreenShown(await grab(page)));
  });

  await step("File, Add dragged and released 10 ms after reaching the row starts the drill", async () => {
    await quickPick(page, 1);
    await waitFor("the first card", () => cardWaiting(page));
  });

  await step("a whole addition turn by mouse and touch: RIGHT!, SORRY, the score, the tones", async () => {
    const audio = () => page.evaluate(() => SumbuddyPage.audio.tapped.length);
    // How long the worklet has played loud sound since block `from` (ms), from the first loud
    // block to the last: a whole run of tones is kRunMs. Cheap for the page's thread.
    const kRunMs = 10 * 40 - 10;
    const loudMs = (from) =>
      page.evaluate((a) => {
        const loud = SumbuddyPage.audio.tapped.slice(a).filter((b) => b.samples.some((v) => Math.abs(v) > 0.1));
        if (!loud.length) return 0;
        const last = loud[loud.length - 1];
        return (last.time + last.samples.length / last.rate - loud[0].time) * 1000;
      }, from);
    const blocks = (from, to) =>
      page.evaluate(([a, b]) => SumbuddyPage.audio.tapped.slice(a, b).map((t) => ({ ...t, samples: Array.from(t.samples) })), [from, to]);
    if (!(await cardWaiting(page))) await click(page, Place.launchIcon(0)); // the quick pick failed
    let right = 0;
    for (let card = 1; card <= 5; ++card) {
      const shown = await waitFor(`card ${card}`, () => cardWaiting(page));
      if (card === 4) {
        // A resize in the middle of a card loses nothing.
        await resize(page, 900, 640);
        const after = await grab(page, kProblemArea);
        assert.equal(after.differences(shown.frame).length, 0, "the card changed on a resize");
      }
      if (card === 5) await page.keyboard.press("Control+F8"); // mute
      const wrong = card === 2;
      const answer = shown.a + shown.b + (wrong ? 1 : 0);
      const before = await audio();
      for (const d of String(answer)) {
        if (card === 3) await tap(page, Place.digitKey(Number(d)));
        else await click(page, Place.digitKey(Number(d)));
      }
      const said = await waitFor(`feedback on card ${card}`, () => feedback(page));
      assert.equal(said.word, wrong ? "SORRY" : "RIGHT!", `card ${card}: ${shown.a} + ${shown.b}, answered ${answer}`);
      if (!wrong) ++right;
      // Reading the canvas holds up the page's thread, which would stretch the tones now
      // playing: the test waits until the worklet has played them all before it looks again.
      if (card !== 5) await waitFor(`the tones of card ${card} played`, async () => (await loudMs(before)) >= kRunMs);
      if (wrong) {
        const correct = await waitFor("the correct answer in green", async () => {
          const t = (await grab(page, kCardArea)).text(125, 335, 10, 2, Colour.GREEN);
          return t && t.trim() && t;
        });
        assert.equal(Number(correct), shown.a + shown.b, "the correct answer shown after SORRY");
      } else {
        assert.equal(score(await grab(page, kFeedbackArea)), right, "the score line");
      }
      // The panel goes once the tones and the pause are over.
      await waitFor(`the end of card ${card}`, async () => (await grab(page, kFeedbackArea)).at(450, 400) === Colour.LIGHTGRAY);
      if (card === 5) await sleep(150); // the latency of any sound behind the picture
      const played = await blocks(before, await audio());
      const late = await page.evaluate(() => SumbuddyPage.stats.speakerLate.toFixed(1));
      if (card === 1) checkTones(played, kRightTones, `RIGHT! (speaker changes up to ${late} ms late)`);
      if (card === 2) checkTones(played, kWrongTones, `SORRY (speaker changes up to ${late} ms late)`);
      if (card === 5) {
        assert.equal(played.length, 0, "sound while muted");
        await page.keyboard.press("Control+F8");
      }
    }
    await waitFor("the main screen after the turn", async () => mainScreenShown(await grab(page)));
    await resize(page, 1280, 1024);
  });

  await step("a quick double click on one digit enters it twice", async () => {
    // The clock the drill seeds its cards from, set so that the first card is 6 + 5.
    const p = await context.newPage();
    await p.addInitScript((seconds) => (Date.now = () => seconds * 1000), kElevenSeed);
    await p.goto(url);
    await waitFor("the main screen", async () => mainScreenShown(await grab(p)));
    await click(p, Place.launchIcon(0));
    const shown = await waitFor("the first card", () => cardWaiting(p));
    assert.equal(shown.a + shown.b, 11, `the first card is ${shown.a} + ${shown.b}`);
    // The card has waited a while when the child answers.
    const one = await pagePoint(p, Place.digitKey(1));
    await p.mouse.move(one.x, one.y);
    await sleep(1500);
    for (let i = 0; i < 2; ++i) {
      await p.mouse.down();
      await sleep(20);
      await p.mouse.up();
      await sleep(20);
    }
    const said = await waitFor("the feedback", () => feedback(p));
    assert.equal(said.word, "RIGHT!");
    await p.close();
  });

  await step("a second tab runs a drill of its own; the first stays as it was", async () => {
    const first = await grab(page);
    const second = await context.newPage();
    await second.goto(url);
    await waitFor("the main screen in the second tab", async () => mainScreenShown(await grab(second)));
    await click(second, Place.launchIcon(1));
    await waitFor("a card in the second tab", async () => (await grab(second)).at(40, 40) === Colour.YELLOW);
    await page.bringToFront();
    assert.equal((await grab(page)).differences(first).length, 0, "the first tab changed");
    await second.close();
  });

  await step("pages without WebAssembly or Web Audio say so in plain words", async () => {
    for (const [missing, word] of [["WebAssembly", "WebAssembly"], ["AudioContext", "Web Audio"]]) {
      const p = await context.newPage();
      await p.addInitScript((name) => {
        delete window[name];
        delete window["webkit" + name];
      }, missing);
      await p.goto(url);
      const text = await p.locator("#message").innerText();
      assert.ok(text.includes(word), `without ${missing}: "${text}"`);
      assert.ok(await p.locator("#message").isVisible());
      assert.ok(!(await p.locator("#screen").isVisible()), `without ${missing}: the canvas is still shown`);
      await p.close();
    }
  });

  await step("the deepest wait so far fills a small part of Asyncify's save area", async () => {
    const { asyncifyPeak, asyncifySize } = await page.evaluate(() => SumbuddyPage.stats);
    console.log(`     Asyncify save area: ${asyncifyPeak} of ${asyncifySize} bytes used at most`);
    assert.ok(asyncifyPeak > 0 && asyncifyPeak * 8 <= asyncifySize, "too little room for deeper nesting");
  });

  await step("the page runs under its own strict Content-Security-Policy, sent as a header too", async () => {
    const response = await fetch(url);
    const header = response.headers.get("content-security-policy");
    assert.equal(header, kContentSecurityPolicy);
    const html = await response.text();
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html);
    assert.ok(meta, "the page declares no policy of its own");
    assert.equal(meta[1], header, "the page's policy and the server's differ");
    assert.doesNotMatch(header, /'unsafe-inline'|'unsafe-eval'|\*|data:|blob:/, "the policy lets in more than the page needs");
    assert.doesNotMatch(html, /<script>|<script(?![^>]*\bsrc=)[^>]*>|<style|\sstyle=|\son[a-z]+=/, "inline script or style in the page");
    assert.deepEqual(await page.evaluate(() => window.sumbuddyTestViolations), []);
  });

  await step("File, Exit says goodbye and leaves nothing running", async () => {
    await waitFor("the service worker", () => page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
    const button = await pagePoint(page, Place.fileButton);
    const exit = await pagePoint(page, Place.menuRow(6));
    await page.mouse.move(button.x, button.y);
    await page.mouse.down();
    await page.mouse.move(exit.x, exit.y, { steps: 8 });
    await sleep(100);
    await page.mouse.up();
    await waitFor("the goodbye screen", () => page.locator("#goodbye").isVisible());
    assert.match(await page.locator("#goodbye").innerText(), /Goodbye/);
    assert.ok(!(await page.locator("#screen").isVisible()));
    const sleeps = await page.evaluate(() => SumbuddyPage.stats.sleeps);
    await sleep(500);
    assert.equal(await page.evaluate(() => SumbuddyPage.stats.sleeps), sleeps, "the program still runs");
    assert.equal(await page.evaluate(() => SumbuddyPage.audio.context), null, "sound still open");
  });

  await step("with the network gone, Start again brings the main screen back", async () => {
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    await context.setOffline(true);
    await page.locator("#again").click();
    await waitFor("the main screen offline", async () => mainScreenShown(await grab(page)));
    const diff = (await grab(page)).differences(mainPicture, [{ x0: 303, y0: 223, x1: 335, y1: 255 }]);
    assert.equal(diff.length, 0, "the offline main screen differs");
  });

  await step("no errors in the page", async () => assert.deepEqual(errors, []));

  await step("a new deploy is running by the second visit, with files weeks old", async () => {
    const folder = deployment();
    await staticHosting(folder, async (p, at) => {
      await p.goto(at);
      await waitFor("the main screen", mainScreenIn(p));
      await waitFor("the offline copy", offlineCopy(p, cacheOf(folder)), kRecoveryMs);
      // The next build, deployed: its program marks itself, and its service worker is new.
      appendFileSync(path.join(folder, "sumbuddy.js"), '\nself.sumbuddyTestBuild = "next";\n');
      writeServiceWorker(folder);
      await p.goto(at); // the first visit after the deploy finds the new service worker
      await waitFor("the main screen on the first visit after the deploy", mainScreenIn(p));
      await waitFor("the new offline copy", offlineCopy(p, cacheOf(folder)));
      await p.goto(at);
      await waitFor("the main screen on the second visit", mainScreenIn(p));
      assert.equal(await p.evaluate(() => self.sumbuddyTestBuild), "next", "the second visit still runs the old build");
    });
  });

  for (const file of ["sumbuddy.wasm", "sumbuddy.js"]) {
    await step(`${file} cut short in an upload: the page says the files are damaged, then starts once they are whole`, async () => {
      const folder = deployment();
      const whole = readFileSync(path.join(folder, file));
      writeFileSync(path.join(folder, file), whole.subarray(0, whole.length >> 1));
      await staticHosting(folder, async (p, at) => {
        await p.goto(at);
        const said = await waitFor("the damaged-files notice", safely(async () => {
          const m = p.locator("#message");
          return (await m.isVisible()) && /damaged/.test(await m.innerText()) && (await m.innerText());
        }));
        assert.match(said, /copy .* again/, `the notice says what to do: "${said}"`);
        assert.ok(!(await p.locator("#screen").isVisible()), "the canvas is shown beside the notice");
        // The upload done again: the next visit starts, and the offline copy is whole.
        writeFileSync(path.join(folder, file), whole);
        await p.goto(at);
        await waitFor("the main screen once the files are whole", mainScreenIn(p), kRecoveryMs);
        await waitFor("the offline copy", offlineCopy(p, cacheOf(folder)), kRecoveryMs);
        assert.equal(await cachedSize(p, file), whole.length);

        // A damaged offline copy: the start clears it and loads from the network once.
        await p.evaluate(async (f) => {
          const name = (await caches.keys()).find((n) => n.startsWith("sumbuddy-"));
          const cache = await caches.open(name);
          const kept = await (await cache.match(f)).arrayBuffer();
          const type = f.endsWith(".js") ? "text/javascript" : "application/wasm";
          await cache.put(f, new Response(kept.slice(0, 4096), { headers: { "Content-Type": type } }));
        }, file);
        await p.goto(at);
        await waitFor("the main screen after a damaged offline copy", mainScreenIn(p), kRecoveryMs);
        await waitFor("the offline copy again", offlineCopy(p, cacheOf(folder)), kRecoveryMs);
        assert.equal(await cachedSize(p, file), whole.length);
      });
    });
  }
} finally {
  await browser.close();
  server.close();
}

if (run.failures) {
  console.log(`${run.failures} step(s) failed`);
  process.exit(1);
}
console.log("all steps passed");
