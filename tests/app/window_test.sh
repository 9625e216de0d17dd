#!/usr/bin/env bash
# The real program in a real window under Xvfb, driven with xdotool as a user would: File,
# Add; answer the cards by clicking digit keys; check the feedback by screenshot; File,
# Exit. The desktop is 1024 x 768, so the picture is shown at scale 1.
#
#   window_test.sh PROGRAM PICTURE_DIR
#
# Exits 77 (skipped) when xvfb-run, xdotool, xwd or convert is missing.
set -euo pipefail

program=$(realpath "$1")
pictures=$2
for tool in xvfb-run xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "window test skipped: no $tool"; exit 77; }
done

if [[ -z "${WINDOW_TEST_INSIDE:-}" ]]; then
  export WINDOW_TEST_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT

fail() { echo "window test: $*" >&2; sed 's/^/program: /' "$work/stderr" >&2 2>/dev/null || true; [[ -f "$work/shot.png" ]] && cp "$work/shot.png" "${TMPDIR:-/tmp}/window_test_failure.png" && echo "last screen: ${TMPDIR:-/tmp}/window_test_failure.png" >&2; exit 1; }

shot() { xwd -root -silent -display "$DISPLAY" | convert xwd:- "$work/shot.png"; }
# The colour of a pixel of the program's picture as #RRGGBB.
colour() {
  convert "$work/shot.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
    tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# The colours in a rectangle of the picture (x y w h), one #RRGGBB a line.
colours() {
  convert "$work/shot.png" -crop "${3}x${4}+$((wx + $1))+$((wy + $2))" -depth 8 \
    -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}'
}
move() { xdotool mousemove "$((wx + $1))" "$((wy + $2))"; }
# Waits until CHECK (a command and its arguments) holds, with a fresh screenshot before each
# try; fails saying WHAT once LIMIT seconds have passed. Every wait is for what it checks,
# with a deadline generous enough for a machine whose every core is busy.
wait_until() {
  local what=$1 limit=$2 end
  shift 2
  end=$((SECONDS + limit))
  until shot && "$@"; do
    ((SECONDS < end)) || fail "$what"
    sleep 0.1
  done
}
# What the screenshot shows: the main screen (the yellow ground of the divide launch icon and
# the white title bar), a card (its yellow face), the feedback panel, and its message.
main_screen() { [[ "$(colour 356 217)" == "#FFFF55" && "$(colour 200 5)" == "#FFFFFF" ]]; }
card() { [[ "$(colour 100 100)" == "#FFFF55" ]]; }
panel() { [[ "$(colour 400 400)" == "#555555" ]]; }
message() { colours 403 403 170 30 | grep -q -e '#00AA00' -e '#AA0000'; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; }

cd "$pictures"
SDL_AUDIODRIVER=dummy "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!

# A loaded machine (a parallel test run on two cores) may take a while to map the window.
window=""
end=$((SECONDS + 60))
while [[ -z "$window" ]]; do
  window=$(xdotool search --onlyvisible --name '^Sumbuddy' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  ((SECONDS < end)) || fail "no window named Sumbuddy"
  sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y
[[ "$WIDTH" == 640 && "$HEIGHT" == 480 ]] || fail "window is ${WIDTH}x${HEIGHT}, expected 640x480"

wait_until "main screen not drawn" 60 main_screen

# File, drag to Add, release.
move 20 5
xdotool mousedown 1
sleep 0.2
move 40 18
sleep 0.2
xdotool mouseup 1

wait_until "no card after File, Add" 60 card

# Answer by clicking the 1 key until the feedback panel shows; check its message, then
# go on until the drill is over and the main screen is back. The panel is drawn before its
# message: a screenshot between the two waits for the message while the panel stays.
feedback_seen=0
end=$((SECONDS + 180))
while :; do
  click 81 416
  sleep 0.3  # the pace of the child's clicks
  shot
  if panel; then
    until message; do
      shot
      { panel && ((SECONDS < end)); } || fail "feedback panel without its message"
    done
    feedback_seen=$((feedback_seen + 1))
  fi
  main_screen && break
  ((SECONDS < end)) || fail "the drill did not end"
done
((feedback_seen > 0)) || fail "no feedback panel seen"

# File, Exit: the program ends by itself, printing nothing.
move 20 5
xdotool mousedown 1
sleep 0.2
move 40 93
sleep 0.2
xdotool mouseup 1
end=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < end)) || fail "still running after File, Exit"
  sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "exit status $status"
[[ ! -s "$work/stdout" ]] || fail "printed: $(cat "$work/stdout")"
echo "window test: feedback seen $feedback_seen times; ended with status 0"
