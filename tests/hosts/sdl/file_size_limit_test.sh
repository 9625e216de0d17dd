#!/usr/bin/env bash
# A program on the window host under a file-size limit smaller than its picture (ulimit -f 1):
# F12 does not end it (SIGXFSZ ignored); it says on standard error that the picture could not
# be saved, and why, and leaves nothing in the pictures folder, neither the picture cut short
# nor its temporary file. It keeps running and ends with status 0 when asked to.
#
#   file_size_limit_test.sh PICTURE_DIR PROGRAM...
#
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail

pictures=$(realpath "$1")
shift
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "file-size limit test skipped: no $tool"; exit 77; }
done
if [[ -z "${FILE_SIZE_TEST_INSIDE:-}" ]]; then
  export FILE_SIZE_TEST_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$pictures" "$@"
fi

work=$(mktemp -d)
pid=""
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "file-size limit: $*" >&2
  [[ -f $work/err ]] && cat "$work/err" >&2
  exit 1
}
export SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR=$work/shots
mkdir "$work/shots"
cd "$pictures"

for program in "${programs[@]}"; do
  name=$(basename "$program")
  rm -f "$work/err"
  # The limit is the program's alone; the shell around it writes on freely.
  (ulimit -f 1 && exec env --default-signal=INT,HUP,TERM "$program") >/dev/null 2>"$work/err" &
  pid=$!
  window=""
  for _ in $(seq 600); do  # 30 s
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$name ended before its window came"
    sleep 0.05
  done
  [[ -n $window ]] || fail "$name: no window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove "$((X + 20))" "$((Y + 200))"
  # F12 until the program answers it: before its first picture it has nothing to save.
  for _ in $(seq 300); do  # 30 s
    kill -0 "$pid" 2>/dev/null || break
    grep -q 'could not save the picture\|picture saved' "$work/err" && break
    xdotool key F12
    sleep 0.1
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=""
    fail "$name: F12 under the limit ended it, status $status"
  fi
  grep -q 'could not save the picture as .*/shots/.*\.png: File too large' "$work/err" ||
    fail "$name: F12 under the limit was not reported as a failure"
  left=$(ls -A "$work/shots")
  [[ -z $left ]] || fail "$name left in the pictures folder: $left"
  kill -TERM "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "$name: still running 5 s after SIGTERM"
  status=0
  wait "$pid" || status=$?
  pid=""
  [[ $status == 0 ]] || fail "$name: exit status $status after SIGTERM"
done
echo "file-size limit: F12 over the limit was refused in words, nothing left behind"
