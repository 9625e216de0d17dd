#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
#   tools/install-deps.sh          what building and running the program needs
#   tools/install-deps.sh --tests  also what the tests need (GoogleTest, Xvfb, xdotool, Clang
#                                  with its sanitizer runtimes and clang-format, the package
#                                  checks' lintian and appstreamcli, shellcheck, and the browser
#                                  build's: Emscripten, Node.js, Chromium)
#   tools/install-deps.sh --web    what the browser build needs (tools/web.sh)
#   tools/install-deps.sh --fuzz   what tools/fuzz.sh needs (clang with libFuzzer)
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev libsqlite3-dev
          gettext)
# Node.js and npm count as there when their commands are (a Node.js from elsewhere brings
# its own npm, and Debian's npm package conflicts with it).
web=(emscripten chromium)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps
             imagemagick clang libclang-rt-dev clang-format desktop-file-utils
             dpkg-dev fakeroot lintian appstream shellcheck
             "${web[@]}")
elif [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
elif [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
