// A child's record in the browser, in Debian's headless Chromium:
//   node tests/web/progress_test.mjs SITE_FOLDER      (tools/web.sh test runs it)
// Without ?child= the page is as ever: its title is the program's name and there is no
// Progress button. With ?child=NAME the title names the child, the page asks for persistent
// storage, every answered card goes into the browser's IndexedDB, and the Progress button
// shows the report (styled by the site's report.css under the strict Content-Security-Policy)
// whose self-contained file can be saved. A name that is refused is said under the picture.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";

import { serve } from "../../tools/web_server.mjs";
import { launch } from "./browser.mjs";
import { steps } from "./steps.mjs";
import { Colour, Place, grab, mainScreenShown, pagePoint, waitFor } from "./screen.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/progress_test.mjs SITE_FOLDER");
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let page = null;
const run = steps(site, "progress-test", () => page);
const step = run.step;

async function click(p) {
  const at = await pagePoint(page, p);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(60);
}

// An addition card waiting for its answer: its two numbers.
async function additionCard() {
  const f = await grab(page, { x: 30, y: 30, w: 440, h: 380 });
  if (f.at(40, 40) !== Colour.YELLOW || f.at(450, 400) !== Colour.LIGHTGRAY) return null;
  for (let y = 262; y <= 322; y += 6) for (let x = 40; x <= 320; x += 8) if (f.at(x, y) !== Colour.YELLOW) return null;
  const a = f.text(145, 115, 10, 2, Colour.BLACK);
  const b = f.text(50, 220, 10, 3, Colour.BLACK);
  if (!a || !b || !/^[ \d]\d$/.test(a) || !/^\+[ \d]\d$/.test(b)) return null;
  return { a: Number(a), b: Number(b.slice(1)) };
}

const feedbackShown = async () => {
  const f = await grab(page, { x: 398, y: 402, w: 160, h: 34 });
  return f.text(405, 430, 3, 6, Colour.GREEN) === "RIGHT!" || f.text(405, 430, 3, 5, Colour.RED) === "SORRY";
};

// The cards in the page's IndexedDB (looked at without making the database).
const storedCards = () =>
  page.evaluate(
    async () => {
      if (!(await indexedDB.databases()).some((d) => d.name === "sumbuddy-records")) return [];
      return new Promise((resolve) => {
        const open = indexedDB.open("sumbuddy-records");
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("cards")) return resolve([]);
          const r = db.transaction("cards").objectStore("cards").getAll();
          r.onsuccess = () => resolve(r.result);
        };
        open.onerror = () => resolve([]);
      });
    },
  );

const { server, url } = await serve(site, { prefix: "sumbuddy" });
const browser = await launch({ acceptDownloads: true });
const { context } = browser;
await context.addInitScript(() => {
  window.sumbuddyTestViolations = [];
  document.addEventListener("securitypolicyviolation", (e) => {
    window.sumbuddyTestViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
  });
  window.sumbuddyPersistAsked = 0;
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.sumbuddyPersistAsked++;
      return persist();
    };
  }
});
page = context.pages()[0] || (await context.newPage());
const errors = [];
page.on("pageerror", (e) => errors.push(e.message));
const mainScreen = () => waitFor("the main screen", async () => mainScreenShown(await grab(page)), 30000);
const child = "Ada \u{1F98A}";

await step("without ?child= the page keeps nothing and has no Progress button", async () => {
  await page.goto(url);
  await mainScreen();
  assert.equal(await page.title(), "Sumbuddy");
  assert.equal(await page.locator("#progress").count(), 0);
  assert.equal(await page.evaluate(() => window.sumbuddyPersistAsked), 0);
  assert.deepEqual(await storedCards(), []);
});

const answered = [];
await step("with ?child= the title names the child and every answered card is stored", async () => {
  await page.goto(`${url}?child=${encodeURIComponent("  " + child)}`);
  await mainScreen();
  assert.equal(await page.title(), `Sumbuddy \u2013 ${child}`);
  assert.equal(await page.locator("#progress").count(), 1);
  assert.equal(await page.locator("#progress").textContent(), "Progress");
  assert.ok((await page.evaluate(() => window.sumbuddyPersistAsked)) >= 1, "persistent storage was not asked for");
  await click(Place.launchIcon(0));
  for (let i = 0; i < 2; ++i) {
    const card = await waitFor(`card ${i + 1}`, additionCard, 20000);
    for (const d of String(card.a + card.b)) await click(Place.digitKey(Number(d)));
    await waitFor(`the feedback of card ${i + 1}`, feedbackShown, 10000);
    answered.push(card);
    await waitFor(`card ${i + 1} stored`, async () => (await storedCards()).length === i + 1, 10000);
    await waitFor(`the feedback of card ${i + 1} to end`, async () => !(await feedbackShown()), 10000);
  }
  const stored = await storedCards();
  for (let i = 0; i < 2; ++i) {
    const f = stored[i].split("\t");
    assert.equal(f[1], child);
    assert.equal(f[2], "add");
    assert.deepEqual([Number(f[3]), Number(f[4]), Number(f[5]), f[6], f[7]], [
      answered[i].a, answered[i].b, answered[i].a + answered[i].b, String(answered[i].a + answered[i].b), "1",
    ]);
    assert.ok(Math.abs(Number(f[0]) - Date.now()) < 600000, `card time ${f[0]}`);
  }
});

await step("the Progress button shows the report, styled by report.css, and saves the file", async () => {
  await page.locator("#progress").click();
  await waitFor("the Progress view", () => page.locator("#progress-view [data-fact]").count().then((n) => n === 169));
  const { a, b } = answered[0];
  const cell = page.locator(`#progress-view [data-fact="${a}+${b}"]`);
  assert.match(await cell.getAttribute("data-state"), /^(learning|fluent)$/);
  assert.equal(await page.locator('#progress-view [data-fact="12+12"]').getAttribute("data-state"),
    answered.some((c) => c.a === 12 && c.b === 12) ? "learning" : "new");
  const colour = await page.locator('#progress-view td.new').first().evaluate((e) => getComputedStyle(e).backgroundColor);
  assert.equal(colour, "rgb(230, 230, 230)", "report.css styles the report");
  assert.deepEqual(await page.evaluate(() => window.sumbuddyTestViolations), []);
  await page.screenshot({ path: path.join(path.dirname(site), "web-progress.png") });
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#progress-save").click()]);
  assert.equal(download.suggestedFilename(), "sumbuddy-report.html");
  const saved = readFileSync(await download.path(), "utf8");
  assert.match(saved, /^<!DOCTYPE html>/);
  assert.match(saved, /<style>/);
  assert.match(saved, new RegExp(`data-fact="${a}\\+${b}"`));
  assert.ok(!saved.includes("<script"), "the file has no script");
  await page.locator("#progress-back").click();
  await waitFor("the view closed", async () => !(await page.locator("#progress-view").isVisible()));
});

await step("the record is read back when the page is opened again", async () => {
  await page.goto(`${url}?child=${encodeURIComponent(child)}&practice`);
  await mainScreen();
  await page.locator("#progress").click();
  const { a, b } = answered[1];
  await waitFor("the second card in the report", async () =>
    (await page.locator(`#progress-view [data-fact="${a}+${b}"]`).getAttribute("data-state")) !== "new");
});

await step("in French the button, the view and the report are French; data-state stays English", async () => {
  await page.goto(`${url}?lang=fr&child=${encodeURIComponent(child)}`);
  await mainScreen();
  assert.equal(await page.title(), `Sumbuddy \u2013 ${child}`);
  assert.equal(await page.locator("#progress").textContent(), "Progr\u00e8s");
  await page.locator("#progress").click();
  await waitFor("the Progress view", () => page.locator("#progress-view [data-fact]").count().then((n) => n === 169));
  assert.equal(await page.locator("#progress-save").textContent(), "Enregistrer");
  assert.equal(await page.locator("#progress-back").textContent(), "Retour");
  assert.match(await page.locator("#progress-view").textContent(), /Au fil des jours/);
  const { a, b } = answered[0];
  assert.match(await page.locator(`#progress-view [data-fact="${a}+${b}"]`).getAttribute("data-state"), /^(learning|fluent)$/);
  await page.locator("#progress-back").click();
  await waitFor("the view closed", async () => !(await page.locator("#progress-view").isVisible()));
});

await step("a name that is refused is said under the picture and nothing is kept", async () => {
  await page.goto(`${url}?child=${encodeURIComponent("\u200FAda")}`);
  await mainScreen();
  assert.equal(await page.title(), "Sumbuddy");
  assert.equal(await page.locator("#progress").count(), 0);
  assert.match(await page.locator("#note").textContent(), /invisible or direction mark/);
});

await step("no errors on the page", async () => {
  assert.deepEqual(errors, []);
});

await browser.close();
server.close();
console.log(run.failures ? `${run.failures} failed` : "all passed");
process.exit(run.failures ? 1 : 0);
