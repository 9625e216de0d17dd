// Reading the drill's screen from the page's canvas, and pointing at places on it: what the
// browser test and the figures script share.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");

// The sixteen colours by name, as the graphics library's palette makes them.
export const Colour = {
  BLACK: 0, BLUE: 1, GREEN: 2, CYAN: 3, RED: 4, MAGENTA: 5, BROWN: 6, LIGHTGRAY: 7,
  DARKGRAY: 8, LIGHTBLUE: 9, LIGHTGREEN: 10, LIGHTCYAN: 11, LIGHTRED: 12, LIGHTMAGENTA: 13,
  YELLOW: 14, WHITE: 15,
};
function ega(c) {
  const widen = (v) => (v << 2) | (v >> 4);
  const lo = c & 8 ? 21 : 0;
  const hi = lo + 42;
  const r = c & 4 ? hi : lo;
  const g = c === 6 ? 21 : c & 2 ? hi : lo;
  const b = c & 1 ? hi : lo;
  return [widen(r), widen(g), widen(b)];
}
export const kPalette = Array.from({ length: 16 }, (_, c) => ega(c));

// The places the drill puts things (frame pixels).
export const Place = {
  digitKey: (d) => ({ x: 30 + 35 * d + 16, y: 416 }),
  launchIcon: (drill) => ({ x: 250 + 35 * drill + 16, y: 232 }),
  fileButton: { x: 20, y: 5 },
  menuRow: (item) => ({ x: 40, y: 11 + 15 * (item - 1) + 7 }),
};

// The font's glyphs for the characters the drill writes, from the font's source.
function loadGlyphs() {
  const source = readFileSync(path.join(root, "platform/bgi/font8x8.cpp"), "utf8");
  const rows = [...source.matchAll(/"([.X]{8})"/g)].map((m) => m[1]);
  const glyphs = new Map();
  for (let code = 0x20; code < 0x7f; ++code) glyphs.set(String.fromCharCode(code), rows.slice(code * 8, code * 8 + 8));
  return glyphs;
}
const kGlyphs = loadGlyphs();

// A picture of the page's canvas: colour numbers, 640 x 480 (or the mode's size).
export class Frame {
  constructor(width, height, pixels) {
    this.width = width;
    this.height = height;
    this.pixels = pixels;
  }
  at(x, y) {
    return this.pixels[y * this.width + x];
  }
  // The text of `count` characters drawn at `size` with its bottom left corner at (x, y)
  // in `colour`, or null where a cell matches no character.
  text(x, bottom, size, count, colour) {
    let best = null;
    for (let dy = -size; dy <= size; ++dy) {
      for (let dx = -size; dx <= size; ++dx) {
        const top = bottom - 8 * size + 1 + dy;
        let read = "";
        let misses = 0;
        for (let i = 0; i < count && read !== null; ++i) {
          const left = x + dx + 8 * size * i;
          let found = null;
          let fewest = 2; // a cell may miss one dot of its glyph, not two
          for (const [ch, rows] of kGlyphs) {
            let wrong = 0;
            for (let r = 0; r < 8 && wrong < fewest; ++r) {
              for (let c = 0; c < 8; ++c) {
                const px = left + c * size + (size >> 1);
                const py = top + r * size + (size >> 1);
                const set = px >= 0 && py >= 0 && px < this.width && py < this.height && this.at(px, py) === colour;
                if (set !== (rows[r][c] === "X")) ++wrong;
              }
            }
            if (wrong < fewest) {
              found = ch;
              fewest = wrong;
            }
          }
          if (found !== null) misses += fewest;
          read = found === null ? null : read + found;
        }
        if (read !== null && (best === null || misses < best.misses)) best = { read, misses };
      }
    }
    return best ? best.read : null;
  }
  // Pixels that differ from `other`, outside the given boxes ({x0, y0, x1, y1}).
  differences(other, skip = []) {
    const found = [];
    for (let y = 0; y < this.height; ++y) {
      for (let x = 0; x < this.width; ++x) {
        if (skip.some((b) => x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1)) continue;
        if (this.at(x, y) !== other.at(x, y)) found.push({ x, y, ours: this.at(x, y), theirs: other.at(x, y) });
      }
    }
    return found;
  }
}

// Colour numbers of RGBA pixels (-1 for a colour not in the palette).
function toColours(rgba) {
  const lookup = new Map(kPalette.map((c, i) => [(c[0] << 16) | (c[1] << 8) | c[2], i]));
  const out = new Int8Array(rgba.length / 4);
  for (let i = 0; i < out.length; ++i) {
    const key = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    out[i] = lookup.has(key) ? lookup.get(key) : -1;
  }
  return out;
}

// The canvas now, or only the rectangle `area` ({x, y, w, h}) of it, the rest -1: reading
// the whole canvas keeps the page's thread busy for a while, which would stretch the tones.
export async function grab(page, area = null) {
  const { width, height, box, data } = await page.evaluate((a) => {
    const canvas = document.getElementById("screen");
    const r = a || { x: 0, y: 0, w: canvas.width, h: canvas.height };
    const image = canvas.getContext("2d").getImageData(r.x, r.y, r.w, r.h);
    let s = "";
    for (let i = 0; i < image.data.length; i += 8192) s += String.fromCharCode.apply(null, image.data.subarray(i, i + 8192));
    return { width: canvas.width, height: canvas.height, box: r, data: btoa(s) };
  }, area);
  const part = toColours(Buffer.from(data, "base64"));
  if (!area) return new Frame(width, height, part);
  const pixels = new Int8Array(width * height).fill(-1);
  for (let y = 0; y < box.h; ++y) pixels.set(part.subarray(y * box.w, (y + 1) * box.w), (box.y + y) * width + box.x);
  return new Frame(width, height, pixels);
}

// A PNG of the tree as a Frame, decoded by the browser in `page` (one that allows data:
// pictures, such as a blank page).
export async function loadPicture(page, file) {
  const url = "data:image/png;base64," + readFileSync(file).toString("base64");
  const { width, height, data } = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const image = g.getImageData(0, 0, c.width, c.height);
    let s = "";
    for (let i = 0; i < image.data.length; i += 8192) s += String.fromCharCode.apply(null, image.data.subarray(i, i + 8192));
    return { width: c.width, height: c.height, data: btoa(s) };
  }, url);
  return new Frame(width, height, toColours(Buffer.from(data, "base64")));
}

// The page position (CSS pixels) of the middle of frame pixel p.
export async function pagePoint(page, p) {
  const r = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height, fw: c.width, fh: c.height };
  });
  return { x: r.left + ((p.x + 0.5) * r.width) / r.fw, y: r.top + ((p.y + 0.5) * r.height) / r.fh };
}

// Waits until `check` gives a true value, and returns it. The deadline is there so that a
// page that never gets there fails instead of hanging: it is generous enough for a small
// machine whose every core is busy, where a fresh page may take many seconds to start.
export const kDeadlineMs = 60000;
export async function waitFor(what, check, timeoutMs = kDeadlineMs, stepMs = 25) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, stepMs));
  }
}

// The main screen, whole and waiting for a click.
export function mainScreenShown(f) {
  return (
    f.at(72, 13) === Colour.LIGHTGRAY && f.at(249, 215) === Colour.BLACK && f.at(355, 216) === Colour.YELLOW &&
    f.at(12, 13) === Colour.LIGHTGRAY && f.at(35, 35) === Colour.LIGHTGRAY && f.at(400, 400) === Colour.LIGHTGRAY &&
    f.at(5, 5) === Colour.WHITE
  );
}
