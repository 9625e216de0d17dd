#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
#   tools/install-deps.sh          what building and running the program needs
#   tools/install-deps.sh --tests  also what the tests need (GoogleTest, Xvfb, xdotool, Clang
#                                  with its sanitizer runtimes and clang-format, ...)
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps
             imagemagick clang libclang-rt-dev clang-format)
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
