// The browser build in the family's language, in Debian's headless Chromium:
//   node tests/web/language_test.mjs SITE_FOLDER      (tools/web.sh test runs it)
// ?lang= comes first, then the browser's languages in order; a language without a catalog
// leaves the drill and the page exactly in English. The drill's File button shows which
// catalog the program loaded (by the length of its label), the
// goodbye view which texts the page took.
import assert from "node:assert/strict";

import { serve } from "../../tools/web_server.mjs";
import { launch } from "./browser.mjs";
import { Colour, grab, mainScreenShown, waitFor } from "./screen.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/language_test.mjs SITE_FOLDER");
  process.exit(2);
}

// How many characters the File button's blue label has: it starts at x 14, 8 pixels a
// character, and its last character reaches at least 3 pixels into its cell.
function fileButtonLength(f) {
  let last = 0;
  for (let y = 0; y <= 10; ++y) for (let x = 10; x < 70; ++x) if (f.at(x, y) === Colour.BLUE) last = Math.max(last, x);
  return Math.ceil((last - 13) / 8);
}

const cases = [
  { name: "?lang=fr over an English browser", query: "?lang=fr", languages: ["en-US", "en"], lang: "fr", label: "Jouer", goodbye: "Au revoir" },
  { name: "pt-BR, pt, en", query: "", languages: ["pt-BR", "pt", "en"], lang: "pt-BR", label: "Jogar", goodbye: "Tchau" },
  { name: "uk", query: "", languages: ["uk"], lang: "uk", label: "Гра", goodbye: "До побачення" },
  { name: "zz: English", query: "", languages: ["zz"], lang: "en", label: "File", goodbye: "Goodbye" },
  { name: "en before fr: English", query: "", languages: ["en-GB", "fr"], lang: "en", label: "File", goodbye: "Goodbye" },
];

const { server, url } = await serve(site, { prefix: "sumbuddy" });
let failures = 0;
for (const c of cases) {
  const browser = await launch();
  try {
    await browser.context.addInitScript((languages) => {
      Object.defineProperty(navigator, "languages", { get: () => languages });
      Object.defineProperty(navigator, "language", { get: () => languages[0] });
    }, c.languages);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(url + c.query);
    const frame = await waitFor("the main screen", async () => {
      const f = await grab(page);
      return mainScreenShown(f) && f;
    }, 60000);
    assert.equal(fileButtonLength(frame), [...c.label].length, `the File button says ${c.label}`);
    const texts = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      goodbye: document.querySelector("#goodbye p").textContent,
    }));
    assert.equal(texts.lang, c.lang);
    assert.equal(texts.goodbye, c.goodbye);
    console.log(`ok   ${c.name}`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${c.name}\n     ${(e && e.stack) || e}`);
  } finally {
    await browser.close();
  }
}
server.close();
process.exit(failures ? 1 : 0);
