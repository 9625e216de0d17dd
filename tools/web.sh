#!/usr/bin/env bash
# Sumbuddy in the browser.
#   tools/web.sh build          builds the site folder: build-web/site
#   tools/web.sh build tour     builds the toolkit tour's site folder: build-web/tour/site
#   tools/web.sh serve [PORT]   builds, then serves it at http://127.0.0.1:PORT/sumbuddy/ (8640)
#   tools/web.sh serve tour [PORT]   the tour's, at http://127.0.0.1:PORT/tour/
#   tools/web.sh test           builds, then plays it in headless Chromium (tests/web), on a
#                               desktop and on a phone, a tablet and a laptop, with a child's
#                               record too, in English and in other languages; builds
#                               examples/hello for the browser on the installed browser toolkit
#   tools/web.sh figures [REV]  builds, then prints start-up, idle CPU, latency and size figures;
#                               with REV (a branch or commit), REV's site is built too (in
#                               /tmp/web-before) and measured first, in the same run
#   tools/web.sh sizes [REV]    builds, then prints the picture's size and a digit key's width
#                               on a phone, a tablet and a laptop; with REV, REV's too (its
#                               site built in build-web/before), before this build's
#   tools/web.sh screenshots    builds, then takes docs/web-*.png: a phone and a tablet upright
#                               and on its side, a laptop, a desktop
#   tools/web.sh screenshots tour   builds the tour, then takes docs/web-tour.png
# The site is a plain folder of static files: copy it to any web server, any sub-path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

need() {
  command -v "$1" >/dev/null || { echo "tools/web.sh: $1 is missing ($2)" >&2; exit 1; }
}

# build [PROGRAM]: the drill's site (build-web/site), or the tour's (build-web/tour/site).
build() {
  local target site
  case "${1:-sumbuddy}" in
    sumbuddy) target=sumbuddy; site=$out/site ;;
    tour) target=tour; site=$out/tour/site ;;
    *) echo "tools/web.sh: no program $1 (sumbuddy or tour)" >&2; exit 2 ;;
  esac
  tools/install-deps.sh --web
  need emcc "Debian package emscripten"
  local jobs
  jobs=$(nproc)
  # The pictures are packed by the native picture tool, which the browser build finds on the
  # PATH (tests, benchmarks and the window host are off by themselves there).
  cmake -S . -B "$out/native" -DSUMBUDDY_TESTS=OFF -DSUMBUDDY_BENCH=OFF -DSUMBUDDY_SDL=OFF >/dev/null
  cmake --build "$out/native" --target icn_tool -j"$jobs" >/dev/null
  PATH=$out/native/tools:$PATH emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release \
    -DSUMBUDDY_WERROR=ON -DSUMBUDDY_WEB_SITE="$out/site" -DSUMBUDDY_TOUR_WEB_SITE="$out/tour/site" \
    >/dev/null
  cmake --build "$out/wasm" --target "$target" -j"$jobs"
  echo "The site is in ${site#"$root"/}"
}

# examples/hello in the browser, built outside the tree as docs/toolkit.md says: the browser
# toolkit installed into a prefix, the program configured with CMAKE_FIND_ROOT_PATH alone.
hello_site() {
  local jobs prefix=$out/prefix build=$out/hello
  jobs=$(nproc)
  cmake --build "$out/wasm" -j"$jobs" >/dev/null
  rm -rf "$prefix" "$build"
  cmake --install "$out/wasm" --prefix "$prefix" --component Development >/dev/null
  emcmake cmake -S examples/hello -B "$build" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
  cmake --build "$build" -j"$jobs" >/dev/null
  local site=$build/hello/site file
  for file in index.html hello.js hello.wasm sw.js; do
    [[ -s $site/$file ]] || { echo "tools/web.sh: hello's site has no $file" >&2; exit 1; }
  done
  if ! grep -q '<title>Hello</title>' "$site/index.html" ||
     ! grep -q '<meta name="program" content="hello">' "$site/index.html"; then
    echo "tools/web.sh: hello's page does not name hello" >&2
    exit 1
  fi
  echo "hello's site is in ${site#"$root"/}"
}

node_modules() {
  need node "Debian package nodejs"
  need npm "Debian package npm"
  # playwright-core drives Debian's chromium; it never downloads a browser.
  if [[ ! -d tests/web/node_modules/playwright-core ]] ||
     [[ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
}

case "${1:-}" in
  build) build "${2:-}" ;;
  serve)
    need node "Debian package nodejs"
    if [[ ${2:-} == tour ]]; then
      build tour
      exec node tools/web_server.mjs "$out/tour/site" "${3:-8640}" tour
    fi
    build
    exec node tools/web_server.mjs "$out/site" "${2:-8640}" sumbuddy
    ;;
  test)
    build
    hello_site
    node_modules
    need chromium "Debian package chromium"
    status=0
    node tests/web/hello_page_test.mjs "$out/hello/hello/site" || status=1
    node tests/web/browser_test.mjs "$out/site" || status=1
    node tests/web/phone_test.mjs "$out/site" || status=1
    # A child's record in the page: IndexedDB and the Progress view.
    node tests/web/progress_test.mjs "$out/site" || status=1
    node tests/web/language_test.mjs "$out/site" || status=1
    exit "$status"
    ;;
  figures)
    build
    node_modules
    need chromium "Debian package chromium"
    sites=()
    if [[ -n "${2:-}" ]]; then
      before=/tmp/web-before
      rm -rf "$before"
      mkdir -p "$before"
      git archive "$2" | tar -x -C "$before"
      "$before/tools/web.sh" build >/dev/null
      sites+=("$before/build-web/site")
    fi
    exec node bench/web/figures.mjs "${sites[@]}" "$out/site"
    ;;
  sizes)
    build
    node_modules
    need chromium "Debian package chromium"
    sites=()
    if [[ -n "${2:-}" ]]; then
      before=$out/before
      rm -rf "$before"
      mkdir -p "$before"
      git archive "$2" | tar -x -C "$before"
      "$before/tools/web.sh" build >/dev/null
      sites+=("$before/build-web/site")
    fi
    exec node bench/web/picture_sizes.mjs "${sites[@]}" "$out/site"
    ;;
  screenshots)
    if [[ ${2:-} == tour ]]; then
      build tour
      node_modules
      need chromium "Debian package chromium"
      exec node tools/web_tour_screenshot.mjs "$out/tour/site" docs/web-tour.png
    fi
    build
    node_modules
    need chromium "Debian package chromium"
    exec node tools/web_screenshots.mjs "$out/site" docs
    ;;
  *)
    sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
