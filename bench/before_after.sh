#!/usr/bin/env bash
# The window benchmarks (idle, tour, sound) run in one go on another revision and on this
# tree's build, one after the other, so that their figures can be compared.
#
#   bench/before_after.sh [REV] [BUILD_DIR] [WORK_DIR]
#       REV        the revision measured first (default: main), taken with `git archive`
#                  into WORK_DIR/src (default WORK_DIR: /tmp/sumbuddy-before) with this
#                  tree's bench/ over it, so both run the same probes and scripts, and built
#                  there in the project's default configuration
#       BUILD_DIR  this tree's build (default: build), which must have the bench targets
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
rev=${1:-main}
after=$(cd "${2:-$top/build}" && pwd)
work=${3:-/tmp/sumbuddy-before}
targets=(idle_probe wake_cost sound_probe sumbuddy tour pictures button_pictures)

rm -rf "$work/src"
mkdir -p "$work/src"
git -C "$top" archive "$rev" | tar -x -C "$work/src"
rm -rf "$work/src/bench"
cp -r "$top/bench" "$work/src/bench"
cmake -S "$work/src" -B "$work/build" >/dev/null
cmake --build "$work/build" -j"${JOBS:-6}" --target "${targets[@]}" >/dev/null
cmake --build "$after" -j"${JOBS:-6}" --target "${targets[@]}" >/dev/null

for script in idle tour sound; do
  for side in before after; do
    build=$work/build
    [[ $side == after ]] && build=$after
    echo "== $script, $side ($([[ $side == before ]] && echo "$rev" || echo "this tree"))"
    "$here/$script/measure.sh" "$build" 2>&1 | grep -v '^CRITICAL' || echo "($script failed)"
  done
done
