#!/usr/bin/env bash
# How the real program ends when the world around it does not play along:
#   - SIGTERM, SIGINT and SIGHUP end it as closing the window does (status 0), whether it
#     waits on the main screen, in an open menu or on a card;
#   - its display dies under it (the X server killed): it ends soon, says so on standard
#     error, with a status that is not 0, and does not keep a core busy;
#   - there is no display at all: it says so and ends with a status that is not 0, while an
#     off-screen video driver chosen on purpose still runs it;
#   - the window is made enormous: the program keeps it to what the screen can show.
#
#   endings_test.sh PROGRAM PICTURE_DIR
#
# Every wait is for what it checks (the window, a screen drawn, the program gone), with a
# deadline generous enough for a machine whose every core is busy.
#
# Exits 77 (skipped) when Xvfb, xdotool, xwd or convert is missing.
set -euo pipefail

program=$(realpath "$1")
pictures=$2
for tool in xvfb-run Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "endings test skipped: no $tool"; exit 77; }
done
if [[ -z "${ENDINGS_TEST_INSIDE:-}" ]]; then
  export ENDINGS_TEST_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "endings test: $*" >&2
  for f in "$work"/*.err; do [[ -s $f ]] && { echo "-- $f" >&2; cat "$f" >&2; }; done
  exit 1
}
export SDL_AUDIODRIVER=dummy
cd "$pictures"

# The colour of pixel (x, y) of the program's picture as #RRGGBB, on the display now.
colour() {
  xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
    tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# Waits until pixel (x, y) has the colour; fails saying WHAT after a minute.
await() {
  local x=$1 y=$2 want=$3 what=$4 end=$((SECONDS + 60))
  until [[ "$(colour "$x" "$y")" == "$want" ]]; do
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended"
    ((SECONDS < end)) || fail "$what"
    sleep 0.1
  done
}

# Starts the program on the display $DISPLAY; sets pid and window. (A shell starts
# background jobs with SIGINT ignored, which a program keeps ignoring: not here.)
start() {
  local name=$1
  env --default-signal=INT,HUP,TERM "$program" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  pids+=("$pid")
  window=""
  local end=$((SECONDS + 60))
  until [[ -n $window ]]; do
    window=$(xdotool search --onlyvisible --name '^Sumbuddy' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$name: ended before its window came"
    ((SECONDS < end)) || fail "$name: no window"
    sleep 0.05
  done
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  await 356 217 "#FFFF55" "$name: the main screen not drawn"  # the divide launch icon
}
move() { xdotool mousemove "$((wx + $1))" "$((wy + $2))"; }
# Waits up to $2 seconds for the program to end; sets status (or fails).
ended_within() {
  local what=$1 seconds=$2
  local end=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: still running after $seconds s (CPU $(ps -o %cpu= -p "$pid")%)"
  fi
  status=0
  wait "$pid" || status=$?
}

# ---- Signals, in three of the program's loops -----------------------------------------
for case in "TERM idle" "INT menu" "HUP card"; do
  read -r signal where <<<"$case"
  start "sig$signal"
  case $where in
    menu) # File held open: its menu's white ground
      move 20 5; xdotool mousedown 1; await 90 70 "#FFFFFF" "File held: no menu" ;;
    card) # Add: a card (its yellow face) waits for its answer
      move 266 232; xdotool click 1; await 100 100 "#FFFF55" "Add: no card" ;;
  esac
  kill -"$signal" "$pid"
  ended_within "SIG$signal $where" 30
  [[ $where == menu ]] && xdotool mouseup 1
  [[ $status == 0 ]] || fail "SIG$signal $where: exit status $status, not 0"
done

# ---- The display dies under the program -------------------------------------------------
for try in 1 2 3; do
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  read -r -t 60 number <&"$fd" || fail "no private X server"
  exec {fd}>&-
  DISPLAY=:$number start "lost$try"
  kill -9 "$xvfb"
  ended_within "display lost (try $try)" 30
  [[ $status != 0 ]] || fail "display lost (try $try): exit status 0"
  grep -qi 'display' "$work/lost$try.err" || fail "display lost (try $try): nothing said"
done

# ---- No display at all ----------------------------------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" >"$work/none.out" \
  2>"$work/none.err" &
pid=$!
pids+=("$pid")
ended_within "no display" 30
[[ $status != 0 ]] || fail "no display: exit status 0"
grep -qi 'no display' "$work/none.err" || fail "no display: nothing said"
# An off-screen driver chosen on purpose runs the program, invisible, until it is ended.
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$program" >"$work/offscreen.out" \
  2>"$work/offscreen.err" &
pid=$!
pids+=("$pid")
sleep 1.5  # time to end by itself, which it must not
kill -0 "$pid" 2>/dev/null || fail "offscreen on purpose: ended by itself"
kill -TERM "$pid"
ended_within "offscreen on purpose" 30
[[ $status == 0 ]] || fail "offscreen on purpose: exit status $status"

# ---- Enormous windows -----------------------------------------------------------------
start huge
for size in 16000 32767; do
  xdotool windowsize "$window" "$size" "$size"
  # The program turns the size back once it sees it.
  end=$((SECONDS + 60))
  for ((;;)); do
    kill -0 "$pid" 2>/dev/null || fail "$size x $size: the program died"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ((WIDTH <= 1024 && HEIGHT <= 768)) && break
    ((SECONDS < end)) || fail "$size x $size: the window stays ${WIDTH}x${HEIGHT}"
    sleep 0.1
  done
done
kill -TERM "$pid"
ended_within "after the enormous window" 30
[[ $status == 0 ]] || fail "after the enormous window: exit status $status"

echo "endings test: signals, a lost display, no display and enormous windows all as expected"
