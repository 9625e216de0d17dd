#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once as it ships (warnings are
# errors), once more under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the
# browser version and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSUMBUDDY_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 -LE realtime
  # Tests that measure sound in real time run one at a time, on a quiet machine.
  ctest --test-dir "$dir" --output-on-failure --timeout 600 -L realtime
}

run_suite build
echo "== once more under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DSUMBUDDY_SANITIZE=ON -DSUMBUDDY_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
echo "== the browser version in headless Chromium"
tools/web.sh test
