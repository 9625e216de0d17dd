#!/usr/bin/env bash
# A program in a real window under Xvfb, clicked with xdotool: the press and release come
# microseconds apart, and the click that focuses the window must count. The square in the
# middle of the picture turns from red to green when the program sees the press; the program
# then moves the pointer, and the real pointer must follow; a short move from there must show
# the cursor at its new place. Then the program is asked to quit and must end normally.
#   click_in_window.sh PROBE WORKDIR
# Exit 77 (skipped) when Xvfb, xdotool, xwd or ImageMagick are missing.
set -euo pipefail
inner=0
if [[ ${1:-} == --inside ]]; then inner=1; shift; fi
probe=$1
work=$2
for tool in xvfb-run Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
mkdir -p "$work"

inside() {
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  "$probe" 20 2>"$work/probe.log" &
  local pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Click probe$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  local sx=$((X + 250)) sy=$((Y + 200))  # on the square, away from the cursor
  pixel() { xwd -root -silent | convert xwd:- -format "%[pixel:p{$sx,$sy}]" info:; }

  # Each wait is for what it checks, with a deadline of a minute: generous enough for a
  # machine whose every core is busy.
  local end
  # Wait for the first picture: the square is red.
  local before=""
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    before=$(pixel)
    [[ $before == "srgb(170,0,0)" || $before == "rgb(170,0,0)" ]] && break
    sleep 0.1
  done
  echo "before: $before"
  xdotool mousemove $((X + 320)) $((Y + 240)) mousedown 1 mouseup 1
  local after=""
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    after=$(pixel)
    [[ $after != "$before" ]] && break
    sleep 0.05
  done
  echo "after: $after"
  # The program then moved the pointer (mouse function 4): the real pointer follows.
  local location=""
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    eval "$(xdotool getmouselocation --shell | sed 's/^/POINTER_/')"
    location="$((POINTER_X - X)),$((POINTER_Y - Y))"
    [[ $location == "600,40" ]] && break
    sleep 0.05
  done
  echo "pointer: $location"
  # A short move of the pointer from there: a change that small reaches the server with its
  # pixels in the request, and the server's own picture must show the cursor at its new
  # place (tip black, inside white).
  xdotool mousemove $((X + 610)) $((Y + 50))
  local tip="" inside_arrow=""
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    xwd -root -silent | convert xwd:- "$work/after_click.png"
    tip=$(convert "$work/after_click.png" -format "%[pixel:p{$((X + 610)),$((Y + 50))}]" info:)
    inside_arrow=$(convert "$work/after_click.png" -format "%[pixel:p{$((X + 612)),$((Y + 55))}]" info:)
    [[ $tip == *"(0,0,0)" && $inside_arrow == *"(255,255,255)" ]] && break
    sleep 0.05
  done
  echo "cursor: tip $tip, inside $inside_arrow"
  # Ended as a user ends it: SDL turns the signal into a quit, as it does the window's close
  # button, and the program exits normally.
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  cat "$work/probe.log"
  [[ $status == 0 ]] || { echo "FAIL: the program ended with status $status"; return 1; }
  [[ $before == *"(170,0,0)" ]] || { echo "FAIL: the first picture never showed"; return 1; }
  [[ $after == *"(0,170,0)" ]] || { echo "FAIL: the click was not seen"; return 1; }
  grep -q "press 1" "$work/probe.log" || { echo "FAIL: the program saw no press"; return 1; }
  [[ $location == "600,40" ]] || { echo "FAIL: the pointer was not moved to 600,40"; return 1; }
  [[ $tip == *"(0,0,0)" && $inside_arrow == *"(255,255,255)" ]] ||
    { echo "FAIL: the cursor is not drawn where the pointer went (610,50)"; return 1; }
  echo "ok"
}
if [[ $inner == 1 ]]; then
  inside
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$probe" "$work"
fi
