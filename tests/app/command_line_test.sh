#!/usr/bin/env bash
# The program's command line, run for real where no display is: --help and --version answer
# and a wrong option is refused with one line and status 2, each without trying to open a
# window (which would end with "no display" and status 1).
set -uo pipefail
program=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

run() {  # run NAME ARGS...: status in $out/NAME.status, streams in $out/NAME.out and .err
  local name=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" "$@" \
    >"$out/$name.out" 2>"$out/$name.err" </dev/null
  echo $? >"$out/$name.status"
}

run help --help
[[ $(cat "$out/help.status") == 0 ]] || fail "--help: status $(cat "$out/help.status")"
head -1 "$out/help.out" | grep -qx 'Usage: sumbuddy \[OPTION\]\.\.\.' || fail "--help: $(head -1 "$out/help.out")"
[[ -s "$out/help.err" ]] && fail "--help wrote to standard error: $(cat "$out/help.err")"

run version --version
[[ $(cat "$out/version.out") == "Sumbuddy $version" ]] || fail "--version: $(cat "$out/version.out")"
[[ $(cat "$out/version.status") == 0 ]] || fail "--version: status $(cat "$out/version.status")"

for args in "--bogus" "-x" "extra" "--help=1"; do
  # shellcheck disable=SC2086  # each case is its words
  run refused $args
  status=$(cat "$out/refused.status")
  [[ $status == 2 ]] || fail "$args: status $status"
  [[ $(wc -l <"$out/refused.err") == 1 ]] || fail "$args: standard error is not one line: $(cat "$out/refused.err")"
  grep -q "^Sumbuddy: .*(try 'sumbuddy --help')$" "$out/refused.err" || fail "$args: $(cat "$out/refused.err")"
  [[ -s "$out/refused.out" ]] && fail "$args wrote to standard output"
done

# Names a child's record refuses, and options that do not go together, the same way.
refuse_names=("" "   " $'Ada\xff' $'\u200fAda' $'Ada\nBob' "$(printf 'x%.0s' {1..41})")
for name in "${refuse_names[@]}"; do
  run refused --child "$name"
  status=$(cat "$out/refused.status")
  [[ $status == 2 ]] || fail "--child '$name': status $status"
  [[ $(wc -l <"$out/refused.err") == 1 ]] || fail "--child '$name': standard error is not one line"
  grep -q "^Sumbuddy: the child's name .*(try 'sumbuddy --help')$" "$out/refused.err" ||
    fail "--child '$name': $(cat "$out/refused.err")"
done
for args in "--practice" "--csv" "--out x.html" "--report --practice"; do
  # shellcheck disable=SC2086  # each case is its words
  run refused $args
  [[ $(cat "$out/refused.status") == 2 ]] || fail "$args: status $(cat "$out/refused.status")"
  [[ $(wc -l <"$out/refused.err") == 1 ]] || fail "$args: standard error is not one line"
done

[[ $failed == 0 ]] && echo "the command line answers and refuses before a window opens"
exit "$failed"
