// A static file server for the browser build, on 127.0.0.1 only.
//   node tools/web_server.mjs FOLDER [PORT] [PREFIX]
// serves FOLDER at http://127.0.0.1:PORT/PREFIX/ (PREFIX "sumbuddy" by default, so the site
// is used from a sub-path, as on a school's server). Also imported by the browser test.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// Resolves to { server, url } once listening; port 0 picks a free one.
export function serve(folder, { port = 0, prefix = "sumbuddy" } = {}) {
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
      response.writeHead(200, {
        "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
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
