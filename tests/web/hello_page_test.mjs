// examples/hello in the browser, built outside the tree on the installed browser toolkit
// (tools/web.sh test builds it): its page is titled after the program, loads hello.js and
// hello.wasm by the program's name, and shows the greeting.
//   node tests/web/hello_page_test.mjs SITE_FOLDER
import { serve } from "../../tools/web_server.mjs";
import { launch } from "./browser.mjs";
import { grab, waitFor } from "./screen.mjs";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node tests/web/hello_page_test.mjs SITE_FOLDER");
  process.exit(2);
}

const { server, url } = await serve(site, { prefix: "hello" });
const browser = await launch();
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const loaded = [];
  page.on("response", (r) => loaded.push(new URL(r.url()).pathname.split("/").pop()));
  await page.goto(url);
  const title = await page.title();
  if (title !== "Hello") throw new Error(`the page is titled "${title}", not "Hello"`);
  // The cyan screen with the smile icon's white corner at (304, 176): hello is up.
  await waitFor("hello's greeting", async () => {
    const f = await grab(page);
    return f.at(0, 0) === 3 && f.at(304, 176) === 15;
  });
  for (const file of ["hello.js", "hello.wasm"]) {
    if (!loaded.includes(file)) throw new Error(`the page did not load ${file}: ${loaded.join(", ")}`);
  }
  console.log("hello's page: titled Hello, hello.js and hello.wasm loaded, greeting shown");
} finally {
  await browser.close();
  server.close();
}
