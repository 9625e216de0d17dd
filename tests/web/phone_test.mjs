// The browser build on a phone, a tablet and a laptop in Debian's headless Chromium: where
// the picture sits at each device scale, held upright and on its side and in full screen, the
// line that asks for the phone to be turned, and taps on the filled picture: digit keys enter
// their digits, and taps on the picture's edge or beside it land on its edge pixels.
//   node tests/web/phone_test.mjs SITE_FOLDER      (tools/web.sh test runs it)
import assert from "node:assert/strict";
import path from "node:path";

import { serve } from "../../tools/web_server.mjs";
import { launch } from "./browser.mjs";
import { steps } from "./steps.mjs";
import { Colour, Place, grab, loadPicture, mainScreenShown, pagePoint, root, waitFor } from "./screen.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/phone_test.mjs SITE_FOLDER");
  process.exit(2);
}

// A time of day (seconds) that seeds the drill's cards so that the first addition is 6 + 5.
const kElevenSeed = 65536 * 27000 + 36;
const kTurnText = "Sumbuddy plays best held sideways.";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let page = null;
const run = steps(site, "phone-test", () => page);
const step = run.step;

// The picture's box and the turning line's, in CSS pixels (null while the line is hidden).
function boxes(p) {
  return p.evaluate(() => {
    const canvas = document.getElementById("screen");
    const turn = document.getElementById("turn");
    const shown = getComputedStyle(turn).display !== "none";
    return {
      picture: canvas.getBoundingClientRect().toJSON(),
      rendering: getComputedStyle(canvas).imageRendering,
      turn: shown ? { ...turn.getBoundingClientRect().toJSON(), text: turn.textContent } : null,
      full: !!document.fullscreenElement,
    };
  });
}

// Layout units are 1/64 CSS pixel.
const near = (a, b) => Math.abs(a - b) <= 1 / 32;
const placed = (box, want) =>
  near(box.left, want.x) && near(box.top, want.y) && near(box.width, want.w) && near(box.height, want.h);

// Waits until the picture sits at `want` (device pixels of the viewport, as the page lays
// it out), then checks it is drawn unsmoothed and whether the turning line is shown below it.
async function expectLayout(p, what, scale, want, turnShown) {
  const css = { x: want.x / scale, y: want.y / scale, w: want.w / scale, h: want.h / scale };
  const b = await waitFor(`the picture ${what} at ${JSON.stringify(css)}`, async () => {
    const b = await boxes(p);
    return placed(b.picture, css) && !!b.turn === turnShown && b;
  }, 5000).catch(async (e) => {
    throw new Error(`${e.message}; it is at ${JSON.stringify(await boxes(p))}`);
  });
  assert.equal(b.rendering, "pixelated");
  if (turnShown) {
    assert.equal(b.turn.text, kTurnText);
    assert.ok(b.turn.top >= b.picture.bottom - 1 / 32, "the turning line overlaps the picture");
    assert.ok(b.turn.bottom <= p.viewportSize().height + 1 / 32, "the turning line leaves the page");
  }
  return b;
}

// The drill's pointer as drawn now: the box of the pixels that differ from the main screen's
// picture, away from where the pointer starts.
const kStartPointer = { x0: 303, y0: 223, x1: 335, y1: 255 };
async function pointerBox(p, golden) {
  const d = (await grab(p)).differences(golden, [kStartPointer]);
  if (!d.length) return null;
  const xs = d.map((q) => q.x);
  const ys = d.map((q) => q.y);
  return { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys) };
}

// What the feedback panel says, once it says it.
async function feedback(p) {
  const f = await grab(p, { x: 398, y: 402, w: 160, h: 34 });
  if (f.text(405, 430, 3, 6, Colour.GREEN) === "RIGHT!") return "RIGHT!";
  if (f.text(405, 430, 3, 5, Colour.RED) === "SORRY") return "SORRY";
  return null;
}

const { server, url } = await serve(site, { prefix: "sumbuddy" });
const errors = [];
async function device(options, body) {
  const browser = await launch(options);
  try {
    page = browser.context.pages()[0] || (await browser.context.newPage());
    page.on("pageerror", (e) => errors.push(e.message));
    await body(browser.context, page);
  } finally {
    page = null;
    await browser.close();
  }
}

try {
  await device({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, async (context, p) => {
    await context.addInitScript((seconds) => (Date.now = () => seconds * 1000), kElevenSeed);
    const blank = await context.newPage();
    const golden = await loadPicture(blank, path.join(root, "docs/main-screen.png"));
    await blank.close();
    await p.goto(url);
    await waitFor("the main screen", async () => mainScreenShown(await grab(p)));

    await step("a phone held upright: the picture fills the width, the line below asks to turn it", async () => {
      await expectLayout(p, "upright", 3, { x: 0, y: 827, w: 1170, h: 877 }, true);
    });

    await step("taps on the picture's edge and beside it land on its edge pixels", async () => {
      // Touches at CSS positions, and the edges the pointer is then drawn against, with the
      // frame pixel along the other side that the picture's place gives.
      const cases = [
        { at: [12.5, 100], top: 0, x: 20 }, // above the picture, over File
        { at: [200, 800], bottom: 479, x: 329 }, // below it, on the line that asks to turn
        { at: [389.9, 400], right: 639, y: 204 }, // the last column of device pixels
        { at: [389.9, 843], right: 639, bottom: 479 }, // the page's corner
      ];
      for (const c of cases) {
        await p.touchscreen.tap(c.at[0], c.at[1]);
        const b = await waitFor(`the pointer after a tap at ${c.at}`, async () => {
          const b = await pointerBox(p, golden);
          // The pointer where this tap puts it, not still where the last one left it (the
          // first tap's edge is the row the pointer starts on).
          const edge = b && (c.top === undefined || b.y0 === c.top) && (c.bottom === undefined || b.y1 === c.bottom) &&
            (c.right === undefined || b.x1 === c.right) && (c.x === undefined || Math.abs(b.x0 - c.x) <= 2) &&
            (c.y === undefined || Math.abs(b.y0 - c.y) <= 2);
          return edge && b;
        }, 5000).catch(async (e) => {
          throw new Error(`${e.message}; it is drawn at ${JSON.stringify(await pointerBox(p, golden))}`);
        });
        if (c.x !== undefined) assert.ok(Math.abs(b.x0 - c.x) <= 2, `tap at ${c.at}: pointer from column ${b.x0}, not ${c.x}`);
        if (c.y !== undefined) assert.ok(Math.abs(b.y0 - c.y) <= 2, `tap at ${c.at}: pointer from row ${b.y0}, not ${c.y}`);
      }
      assert.ok(mainScreenShown(await grab(p)), "a tap beside the picture changed the main screen");
    });

    await step("a tap lands on the picture's pixel under it, to a fraction of a CSS pixel", async () => {
      // Frame column 101 starts at 101 * 1170 / 640 device pixels, 61.547 CSS pixels; row
      // 300 at (827 + 300 * 877 / 480) / 3 = 458.375. Taps a few hundredths on either side
      // of those lines, within one CSS pixel, land one column or one row apart.
      const pairs = [
        { a: [61.51, 450], b: [61.59, 450], dx: 1, dy: 0 },
        { a: [200, 458.34], b: [200, 458.41], dx: 0, dy: 1 },
      ];
      for (const pair of pairs) {
        const drawn = [];
        for (const at of [pair.a, pair.b]) {
          const before = await pointerBox(p, golden);
          await p.touchscreen.tap(at[0], at[1]);
          drawn.push(await waitFor(`the pointer to move for a tap at ${at} (it stays at ${JSON.stringify(before)})`, async () => {
            const b = await pointerBox(p, golden);
            return b && JSON.stringify(b) !== JSON.stringify(before) && b;
          }, 5000));
        }
        assert.deepEqual([drawn[1].x0 - drawn[0].x0, drawn[1].y0 - drawn[0].y0], [pair.dx, pair.dy],
          `taps at ${pair.a} and ${pair.b}: pointer drawn at ${JSON.stringify(drawn)}`);
      }
    });

    await step("upright, a tap on a digit key enters that digit: 1 and 1 make RIGHT! for 6 + 5", async () => {
      const icon = await pagePoint(p, Place.launchIcon(0));
      await p.touchscreen.tap(icon.x, icon.y);
      await waitFor("the first card", async () => {
        const f = await grab(p, { x: 30, y: 30, w: 440, h: 200 });
        return f.at(40, 40) === Colour.YELLOW && f.text(145, 115, 10, 2, Colour.BLACK) === " 6";
      });
      const one = await pagePoint(p, Place.digitKey(1));
      for (let i = 0; i < 2; ++i) {
        await p.touchscreen.tap(one.x, one.y);
        await sleep(150);
      }
      assert.equal(await waitFor("the feedback", () => feedback(p), 5000), "RIGHT!");
    });

    await step("turned on its side: whole device pixels again, and the line is gone", async () => {
      await p.setViewportSize({ width: 844, height: 390 });
      await expectLayout(p, "sideways", 3, { x: 626, y: 105, w: 1280, h: 960 }, false);
    });

    await step("in full screen on its side the picture fills the height; out of it, as before", async () => {
      await p.click("#fullscreen");
      await waitFor("full screen", async () => (await boxes(p)).full);
      await expectLayout(p, "in full screen", 3, { x: 486, y: 0, w: 1560, h: 1170 }, false);
      await p.evaluate(() => document.exitFullscreen());
      await waitFor("the end of full screen", async () => !(await boxes(p)).full);
      await expectLayout(p, "after full screen", 3, { x: 626, y: 105, w: 1280, h: 960 }, false);
    });

    await step("turned upright again, the line is back", async () => {
      await p.setViewportSize({ width: 390, height: 844 });
      await expectLayout(p, "upright again", 3, { x: 0, y: 827, w: 1170, h: 877 }, true);
    });
  });

  await device({ viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, async (context, p) => {
    await p.goto(url);
    await waitFor("the main screen", async () => mainScreenShown(await grab(p)));
    await step("a tablet keeps whole device pixels, which use three quarters of it both ways", async () => {
      await expectLayout(p, "upright", 2, { x: 180, y: 700, w: 1280, h: 960 }, true);
      await p.setViewportSize({ width: 1180, height: 820 });
      await expectLayout(p, "sideways", 2, { x: 220, y: 100, w: 1920, h: 1440 }, false);
    });
  });

  await device({ viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 }, async (context, p) => {
    await p.goto(url);
    await waitFor("the main screen", async () => mainScreenShown(await grab(p)));
    await step("a laptop at one device pixel a CSS pixel: whole pixels, even in full screen", async () => {
      await expectLayout(p, "on a laptop", 1, { x: 363, y: 144, w: 640, h: 480 }, false);
      await p.setViewportSize({ width: 700, height: 1200 }); // upright, but not a touch screen
      await expectLayout(p, "in a tall window", 1, { x: 30, y: 360, w: 640, h: 480 }, false);
      await p.setViewportSize({ width: 1366, height: 768 });
      await p.click("#fullscreen");
      await waitFor("full screen", async () => (await boxes(p)).full);
      await expectLayout(p, "in full screen", 1, { x: 363, y: 144, w: 640, h: 480 }, false);
      await p.evaluate(() => document.exitFullscreen());
    });
    await step("no errors in the pages", async () => assert.deepEqual(errors, []));
  });
} finally {
  server.close();
}
console.log(run.failures ? `${run.failures} step(s) failed` : "all steps passed");
process.exit(run.failures ? 1 : 0);
