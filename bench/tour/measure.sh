#!/usr/bin/env bash
# The toolkit tour in a real window under Xvfb: CPU while it waits (its icons animate, the
# sound queue is installed but quiet) and while its tune plays, 10 s each, as % of one core
# (utime + stime from /proc/PID/stat), the wake-ups a second of all its threads (voluntary
# context switches) over the same 10 s and of each thread by name (the program's own thread
# first), and its resident memory.
#
#   bench/tour/measure.sh [BUILD_DIR]     (default: build; needs the tour and pictures targets)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
tour=$build/examples/tour/tour
[[ -x $tour ]] || { echo "no $tour: cmake --build $build --target tour pictures" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
if [[ ${TOUR_INSIDE_XVFB:-} != 1 ]]; then
  exec env TOUR_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
cp "$build"/data/*.icn "$build"/data/*.btn "$work/"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakes() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
# thread_wakes PID: one line a thread, "TID NAME SWITCHES RUN_NS" (run time from schedstat).
thread_wakes() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" -v sched="$task/schedstat" '/^Name:/ { name = $2 }
      /^voluntary_ctxt_switches/ { n = $2 }
      END { getline run < sched; split(run, f, " "); print tid, name, n, f[1] }' \
      "$task/status" 2>/dev/null || true
  done
}
# by_thread BEFORE AFTER SECONDS: each thread's wake-ups a second and share of a core (from
# its run time), the program's own thread first.
by_thread() {
  awk -v s="$3" 'NR == FNR { before[$1] = $3; run[$1] = $4; next }
    { printf "%s%s %d/s %.2f %%", sep, ($1 == pid ? "program" : $2), ($3 - before[$1]) / s,
        ($4 - run[$1]) / 1e7 / s; sep = ", " }
    END { print "" }' pid="$pid" <(echo "$1") <(echo "$2")
}
hz=$(getconf CLK_TCK)
# cpu_over PID SECONDS: the share of one core the process used over that many seconds.
cpu_over() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$2"
  after=$(cpu_ticks "$1")
  awk -v a="$before" -v b="$after" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / s }'
}

cd "$work"
"$tour" 2>"$work/stderr" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "no tour window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove "$((X + 600))" "$((Y + 440))"
sleep 2
k0=$(wakes "$pid")
t0=$(thread_wakes "$pid")
idle=$(cpu_over "$pid" 10)
k1=$(wakes "$pid")
t1=$(thread_wakes "$pid")
rss=$(awk '/^VmRSS/ { print $2 / 1024 }' "/proc/$pid/status")
threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")

# The play button, then the pointer away and still while the tune plays (it loops).
xdotool mousemove "$((X + 26))" "$((Y + 284))" mousedown 1
sleep 0.1
xdotool mouseup 1 mousemove "$((X + 600))" "$((Y + 440))"
sleep 1
k2=$(wakes "$pid")
t2=$(thread_wakes "$pid")
playing=$(cpu_over "$pid" 10)
k3=$(wakes "$pid")
t3=$(thread_wakes "$pid")

printf '%-44s %8s  %5s wake-ups/s\n' "tour, waiting (icons animate, queue quiet)" "$idle %" \
  "$(( (k1 - k0) / 10 ))"
printf '%-44s %s\n' "  by thread: wake-ups, CPU" "$(by_thread "$t0" "$t1" 10)"
printf '%-44s %8s  %5s wake-ups/s\n' "tour, tune playing" "$playing %" "$(( (k3 - k2) / 10 ))"
printf '%-44s %s\n' "  by thread: wake-ups, CPU" "$(by_thread "$t2" "$t3" 10)"
printf '%-44s %8s\n' "resident memory" "$rss MB"
printf '%-44s %8s\n' "threads" "$threads"
