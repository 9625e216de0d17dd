#!/usr/bin/env bash
# The toolkit's sound queue in a real window under Xvfb, measured on sound_probe.
#
#   bench/sound/measure.sh [BUILD_DIR]   (default: build; needs the sound_probe target built)
#
# Prints, for the queue installed and empty, and for the queue playing a tune (sound rendered
# to SDL's disk audio driver writing to /dev/null, in real time):
#   - the program's CPU over 10 s as % of one core: /proc/PID/stat utime + stime, and the
#     finer run time of its threads from /proc/PID/task/*/schedstat; the thread count;
#   - BIOS ticks a second over 10 s (least-squares slope of the tick edges the program saw)
#     against 1193182 / 2386 / 27 = 18.5201 (the handler passes every 27th interrupt on);
#   - tones under load: 100 tones of 40 ms (sound, delay, nosound, delay 40), recorded with
#     the disk driver, with a busy loop on every core (nice 0) for the run, and without:
#     how many came out within 1 ms of 40 ms, the worst error, and the worst error of the
#     onset spacing against 80 ms (bench/sound/tone_lengths.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
probe=$build/bench/sound/sound_probe
[[ -x $probe ]] || { echo "no $probe: cmake --build $build --target sound_probe" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing" >&2; exit 1; }
if [[ ${SOUND_INSIDE_XVFB:-} != 1 ]]; then
  exec env SOUND_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
now_us() { echo $(( $(date +%s%N) / 1000 )); }
wait_for() {
  for _ in $(seq 1 4000); do grep -qE "$2" "$1" && return 0; sleep 0.005; done
  echo "timed out waiting for '$2' in $1" >&2; return 1
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Run time of every thread of the process (its own schedstat counts the main thread only).
run_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
hz=$(getconf CLK_TCK)

# measure MODE: prints "CPU_STAT CPU_SCHED THREADS TICKS_PER_S TICKS SECONDS"
measure() {
  local log=$work/$1.log
  "$probe" "$1" 14 2>"$log" &
  local pid=$!
  wait_for "$log" '^ready'
  sleep 2
  local c0 r0 w0 c1 r1 w1
  c0=$(cpu_ticks "$pid"); r0=$(run_ns "$pid"); w0=$(now_us)
  sleep 10
  c1=$(cpu_ticks "$pid"); r1=$(run_ns "$pid"); w1=$(now_us)
  local threads
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
  wait_for "$log" '^ticks '
  wait "$pid" 2>/dev/null || true
  awk -v c="$((c1 - c0))" -v hz="$hz" -v r="$((r1 - r0))" -v w="$((w1 - w0))" -v t="$threads" \
    '$1 == "ticks" { printf "%.2f %.3f %s %s %s %s\n", 100 * c / hz / (w / 1e6), 100 * r / 1e3 / w, t, $2, $3, $4; exit }' \
    "$log"
}

report() {
  read -r stat sched threads rate n secs <<<"$2"
  local off
  off=$(awk -v r="$rate" 'BEGIN { e = 1193182 / 2386 / 27; printf "%+.3f", 100 * (r - e) / e }')
  printf '%-18s CPU %5s %% of one core (utime+stime, 10 s), %6s %% (schedstat); %s threads\n' \
    "$1:" "$stat" "$sched" "$threads"
  printf '%-18s BIOS ticks %s a second (%s ticks in %s s) vs 18.5201 (%s %%)\n' "" "$rate" "$n" \
    "$secs" "$off"
}

idle=$(measure idle)
playing=$(measure playing)
report "installed, empty" "$idle"
report "playing a tune" "$playing"

# tones LABEL BUSY: the tones run, recorded, with BUSY busy loops beside it.
tones() {
  local raw=$work/$1.raw loops=()
  for _ in $(seq 1 "$2"); do
    (while :; do :; done) &
    loops+=($!)
  done
  SDL_DISKAUDIOFILE=$raw "$probe" tones 100 2>/dev/null || true
  ((${#loops[@]})) && kill "${loops[@]}" 2>/dev/null
  printf '%-18s %s\n' "$1:" "$("$here/tone_lengths.py" "$raw" 40)"
}
tones "tones, quiet" 0
tones "tones, all busy" "$(nproc)"
