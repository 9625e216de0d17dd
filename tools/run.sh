#!/usr/bin/env bash
# Builds the program and starts it in its window, in the folder that holds its pictures.
#   tools/run.sh           the drill
#   tools/run.sh --tour    the toolkit tour: every widget on one screen
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DSUMBUDDY_TESTS=OFF -DSUMBUDDY_BENCH=OFF >/dev/null
program=app/sumbuddy
if [[ "${1:-}" == "--tour" ]]; then
  program=examples/tour/tour
  shift
fi
cmake --build build-release -j"$(nproc)" --target "$(basename "$program")" pictures button_pictures
cd build-release/data
exec "../$program" "$@"
