#!/usr/bin/env bash
# Checks the formatting and lints the scripts (shellcheck, node --check), then builds
# everything and runs the whole test suite three times: as it ships (GCC, warnings are
# errors), with Clang under ThreadSanitizer (the timer thread and the audio threads beside
# the program), and with GCC under AddressSanitizer and UndefinedBehaviorSanitizer; makes
# the Debian packages and checks them (lintian, appstreamcli, the program started from its
# unpacked package); installs from a fresh copy of the tree and uninstalls again; then
# builds the browser version and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests

jobs=$(nproc)
started=$SECONDS
stage() { echo "== $* ($((SECONDS - started)) s in)"; }

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSUMBUDDY_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 -LE realtime
  # Tests that measure sound in real time run one at a time, on a quiet machine.
  ctest --test-dir "$dir" --output-on-failure --timeout 600 -L realtime
}

stage "formatting (.clang-format)"
sources=()
while IFS= read -r -d '' f; do sources+=("$f"); done < <(git ls-files -z -- '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "Some files are not formatted; run: clang-format -i <file>" >&2
  exit 1
fi

stage "lint (shellcheck, node --check)"
tools/lint.sh

stage "GCC"
run_suite build

stage "the Debian packages"
tests/debian/packages_test.sh

stage "the install from a fresh copy of the tree, as the README gives it"
tests/install/fresh_clone_test.sh

stage "Clang under ThreadSanitizer"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
CC=clang CXX=clang++ run_suite build-clang-tsan -DSUMBUDDY_TSAN=ON -DSUMBUDDY_BENCH=OFF
unset TSAN_OPTIONS

stage "GCC under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DSUMBUDDY_SANITIZE=ON -DSUMBUDDY_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
stage "the browser version in headless Chromium"
tools/web.sh test
stage "all passed"
