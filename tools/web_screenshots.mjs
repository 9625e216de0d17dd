// The README's pictures of the browser version: the page on a phone and a tablet, held upright
// and on its side, on a school laptop and on a desktop, taken in headless Chromium
// (tools/web.sh screenshots), in device pixels.
//   node tools/web_screenshots.mjs SITE_FOLDER OUT_DIR
import path from "node:path";

import { launch } from "../tests/web/browser.mjs";
import { grab, mainScreenShown, pagePoint, Place, waitFor } from "../tests/web/screen.mjs";
import { serve } from "./web_server.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tools/web_screenshots.mjs SITE_FOLDER OUT_DIR");
  process.exit(2);
}

const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const shots = [
  // A phone upright fills its width; on its side the picture is at twice (three device
  // pixels a CSS pixel).
  { name: "web-phone-upright.png", viewport: { width: 390, height: 844 }, ...phone, card: true },
  { name: "web-phone.png", viewport: { width: 844, height: 390 }, ...phone, card: true },
  { name: "web-tablet-upright.png", viewport: { width: 820, height: 1180 }, ...tablet, card: true },
  { name: "web-tablet-sideways.png", viewport: { width: 1180, height: 820 }, ...tablet, card: true },
  { name: "web-laptop.png", viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, card: true },
  { name: "web-desktop.png", viewport: { width: 1440, height: 900 }, deviceScaleFactor: 1, card: false },
];

const { server, url } = await serve(site);
try {
  for (const shot of shots) {
    const { name, card, ...options } = shot;
    const browser = await launch(options);
    try {
      const page = browser.context.pages()[0] || (await browser.context.newPage());
      await page.goto(url);
      await waitFor("the main screen", async () => mainScreenShown(await grab(page)));
      if (card) {
        const at = await pagePoint(page, Place.launchIcon(0));
        if (options.hasTouch) await page.touchscreen.tap(at.x, at.y);
        else await page.mouse.click(at.x, at.y);
        await waitFor("a card", async () => (await grab(page)).at(330, 200) !== 7 && (await grab(page)).at(40, 40) === 14);
        await new Promise((r) => setTimeout(r, 500));
      } else {
        await new Promise((r) => setTimeout(r, 300));
      }
      await page.screenshot({ path: path.join(out, name) });
      console.log(`wrote ${path.join(out, name)}`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
