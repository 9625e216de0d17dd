# Sourced by a test that drives a real program in a real window: under_xvfb NAME TOOLS -- ARGS
# skips the test (exit 77) when one of TOOLS is missing, then runs the test script again
# with ARGS on a display of its own (xvfb-run, 1024 x 768 at 24 bits, so the picture is shown
# at scale 1); in that second run it returns at once.
# shellcheck shell=bash
under_xvfb() {
  local name=$1
  shift
  while [[ $# -gt 0 && $1 != -- ]]; do
    command -v "$1" >/dev/null || { echo "$name skipped: no $1"; exit 77; }
    shift
  done
  shift
  [[ -n "${UNDER_XVFB:-}" ]] && return 0
  export UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
}
