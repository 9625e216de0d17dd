#!/usr/bin/env bash
# The tour in a real window under Xvfb, driven with xdotool as a user would: it opens; a
# swatch and a picture button take clicks that come all at once (xdotool click); closing the
# window (Alt+F4) asks with the OK box, and Esc keeps the tour running; Tour,
# Quit asks the same, Enter answers it, and the program ends with status 0.
#
#   window_test.sh PROGRAM PICTURE_DIR
#
# Exits 77 (skipped) when xvfb-run, xdotool, xwd or convert is missing.
set -euo pipefail

program=$(realpath "$1")
pictures=$2
for tool in xvfb-run xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "tour window test skipped: no $tool"; exit 77; }
done

if [[ -z "${WINDOW_TEST_INSIDE:-}" ]]; then
  export WINDOW_TEST_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT

fail() {
  echo "tour window test: $*" >&2
  if [[ -f "$work/shot.png" ]]; then
    cp "$work/shot.png" "${TMPDIR:-/tmp}/tour_window_test_failure.png"
    echo "last screen: ${TMPDIR:-/tmp}/tour_window_test_failure.png" >&2
  fi
  exit 1
}
shot() { xwd -root -silent -display "$DISPLAY" | convert xwd:- "$work/shot.png"; }
# The colour of a pixel of the program's picture as #RRGGBB.
colour() {
  convert "$work/shot.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
    tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
move() { xdotool mousemove "$((wx + $1))" "$((wy + $2))"; }
# Waits until the pixel (x, y) has the colour; fails with the message after a minute, a
# deadline generous enough for a machine whose every core is busy.
await() {
  local end=$((SECONDS + 60))
  until shot && [[ "$(colour "$1" "$2")" == "$3" ]]; do
    ((SECONDS < end)) || fail "$4"
    sleep 0.1
  done
}

# Started from another folder, as a person might, with its pictures in the current one.
cp -r "$pictures"/. "$work/"
cd "$work"
SDL_AUDIODRIVER=dummy "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!

window=""
end=$((SECONDS + 60))
until [[ -n "$window" ]]; do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    fail "the tour ended (status $status) before its window appeared; stderr: $(cat "$work/stderr")"
  fi
  ((SECONDS < end)) || fail "no window"
  sleep 0.1
done
# The window carries the tour's own name.
title=$(xdotool getwindowname "$window")
[[ $title == "Toolkit tour" ]] || fail "window titled \"$title\", not \"Toolkit tour\""
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y

# The tour's screen: the white title bar and the blue title bar of the notes window.
await 200 5 "#FFFFFF" "no title bar"
await 400 50 "#0000AA" "no notes window"

# Clicks that come all at once, as xdotool gives them (the release a moment after the
# press), are taken: the yellow swatch recolours the notes window's body, and the save
# picture button parks the screen under the window in NOTES.w.
move 80 60
xdotool click 1
await 610 100 "#FFFF55" "the yellow swatch did not take xdotool click"
move 176 284
xdotool click 1
for _ in $(seq 50); do
  [[ -f NOTES.w ]] && break
  sleep 0.1
done
[[ -f NOTES.w ]] || fail "the save button did not take xdotool click"

# Alt+F4 closes the window, where no window manager does it, as the close button would:
# the tour asks first, and Esc answers "no".
xdotool key alt+F4
await 250 230 "#FFFFFF" "no OK box after Alt+F4 (the tour ended: $(kill -0 "$pid" 2>/dev/null && echo no || echo yes))"
xdotool key Escape
await 250 230 "#AAAAAA" "the OK box stayed after Esc"
kill -0 "$pid" 2>/dev/null || fail "the tour ended although Esc answered the OK box"

# Tour, drag to Quit, release: the OK box comes up (the white top edge of its OK button).
move 20 5
xdotool mousedown 1
sleep 0.2
move 40 48
sleep 0.2
xdotool mouseup 1
await 250 230 "#FFFFFF" "no OK box after Tour, Quit"

# Enter answers OK: the tour ends by itself.
xdotool key Return
end=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < end)) || fail "still running after Enter in the OK box"
  sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "exit status $status; stderr: $(cat "$work/stderr")"
echo "tour window test: OK box answered with Enter; ended with status 0"
