#!/usr/bin/env bash
# The window host at rest and at a click, measured on idle_probe in a real window under Xvfb.
#
#   bench/idle/measure.sh [BUILD_DIR]     (default: build; needs the idle_probe target built)
#
# Prints:
#   - CPU used while the program polls the mouse in its loop: 10 s of /proc/PID/stat utime +
#     stime (and the finer /proc/PID/schedstat run time), as % of one core;
#   - the same while the pointer moves over the picture 100 times a second for 10 s (one
#     xdotool process moving it in a circle), for the probe and for the real program on its
#     main screen (the program's idle figure beside it), and for the probe as fast as
#     xdotool goes (4 ms apart) for 10 s, with its wake-ups a second;
#   - resident memory (VmRSS) and thread count while it waits;
#   - the time from exec to the first complete frame: the probe prints the wall-clock time at
#     which its picture is drawn and the host's present observer prints each presentation;
#     the first presentation after the drawing, minus the time taken just before exec;
#   - click to presented change, median of 20 clicks: from just before `xdotool mousemove X Y
#     mousedown 1 mouseup 1` (includes starting xdotool) and from the moment the program saw
#     the press, to the presentation that shows the square's new colour;
#   - the rate at which a 500 Hz timer handler (vector 8, PIT divisor 2386) was called over
#     10 s, against 1193182 / 2386 = 500.08 a second;
#   - wake-ups a second of the real program on its main screen, idle and with the pointer
#     moving: the voluntary context switches of all its threads (each is one sleep);
#   - what one bare wake-up costs this machine (a thread that only sleeps 16 ms at a time),
#     which every wake of a program pays on top of its own work;
#   - highlight latency in an open menu (idle_probe menu): with the button held, the pointer
#     moved onto the first row 30 times; from just before `xdotool mousemove` and from the
#     moment the program saw the pointer on the row, to the first presentation showing the
#     highlight: median and 95th percentile.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
probe=$build/bench/idle/idle_probe
[[ -x $probe ]] || { echo "no $probe: cmake --build $build --target idle_probe" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
if [[ ${IDLE_INSIDE_XVFB:-} != 1 ]]; then
  exec env IDLE_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
now_us() { echo $(( $(date +%s%N) / 1000 )); }
# wait_for FILE REGEX: waits up to 10 s for a line matching REGEX.
wait_for() {
  for _ in $(seq 1 2000); do grep -qE "$2" "$1" && return 0; sleep 0.005; done
  echo "timed out waiting for '$2' in $1" >&2; return 1
}
# The first "present T" at or after time $2 in log $1.
present_after() { awk -v t="$2" '$1 == "present" && $2 >= t { print $2; exit }' "$1"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
run_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
# Sleeps so far of every thread of the process.
wakes() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
p95() { sort -n | awk '{ v[NR] = $1 } END { i = int(NR * 0.95 + 0.999); if (i < 1) i = 1; print v[i] }'; }
# cpu_over PID SECONDS [COMMAND...]: % of one core PID used (utime+stime, then schedstat)
# over SECONDS, or while COMMAND runs when one is given.
cpu_over() {
  local p=$1 secs=$2; shift 2
  local c0 r0 w0 c1 r1 w1
  c0=$(cpu_ticks "$p"); r0=$(run_ns "$p"); w0=$(now_us)
  if (($#)); then "$@"; else sleep "$secs"; fi
  c1=$(cpu_ticks "$p"); r1=$(run_ns "$p"); w1=$(now_us)
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v r="$((r1 - r0))" -v w="$((w1 - w0))" \
    'BEGIN { printf "%.2f %.3f %.1f", 100 * c / hz / (w / 1e6), 100 * r / 1e3 / w, w / 1e6 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# burst_args CX CY [N [GAP]]: xdotool arguments for N moves (default 1000) in a circle of
# radius 60 around (CX, CY), GAP seconds apart (default 0.01), one a line (made before the
# measurement starts).
burst_args() {
  awk -v cx="$1" -v cy="$2" -v n="${3:-1000}" -v gap="${4:-0.01}" 'BEGIN { for (i = 0; i < n; ++i)
    printf "mousemove\n%d\n%d\nsleep\n%s\n", cx + 60 * cos(i / 8), cy + 60 * sin(i / 8), gap }'
}

# ---- Idle, memory, first frame, clicks ----
log=$work/idle.log
t_exec=$(now_us)
"$probe" idle 120 2>"$log" &
pid=$!
wait_for "$log" '^ready '
ready=$(awk '$1 == "ready" { print $2; exit }' "$log")
wait_for "$log" '^present '
sleep 0.2
first=$(present_after "$log" "$ready")
first_frame_ms=$(awk -v a="$first" -v b="$t_exec" 'BEGIN { printf "%.1f", (a - b) / 1000 }')

window=$(xdotool search --sync --onlyvisible --name '^Idle probe$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# Put the pointer on the picture once, then leave it still while the program idles.
xdotool mousemove $((X + 320)) $((Y + 240))
sleep 2

hz=$(getconf CLK_TCK)
c0=$(cpu_ticks "$pid"); r0=$(run_ns "$pid"); w0=$(now_us)
sleep 10
c1=$(cpu_ticks "$pid"); r1=$(run_ns "$pid"); w1=$(now_us)
cpu_stat=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v w="$((w1 - w0))" \
  'BEGIN { printf "%.2f", 100 * c / hz / (w / 1e6) }')
cpu_sched=$(awk -v r="$((r1 - r0))" -v w="$((w1 - w0))" 'BEGIN { printf "%.3f", 100 * r / 1e3 / w }')
mapfile -t burst < <(burst_args $((X + 320)) $((Y + 240)))
read -r motion_stat motion_sched motion_secs <<<"$(cpu_over "$pid" 0 xdotool "${burst[@]}")"
motion_rate=$(awk -v s="$motion_secs" 'BEGIN { printf "%.0f", 1000 / s }')
# A mouse that reports faster (gaming mice report 500 to 1000 times a second): xdotool's
# own pace limits this to a few hundred moves a second.
mapfile -t burst < <(burst_args $((X + 320)) $((Y + 240)) 2500 0.004)
w0=$(wakes "$pid")
read -r fast_stat fast_sched fast_secs <<<"$(cpu_over "$pid" 0 xdotool "${burst[@]}")"
w1=$(wakes "$pid")
fast_rate=$(awk -v s="$fast_secs" 'BEGIN { printf "%.0f", 2500 / s }')
fast_wakes=$(awk -v k="$((w1 - w0))" -v s="$fast_secs" 'BEGIN { printf "%.1f", k / s }')
sleep 1
rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")

: >"$work/e2e"; : >"$work/inproc"
for i in $(seq 1 20); do
  t_click=$(now_us)
  xdotool mousemove $((X + 320)) $((Y + 240)) mousedown 1 mouseup 1
  wait_for "$log" "^press [0-9]+ $i\$"
  pressed=$(awk -v n="$i" '$1 == "press" && $3 == n { print $2; exit }' "$log")
  for _ in $(seq 1 200); do
    shown=$(present_after "$log" "$pressed")
    [[ -n $shown ]] && break
    sleep 0.005
  done
  echo $((shown - t_click)) >>"$work/e2e"
  echo $((shown - pressed)) >>"$work/inproc"
  sleep 0.3
done
kill "$pid"; wait "$pid" 2>/dev/null || true
e2e_ms=$(median <"$work/e2e" | awk '{ printf "%.1f", $1 / 1000 }')
e2e_max=$(sort -n "$work/e2e" | tail -n1 | awk '{ printf "%.1f", $1 / 1000 }')
inproc_ms=$(median <"$work/inproc" | awk '{ printf "%.1f", $1 / 1000 }')

# ---- The 500 Hz timer handler ----
tlog=$work/timer.log
"$probe" timer 14 2>"$tlog" &
tpid=$!
wait_for "$tlog" '^ready '
sleep 3
c0=$(cpu_ticks "$tpid"); w0=$(now_us)
sleep 5
c1=$(cpu_ticks "$tpid"); w1=$(now_us)
timer_cpu=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v w="$((w1 - w0))" \
  'BEGIN { printf "%.2f", 100 * c / hz / (w / 1e6) }')
wait_for "$tlog" '^handler '
rate=$(awk '$1 == "handler" { print $2; exit }' "$tlog")
wait "$tpid" 2>/dev/null || true
off=$(awk -v r="$rate" 'BEGIN { e = 1193182 / 2386; printf "%+.3f", 100 * (r - e) / e }')

# ---- The real program on its main screen: idle, then the pointer moving ----
program=$build/app/sumbuddy
if [[ -x $program && -d $build/data ]]; then
  (cd "$build/data" && exec "$program") 2>/dev/null &
  ppid=$!
  pwindow=$(xdotool search --sync --onlyvisible --name '^Sumbuddy$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$pwindow")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 8  # the main screen has waited a while
  k0=$(wakes "$ppid")
  read -r prog_idle prog_idle_sched prog_idle_secs <<<"$(cpu_over "$ppid" 10)"
  k1=$(wakes "$ppid")
  mapfile -t burst < <(burst_args $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))
  read -r prog_motion prog_motion_sched prog_secs <<<"$(cpu_over "$ppid" 0 xdotool "${burst[@]}")"
  k2=$(wakes "$ppid")
  idle_wakes=$(awk -v k="$((k1 - k0))" -v s="$prog_idle_secs" 'BEGIN { printf "%.1f", k / s }')
  motion_wakes=$(awk -v k="$((k2 - k1))" -v s="$prog_secs" 'BEGIN { printf "%.1f", k / s }')
  prog_rate=$(awk -v s="$prog_secs" 'BEGIN { printf "%.0f", 1000 / s }')
  kill "$ppid"; wait "$ppid" 2>/dev/null || true
fi

# ---- Highlight latency in an open menu ----
mlog=$work/menu.log
"$probe" menu 60 2>"$mlog" &
mpid=$!
wait_for "$mlog" '^ready '
mwindow=$(xdotool search --sync --onlyvisible --name '^Idle probe$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$mwindow")"
# The window's picture may be scaled: the row's middle and a place below the list.
row_x=$((X + (150 * WIDTH) / 640)); row_y=$((Y + (107 * HEIGHT) / 480))
off_y=$((Y + (200 * HEIGHT) / 480))
xdotool mousemove "$row_x" "$off_y" mousedown 1
sleep 1
: >"$work/hl_e2e"; : >"$work/hl_inproc"
for i in $(seq 1 30); do
  t_move=$(now_us)
  xdotool mousemove "$row_x" "$row_y"
  for _ in $(seq 1 200); do
    shown=$(awk -v t="$t_move" '$1 == "present" && $2 >= t && $3 == 1 { print $2; exit }' "$mlog")
    [[ -n $shown ]] && break
    sleep 0.005
  done
  seen=$(awk -v t="$t_move" '$1 == "row" && $2 >= t && $3 == 1 { print $2; exit }' "$mlog")
  if [[ -n $shown ]]; then
    echo $((shown - t_move)) >>"$work/hl_e2e"
    [[ -n $seen ]] && echo $((shown - seen)) >>"$work/hl_inproc"
  fi
  sleep 0.2
  xdotool mousemove "$row_x" "$off_y"
  sleep 0.3
done
xdotool mouseup 1
kill "$mpid" 2>/dev/null || true; wait "$mpid" 2>/dev/null || true
hl_n=$(wc -l <"$work/hl_e2e")
hl_med=$(median <"$work/hl_e2e" | awk '{ printf "%.1f", $1 / 1000 }')
hl_p95=$(p95 <"$work/hl_e2e" | awk '{ printf "%.1f", $1 / 1000 }')
hl_in_med=$(median <"$work/hl_inproc" | awk '{ printf "%.1f", $1 / 1000 }')
hl_in_p95=$(p95 <"$work/hl_inproc" | awk '{ printf "%.1f", $1 / 1000 }')

wake_cost_us=n/a
[[ -x $build/bench/idle/wake_cost ]] && wake_cost_us=$("$build/bench/idle/wake_cost" 16000 250)
echo "idle CPU while polling:      $cpu_stat % of one core (utime+stime, 10 s); $cpu_sched % (schedstat)"
echo "CPU, pointer moving:         $motion_stat % of one core; $motion_sched % (schedstat); $motion_rate moves/s for $motion_secs s"
echo "CPU, pointer moving faster:  $fast_stat % of one core; $fast_sched % (schedstat); $fast_rate moves/s for $fast_secs s, $fast_wakes wake-ups/s"
if [[ -n ${prog_idle:-} ]]; then
  echo "program, main screen:        idle $prog_idle % ($prog_idle_sched % schedstat); pointer moving $prog_motion % ($prog_motion_sched % schedstat) at $prog_rate moves/s"
  echo "program, wake-ups a second:   idle $idle_wakes; pointer moving $motion_wakes"
fi
echo "resident memory:             $rss MB (VmRSS), $threads threads"
echo "first complete frame:        $first_frame_ms ms after exec"
echo "click to presented change:   median $e2e_ms ms from xdotool (max $e2e_max ms), $inproc_ms ms from the press seen (20 clicks)"
echo "500 Hz handler:              $rate calls/s vs 500.08 ($off %); CPU with it running $timer_cpu %"
echo "menu highlight latency:      from xdotool median $hl_med ms, p95 $hl_p95 ms; from the move seen median $hl_in_med ms, p95 $hl_in_p95 ms ($hl_n of 30 shown)"
echo "a bare wake-up:              $wake_cost_us us of CPU (a thread that only sleeps 16 ms at a time, 250 wakes)"
