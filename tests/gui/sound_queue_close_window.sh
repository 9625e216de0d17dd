#!/usr/bin/env bash
# The window closed while a tune from the sound queue plays: the program must end normally
# with the system's timer rate and vector back, the speaker off and the handler stopped.
# The probe reports that from its last exit hook; the window is closed with Alt+F4, which
# the window host takes as the close button (Xvfb has no window manager).
#   sound_queue_close_window.sh PROBE WORKDIR
# Exit 77 (skipped) when Xvfb or xdotool are missing.
set -euo pipefail
inner=0
if [[ ${1:-} == --inside ]]; then inner=1; shift; fi
probe=$1
work=$2
for tool in xvfb-run Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
mkdir -p "$work"

inside() {
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  "$probe" 2>"$work/probe.log" &
  local pid=$!
  local window
  # Each wait is for what it checks, with a deadline of a minute: generous enough for a
  # machine whose every core is busy.
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Sound queue probe$' | head -n1)
  local end=$((SECONDS + 60))
  until grep -q '^playing' "$work/probe.log" || ((SECONDS >= end)); do sleep 0.05; done
  sleep 0.3  # into the tune
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+F4
  local status=0
  end=$((SECONDS + 60))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "FAIL: the program did not end when its window was closed"
    cat "$work/probe.log"
    return 1
  fi
  wait "$pid" || status=$?
  cat "$work/probe.log"
  [[ $status == 0 ]] || { echo "FAIL: the program ended with status $status"; return 1; }
  grep -q '^playing' "$work/probe.log" || { echo "FAIL: the tune never started"; return 1; }
  grep -q '^vector bios, count normal, speaker off, handler still$' "$work/probe.log" ||
    { echo "FAIL: the system's timer was not given back"; return 1; }
  echo "ok"
}
if [[ $inner == 1 ]]; then
  inside
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$probe" "$work"
fi
