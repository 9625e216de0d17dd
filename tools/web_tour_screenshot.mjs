// The README's picture of the toolkit tour in the browser, taken in headless Chromium once the
// tour's page (titled after it) shows its title bar and status line (tools/web.sh screenshots
// tour).
//   node tools/web_tour_screenshot.mjs SITE_FOLDER OUT.png
import { launch } from "../tests/web/browser.mjs";
import { grab, waitFor } from "../tests/web/screen.mjs";
import { serve } from "./web_server.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tools/web_tour_screenshot.mjs SITE_FOLDER OUT.png");
  process.exit(2);
}

const { server, url } = await serve(site, { prefix: "tour" });
const browser = await launch({ viewport: { width: 1280, height: 1024 } });
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.goto(url);
  const title = await page.title();
  if (title !== "Toolkit tour") throw new Error(`the page is titled "${title}"`);
  // White title bar at the top, the status line's light grey at the bottom, the animations
  // turning: the tour is up.
  await waitFor("the tour's screen", async () => {
    const f = await grab(page);
    return f.at(2, 2) === 15 && f.at(2, 470) === 7;
  });
  await new Promise((r) => setTimeout(r, 800));
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
