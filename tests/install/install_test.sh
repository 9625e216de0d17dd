#!/usr/bin/env bash
# Installs into a scratch prefix (with a blank in its name) with tools/install.sh, starts the
# installed program from another folder and checks that it found every picture, then
# uninstalls and checks that the prefix is as it was before.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
prefix="$scratch/my prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Something of somebody else's in a folder the install also uses.
mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
before=$(cd "$prefix" && find . | sort)

"$source_dir/tools/install.sh" --build "$build_dir" --prefix "$prefix" >/dev/null

program="$prefix/bin/sumbuddy"
[[ -x $program ]] || fail "no program at $program"
pictures=$(find "$prefix/share/sumbuddy" -name '*.icn' | wc -l)
[[ $pictures -eq 15 ]] || fail "$pictures pictures installed, not 15"
entry="$prefix/share/applications/sumbuddy.desktop"
[[ -f $entry ]] || fail "no desktop entry"
grep -qx 'Exec="'"$prefix"'/bin/sumbuddy"' "$entry" || fail "entry starts: $(grep ^Exec "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -f $icon ]] || fail "the entry's icon $icon is missing"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi

# Started from a folder without pictures, as the desktop's menu starts it: the pictures
# come from the install. The off-screen video driver is chosen here on purpose.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" 2>"$scratch/errors" &
pid=$!
sleep 2
kill -TERM $pid
status=0
wait $pid || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$scratch/errors")"
if grep -q '\.icn' "$scratch/errors"; then fail "pictures not found: $(cat "$scratch/errors")"; fi
cd "$scratch"

"$source_dir/tools/install.sh" --prefix "$prefix" --uninstall >/dev/null
after=$(cd "$prefix" && find . | sort)
if [[ $before != "$after" ]]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "the uninstall did not leave the prefix as it was"
fi
echo "installed, started from elsewhere, uninstalled: all as expected"
