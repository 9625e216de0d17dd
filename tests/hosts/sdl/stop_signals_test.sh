#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end a program as closing its window does, in whichever of its
# loops it waits: polling the mouse driver, in a long pause, waiting for the retrace, or for
# a key. The probe (ending_probe) has taken the timer over and sounds a tone; when it ends,
# its clean-up finds the speaker already silent and puts the vector and the rate back, and
# the exit status is 0.
#   stop_signals_test.sh PROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
pid=""
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "stop signals: $*" >&2; exit 1; }

# An off-screen video driver, chosen on purpose; a shell's background job would start with
# SIGINT ignored, which a program keeps: the three are set back to their defaults.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for how in poll pause retrace keys; do
  for signal in TERM INT HUP; do
    what="SIG$signal while it waits ($how)"
    rm -f "$work/report" "$work/err"
    env --default-signal=INT,HUP,TERM "$probe" "$how" "$work/report" 2>"$work/err" &
    pid=$!
    for _ in $(seq 100); do
      grep -q ready "$work/err" 2>/dev/null && break
      sleep 0.05
    done
    grep -q ready "$work/err" || fail "$what: the probe did not start: $(cat "$work/err")"
    kill -"$signal" "$pid"
    for _ in $(seq 60); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then fail "$what: still running after 3 s"; fi
    status=0
    wait "$pid" || status=$?
    pid=""
    [[ $status == 0 ]] || fail "$what: exit status $status"
    [[ -f $work/report ]] || fail "$what: the program's clean-up did not run"
    grep -qx 'speaker silent 1, vector back 1, handler ran 1' "$work/report" ||
      fail "$what: $(cat "$work/report")"
  done
done
echo "stop signals: every signal in every loop ended the probe cleanly"
