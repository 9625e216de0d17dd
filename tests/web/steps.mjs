// The steps of a browser test: each is run, timed and said as "ok" or "FAIL"; a step that
// fails leaves a picture of the page as it then was beside the site, and the run goes on.
import path from "node:path";

// `name` names the pictures (NAME-N.actual.png); `currentPage` gives the page to picture.
export function steps(site, name, currentPage) {
  const run = {
    failures: 0,
    async step(title, body) {
      const started = Date.now();
      try {
        await body();
        console.log(`ok   ${title} (${Date.now() - started} ms)`);
      } catch (e) {
        ++run.failures;
        console.log(`FAIL ${title}\n     ${(e && e.stack) || e}`);
        const shot = path.join(path.dirname(site), `${name}-${run.failures}.actual.png`);
        const page = currentPage();
        if (page && (await page.screenshot({ path: shot }).then(() => true, () => false))) {
          console.log(`     the page then: ${shot}`);
        }
      }
    },
  };
  return run;
}
