#!/usr/bin/env bash
# A child's record with the real program in a real window under Xvfb: the window's title
# names the child; cards answered are in the record even when the program is killed with
# SIGKILL the moment after; --report and --report --csv read it back without a window, and
# leave the record exactly as it was, even from a folder that cannot be written.
#
#   records_window_test.sh PROGRAM PICTURE_DIR
#
# Exits 77 (skipped) when xvfb-run, xdotool, xwd or convert is missing.
set -euo pipefail

program=$(realpath "$1")
pictures=$2
for tool in xvfb-run xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "records window test skipped: no $tool"; exit 77; }
done

if [[ -z "${WINDOW_TEST_INSIDE:-}" ]]; then
  export WINDOW_TEST_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT

fail() { echo "records window test: $*" >&2; sed 's/^/program: /' "$work/stderr" >&2 2>/dev/null || true; exit 1; }

shot() { xwd -root -silent -display "$DISPLAY" | convert xwd:- "$work/shot.png"; }
colour() {
  convert "$work/shot.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
    tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
move() { xdotool mousemove "$((wx + $1))" "$((wy + $2))"; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; }

child=$'Ada \xF0\x9F\xA6\x8A'
mkdir "$work/records"
record="$work/records/family.sqlite3"
cd "$pictures"
HOME="$work/home" SDL_AUDIODRIVER=dummy "$program" --child "  $child " --records "$record" \
  >"$work/stdout" 2>"$work/stderr" &
pid=$!

# Each wait below is for what it checks, with a deadline that only a broken program meets.
deadline() { echo $((SECONDS + $1)); }
window=""
end=$(deadline 60)
while ((SECONDS < end)); do
  window=$(xdotool search --name '^Sumbuddy' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window named Sumbuddy"
title=$(xdotool getwindowname "$window")
[[ "$title" == "Sumbuddy – $child" ]] || fail "the window's title is '$title'"
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y

end=$(deadline 60)
while ((SECONDS < end)); do
  shot
  [[ "$(colour 356 217)" == "#FFFF55" ]] && break
  sleep 0.1
done
[[ "$(colour 356 217)" == "#FFFF55" ]] || fail "main screen not drawn"

# File, Add.
move 20 5
xdotool mousedown 1
sleep 0.2
move 40 18
sleep 0.2
xdotool mouseup 1
end=$(deadline 60)
while ((SECONDS < end)); do
  shot
  [[ "$(colour 100 100)" == "#FFFF55" ]] && break
  sleep 0.1
done
[[ "$(colour 100 100)" == "#FFFF55" ]] || fail "no card after File, Add"

# Click the 1 key until two cards have had their feedback, then kill the program at once.
answered=0
end=$(deadline 180)
while ((SECONDS < end)); do
  click 81 416
  sleep 0.2
  shot
  if [[ "$(colour 400 400)" == "#555555" ]]; then
    answered=$((answered + 1))
    ((answered == 2)) && break
    # Wait for the feedback to go before the next card.
    gone=$(deadline 60)
    while ((SECONDS < gone)); do
      shot
      [[ "$(colour 400 400)" != "#555555" ]] && break
      sleep 0.1
    done
  fi
done
((answered == 2)) || fail "two cards were not answered"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[[ ! -s "$work/stderr" ]] || fail "the record said: $(cat "$work/stderr")"
[[ ! -e "$work/home" ]] || fail "something was written in HOME although --records names the file"

# The report from the record as the kill left it, with no display at all.
report() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "$program" --report "$@"; }
before=$(sha256sum "$record" | cut -d' ' -f1)
out=$(report --csv --records "$record" --out "$work/cards.csv") || fail "--report --csv failed"
[[ "$out" == "$work/cards.csv" ]] || fail "--report --csv printed '$out'"
rows=$(($(wc -l <"$work/cards.csv") - 1))
((rows >= 2)) || fail "the CSV holds $rows cards, expected every one answered before the kill"
grep -q "^time,child,drill,a,b,expected,given,right,answer_ms,cards_per_turn,table,max_num" \
  "$work/cards.csv" || fail "no CSV header"
grep -q ",$child,add," "$work/cards.csv" || fail "no card of $child in: $(cat "$work/cards.csv")"

# A class: one record a machine, every card of each. (The turn the kill cut short is still
# in the record's WAL, which the next program to open it checkpoints; it goes along.)
cp "$record" "$work/second-machine.sqlite3"
[[ -s "$record-wal" ]] && cp "$record-wal" "$work/second-machine.sqlite3-wal"
report --csv --records "$record" --records "$work/second-machine.sqlite3" --out "$work/class.csv" \
  >/dev/null || fail "--report of two records failed"
[[ $(($(wc -l <"$work/class.csv") - 1)) == $((2 * rows)) ]] || fail "two records do not give every card of both"

mkdir "$work/here"
(cd "$work/here" && report --records "$record" --child "$child" >"$work/report.out") ||
  fail "--report failed"
[[ "$(cat "$work/report.out")" == "$work/here/sumbuddy-report.html" ]] ||
  fail "--report printed '$(cat "$work/report.out")'"
grep -q 'data-fact="[0-9]*+[0-9]*" data-state="missed"' "$work/here/sumbuddy-report.html" ||
  grep -q 'data-state="learning"' "$work/here/sumbuddy-report.html" || fail "no asked fact in the report"
[[ "$(sha256sum "$record" | cut -d' ' -f1)" == "$before" ]] || fail "the report changed the record"

# The report is in the language in force, as the drill is; what a program reads stays English.
report --language fr --records "$record" --child "$child" --out "$work/fr.html" >/dev/null ||
  fail "--report --language fr failed"
grep -q '<html lang="fr">' "$work/fr.html" || fail "the French report does not say it is French"
grep -q "<title>Sumbuddy : ce que $child sait</title>" "$work/fr.html" ||
  fail "the French report's title is not French"
grep -q '<h3>Au fil des jours</h3>' "$work/fr.html" || fail "the French report's headings are not French"
grep -q '<th>Cartes</th><th>Justes</th>' "$work/fr.html" || fail "the French report's table is not French"
grep -q 'data-state="\(missed\|learning\)"' "$work/fr.html" ||
  fail "the French report's data-state values are not the English ones"
LANGUAGE=fr report --records "$record" --child "$child" --out "$work/fr-env.html" >/dev/null ||
  fail "--report with LANGUAGE=fr failed"
cmp -s "$work/fr.html" "$work/fr-env.html" || fail "LANGUAGE=fr and --language fr give two reports"
grep -q '<html lang="en">' "$work/here/sumbuddy-report.html" ||
  fail "the report with no language asked for does not say it is English"
grep -q '<h3>Over time</h3>' "$work/here/sumbuddy-report.html" ||
  fail "the report with no language asked for is not English"

# From a folder that cannot be written (as an ordinary user, where this runs as root).
chmod 555 "$work/records"
as_user=()
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  chmod 755 "$work/here"
  chmod 644 "$record" "$record"-* 2>/dev/null || true
  chmod 777 "$work/here"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
report_ro() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "${as_user[@]}" "$program" --report "$@"
}
report_ro --records "$record" --out "$work/here/ro.html" >/dev/null 2>"$work/ro.err" ||
  fail "--report from a folder that cannot be written: $(cat "$work/ro.err")"
grep -q 'data-state=' "$work/here/ro.html" || fail "the report from a read-only folder is empty"
[[ "$(sha256sum "$record" | cut -d' ' -f1)" == "$before" ]] || fail "the report changed the record"

# The empty record at the default place is a page that says so.
(cd "$work/here" && report --out "$work/here/empty.html" >/dev/null) || fail "an empty record is an error"
grep -q "Nothing has been recorded yet" "$work/here/empty.html" || fail "the empty report says nothing"

echo "records window test: $rows cards kept through SIGKILL; the report read them back"
