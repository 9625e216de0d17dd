// The offline copy's service worker (platform/hosts/web/page/sw.js.in, as the build writes it
// for each program), run in node against a stand-in for the browser's cache storage. Two
// programs served from one origin share that storage: each one's worker, when it takes over,
// drops its own older caches and nothing of the other's.
//   node service_worker_test.mjs TEMPLATE
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import vm from "node:vm";

const template = readFileSync(process.argv[2], "utf8");

// The worker of program `name` at build `version`, with its own `self` and the shared caches.
function worker(name, version, storage) {
  const source = template
    .replaceAll("@SUMBUDDY_WEB_CACHE@", name)
    .replaceAll("@SUMBUDDY_WEB_VERSION@", version)
    .replaceAll("@SUMBUDDY_WEB_FILES@", '"./", "index.html"');
  const listeners = {};
  const self = {
    addEventListener: (type, f) => (listeners[type] = f),
    skipWaiting: async () => {},
    clients: { claim: async () => {} },
  };
  const caches = {
    keys: async () => [...storage],
    delete: async (n) => storage.delete(n),
    open: async (n) => (storage.add(n), { addAll: async () => {}, match: async () => undefined }),
  };
  vm.runInNewContext(source, { self, caches, location: { origin: "http://127.0.0.1" }, URL });
  return {
    async activate() {
      let done;
      listeners.activate({ waitUntil: (p) => (done = p) });
      await done;
    },
  };
}

const v = (c) => c.repeat(16);
const cases = [
  {
    what: "a new build of the drill drops its old cache, not the tour's",
    storage: ["sumbuddy-" + v("a"), "tour-" + v("b")],
    name: "sumbuddy", version: v("c"),
    kept: ["sumbuddy-" + v("c"), "tour-" + v("b")],
  },
  {
    what: "the tour leaves the drill's cache alone",
    storage: ["sumbuddy-" + v("a"), "tour-" + v("b")],
    name: "tour", version: v("d"),
    kept: ["sumbuddy-" + v("a"), "tour-" + v("d")],
  },
  {
    what: "a program whose name starts with another's keeps its caches",
    storage: ["sumbuddy-" + v("a"), "sumbuddy-tour-" + v("b")],
    name: "sumbuddy", version: v("e"),
    kept: ["sumbuddy-" + v("e"), "sumbuddy-tour-" + v("b")],
  },
  {
    what: "caches of other sites on the origin stay",
    storage: ["sumbuddy-" + v("a"), "something-else"],
    name: "sumbuddy", version: v("f"),
    kept: ["sumbuddy-" + v("f"), "something-else"],
  },
];

for (const c of cases) {
  const storage = new Set(c.storage);
  storage.add(`${c.name}-${c.version}`);
  await worker(c.name, c.version, storage).activate();
  assert.deepEqual([...storage].sort(), [...c.kept].sort(), c.what);
  console.log(`ok   ${c.what}`);
}
