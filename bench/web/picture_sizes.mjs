// The picture's size and a digit key's width in CSS pixels on a phone, a tablet and a laptop,
// held upright and on its side, as headless Chromium lays the page out (tools/web.sh sizes).
// With two sites, the first is measured as "before" and the second as "after".
//   node bench/web/picture_sizes.mjs [BEFORE_SITE] SITE
import { launch } from "../../tests/web/browser.mjs";
import { grab, mainScreenShown, waitFor } from "../../tests/web/screen.mjs";
import { serve } from "../../tools/web_server.mjs";

const sites = process.argv.slice(2);
if (sites.length < 1 || sites.length > 2) {
  console.error("usage: node bench/web/picture_sizes.mjs [BEFORE_SITE] SITE");
  process.exit(2);
}

const kKeyWidth = 32; // frame pixels of a digit key
const viewports = [
  { what: "phone upright", width: 390, height: 844, scale: 3 },
  { what: "phone sideways", width: 844, height: 390, scale: 3 },
  { what: "phone sideways, full screen", width: 844, height: 390, scale: 3, full: true },
  { what: "tablet upright", width: 820, height: 1180, scale: 2 },
  { what: "tablet sideways", width: 1180, height: 820, scale: 2 },
  { what: "laptop", width: 1366, height: 768, scale: 1 },
];

async function measure(site, v) {
  const { server, url } = await serve(site);
  const touch = v.scale > 1;
  const browser = await launch({
    viewport: { width: v.width, height: v.height },
    deviceScaleFactor: v.scale,
    isMobile: touch,
    hasTouch: touch,
  });
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(url);
    await waitFor("the main screen", async () => mainScreenShown(await grab(page)));
    const read = () =>
      page.evaluate(() => {
        const c = document.getElementById("screen");
        const b = c.getBoundingClientRect();
        return { w: b.width, h: b.height, frame: c.width, full: !!document.fullscreenElement };
      });
    if (v.full) {
      await page.click("#fullscreen");
      await waitFor("full screen", async () => (await read()).full);
      // The page places the picture as full screen begins, or never.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 200))));
    }
    const r = await read();
    return { w: r.w, h: r.h, key: (kKeyWidth * r.w) / r.frame };
  } finally {
    await browser.close();
    server.close();
  }
}

const css = (n) => (Number.isInteger(n) ? String(n) : n.toFixed(1));
const picture = (m) => `${css(m.w)} × ${css(m.h)}`;
const browser = await launch();
console.log(`Debian's ${browser.version}, headless; CSS pixels`);
await browser.close();
const header = sites.length === 2 ? "| viewport | before: picture | key | after: picture | key |" : "| viewport | picture | key |";
console.log(header);
console.log(header.replace(/[^|]+/g, "---"));
for (const v of viewports) {
  const cells = [];
  for (const site of sites) {
    const m = await measure(site, v);
    cells.push(picture(m), css(m.key));
  }
  console.log(`| ${v.width} × ${v.height} at ${v.scale} (${v.what}) | ${cells.join(" | ")} |`);
}
