// Debian's Chromium, headless, driven by playwright-core: shared by the browser test and the
// figures script. Never downloads a browser: the one on PATH is used, or none.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("chromium is not installed (Debian package chromium; tools/install-deps.sh --tests)");
}

// What Playwright itself may wait for (a start, a page load, a click): as long as the
// tests' own waits, for a small busy machine.
const kPlaywrightTimeoutMs = 120000;

// A fresh browser with a fresh profile (`options` for its context, such as hasTouch);
// close() removes the profile.
export async function launch(options = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "sumbuddy-chromium-"));
  const executable = findChromium();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executable,
    headless: true,
    args: [
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    viewport: { width: 1280, height: 1024 },
    timeout: kPlaywrightTimeoutMs,
    ...options,
  });
  context.setDefaultTimeout(kPlaywrightTimeoutMs);
  context.setDefaultNavigationTimeout(kPlaywrightTimeoutMs);
  return {
    context,
    profile,
    version: execFileSync(executable, ["--version"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim(),
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
