// A static file server for the browser build, on 127.0.0.1 only.
//   node tools/web_server.mjs FOLDER [PORT] [PREFIX]
// serves FOLDER at http://127.0.0.1:PORT/PREFIX/ (PREFIX "sumbuddy" by default, so the site
// is used from a sub-path, as on a school's server). Every answer carries the page's
// Content-Security-Policy as a header, as a careful school server sends it. Also imported by
// the browser test.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// The policy the page declares in its own meta element (index.html), word for word: no
// inline script or style, WebAssembly compiled only from the site's own files.
export const kContentSecurityPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; form-action 'none'";

// Resolves to { server, url } once listening; port 0 picks a free one. `caching`:
//   "no-cache"  every answer must be checked again (the default)
//   "static"    as plain static hosting often answers: no cache headers at all, and a
//               Last-Modified (`lastModified`, else the file's own time) that lets the
//               browser keep the file for a while by its own rule of thumb
export function serve(folder, { port = 0, prefix = "sumbuddy", caching = "no-cache", lastModified = null } = {}) {
  const root = path.resolve(folder);
  const base = prefix ? `/${prefix}/` : "/";
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let name = decodeURIComponent(url.pathname);
    if (name === base.slice(0, -1)) {
      response.writeHead(301, { Location: base });
      response.end();
      return;
    }
    if (!name.startsWith(base)) {
      response.writeHead(404).end("not found");
      return;
    }
    name = name.slice(base.length) || "index.html";
    const file = path.resolve(root, name);
    // Only files inside the folder, and no hidden ones.
    if (!file.startsWith(root + path.sep) || name.split("/").some((p) => p.startsWith("."))) {
      response.writeHead(404).end("not found");
      return;
    }
    try {
      const body = await readFile(file);
      const headers = {
        "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
        "Content-Security-Policy": kContentSecurityPolicy,
      };
      if (caching === "static") {
        headers["Last-Modified"] = (lastModified || (await stat(file)).mtime).toUTCString();
      } else {
        headers["Cache-Control"] = "no-cache";
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end("not found");
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}${base}` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = "8640", prefix = "sumbuddy"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node tools/web_server.mjs FOLDER [PORT] [PREFIX]");
    process.exit(2);
  }
  const { url } = await serve(folder, { port: Number(port), prefix });
  console.log(`Sumbuddy is served at ${url} (Ctrl+C stops)`);
}
