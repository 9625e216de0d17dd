#!/usr/bin/env bash
# Pictures of the drill in other languages, from the real window under Xvfb: the main screen
# with the File menu open, a division card with its feedback, and the times-table dialog.
#
#   tools/language_screenshots.sh BUILD_DIR OUT_DIR [LANGUAGE...]   (default: fr pl uk)
#
# Writes OUT_DIR/<language>-menu.png, -card.png and -dialog.png.
set -euo pipefail

build=$(realpath "$1")
out=$(realpath "$2")
shift 2
languages=("$@")
[[ ${#languages[@]} -gt 0 ]] || languages=(fr pl uk)

if [[ -z "${LANGUAGE_SHOTS_INSIDE:-}" ]]; then
  export LANGUAGE_SHOTS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$build" "$out" "${languages[@]}"
fi
mkdir -p "$out"

# The program's picture (640 x 480 at the window's place) into a file.
shot() {
  xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop "640x480+${wx}+${wy}" +repage "$1"
}
colour() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
move() { xdotool mousemove "$((wx + $1))" "$((wy + $2))"; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; }
# Waits until the pixel (x, y) of the picture has the colour, for up to 10 seconds.
wait_colour() {
  for _ in $(seq 100); do
    shot /tmp/language_shot_wait.png
    [[ "$(colour /tmp/language_shot_wait.png "$1" "$2")" == "$3" ]] && return 0
    sleep 0.1
  done
  echo "no $3 at $1,$2" >&2
  return 1
}

cd "$build/data"
for language in "${languages[@]}"; do
  SDL_AUDIODRIVER=dummy "$build/app/sumbuddy" --language "$language" &
  pid=$!
  # The window's place on the screen, from the tree of windows: 640x480+X+Y.
  place=""
  for _ in $(seq 300); do
    place=$(xwininfo -root -tree | grep -o '"Sumbuddy": .* 640x480+[0-9]*+[0-9]*' |
      grep -o '+[0-9]*+[0-9]*$' || true)
    [[ -n "$place" ]] && break
    sleep 0.1
  done
  [[ -n "$place" ]] || { echo "no window" >&2; exit 1; }
  wx=$(cut -d+ -f2 <<<"$place")
  wy=$(cut -d+ -f3 <<<"$place")
  wait_colour 356 217 "#FFFF55"

  # The File menu held open over its fourth row.
  move 20 5
  xdotool mousedown 1
  sleep 0.2
  move 40 63
  sleep 0.4
  shot "$out/$language-menu.png"
  xdotool mouseup 1
  wait_colour 100 100 "#FFFF55"
  # An answer (0, and 0 again for a two-digit one): its feedback.
  click 45 415
  sleep 0.1
  click 45 415
  for _ in $(seq 100); do
    shot "$out/$language-card.png"
    convert "$out/$language-card.png" -crop 165x28+405+403 -depth 8 -format %c histogram:info:- |
      grep -q -e '#AA0000' -e '#00AA00' && break
    sleep 0.05
  done
  # Back on the main screen after the turn's five cards: answer the rest with 0.
  for _ in $(seq 40); do
    [[ "$(colour /tmp/language_shot_wait.png 356 217)" == "#FFFF55" ]] && break
    click 45 415
    sleep 0.5
    shot /tmp/language_shot_wait.png
  done
  wait_colour 356 217 "#FFFF55"
  # Options, Table: the dialog.
  move 80 5
  xdotool mousedown 1
  sleep 0.2
  move 100 33
  sleep 0.2
  xdotool mouseup 1
  sleep 1
  shot "$out/$language-dialog.png"
  kill "$pid"
  wait "$pid" || true
done
