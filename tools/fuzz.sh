#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz with libFuzzer (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer), each for a given time, and prints executions and findings.
#
#   tools/fuzz.sh [-t SECONDS] [-j PARALLEL] [TARGET...]
#   tools/fuzz.sh -r                  the executions and findings of every run so far
#
# Default: every target, 60 s each, 4 at a time. The corpus in the tree seeds a working
# corpus in build-fuzz/corpus/ (the tree is left alone) that later runs go on from; a
# finding is written to build-fuzz/findings/TARGET/ and replayed once to show its report.
# Keep each finding, once mended, as tests/fuzz/regressions/TARGET/<what-it-was>. Each run
# adds a line to build-fuzz/runs.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
parallel=4
report_only=0
while getopts "t:j:rh" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    r) report_only=1 ;;
    *) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$PWD/build-fuzz  # absolute: targets that read files work in a folder of their own
runs_file=$build/runs.tsv

report() {
  printf '%-16s %6s %14s %10s %9s\n' target runs executions seconds findings
  awk -F'\t' '{ n[$2]++; e[$2] += $3; s[$2] += $4; f[$2] += $5 }
    END { for (t in n) printf "%-16s %6d %14d %10d %9d\n", t, n[t], e[t], s[t], f[t] }' \
    "$runs_file" | sort
}
if [[ $report_only -eq 1 ]]; then
  [[ -f $runs_file ]] || { echo "fuzz.sh: no runs yet" >&2; exit 1; }
  report
  exit 0
fi

mapfile -t all_targets < <(sed -n 's/^sumbuddy_fuzz_target(\([a-z_0-9]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
if [[ $# -gt 0 ]]; then targets=("$@"); else targets=("${all_targets[@]}"); fi
for t in "${targets[@]}"; do
  if ! printf '%s\n' "${all_targets[@]}" | grep -qx -- "$t"; then
    echo "fuzz.sh: no target $t (there are: ${all_targets[*]})" >&2
    exit 2
  fi
done

tools/install-deps.sh --fuzz
compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "fuzz.sh: needs clang (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_C_COMPILER="${compiler/++/}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUMBUDDY_FUZZ=ON -DSUMBUDDY_SDL=OFF \
  -DSUMBUDDY_BENCH=OFF >/dev/null
cmake --build "$build" -j"$parallel" --target "${targets[@]/#/fuzz_}" >/dev/null

# Longest input each target is given: room for its largest sensible file.
max_len() {
  case $1 in
    icon_file) echo 20000 ;;
    text_art) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local t=$1
  local corpus=$build/corpus/$t findings=$build/findings/$t log=$build/logs/$t.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  find "$findings" -type f | wc -l >"$build/logs/$t.findings-before"
  cp -n "$PWD/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
  # Standard error of the target itself is closed (readers say what is wrong with each
  # damaged input); libFuzzer keeps its own.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -close_fd_mask=2 -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$t")" \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || true
}

echo "fuzzing ${targets[*]} for $seconds s each, $parallel at a time"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '\nthis run:\n%-16s %14s %10s %8s %9s\n' target executions "exec/s" corpus findings
for t in "${targets[@]}"; do
  log=$build/logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  found=$(($(find "$build/findings/$t" -type f | wc -l) - $(cat "$build/logs/$t.findings-before")))
  printf '%-16s %14s %10s %8s %9s\n' "$t" "${runs:-?}" "${speed:-?}" "$corpus" "$found"
  [ "$found" -eq 0 ] || status=1
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$t" "${runs:-0}" "$seconds" "$found" >>"$runs_file"
done
echo
echo "all runs so far:"
report
for t in "${targets[@]}"; do
  for f in "$build"/findings/"$t"/*; do
    [ -f "$f" ] || continue
    echo
    echo "== $t: $f"
    "$build/tests/fuzz/fuzz_$t" "$f" 2>&1 | grep -v '^INFO:' | head -40 || true
  done
done
exit $status
