#!/usr/bin/env bash
# Builds the program and starts it in its window, in the folder that holds its pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DSUMBUDDY_TESTS=OFF -DSUMBUDDY_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target sumbuddy pictures
cd build-release/data
exec ../app/sumbuddy "$@"
