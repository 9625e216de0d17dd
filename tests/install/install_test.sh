#!/usr/bin/env bash
# Installs into a scratch prefix (with a blank in its name) with tools/install.sh, starts the
# installed program from another folder and checks that it found every picture, then
# uninstalls and checks that the prefix is as it was before. Then the install in a prefix
# that is not all its own: files of the user's that the install would overwrite, a list
# with lines planted in it, files changed since the install, a relative prefix, and
# prefixes that cannot be installed into as written.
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

install() { "$source_dir/tools/install.sh" --build "$build_dir" "$@"; }
uninstall() { "$source_dir/tools/install.sh" --uninstall "$@"; }
tree() { (cd "$1" && find . -printf '%p %s\n' | sort); }

# ---- Files of the user's under the prefix ------------------------------------------------
prefix=$scratch/mine
mkdir -p "$prefix/share/applications"
echo "my own menu entry" >"$prefix/share/applications/sumbuddy.desktop"
before=$(tree "$prefix")
status=0
install --prefix "$prefix" >/dev/null 2>"$scratch/said" || status=$?
[[ $status -ne 0 ]] || fail "installed over the user's own sumbuddy.desktop without --force"
grep -q "$prefix/share/applications/sumbuddy.desktop" "$scratch/said" ||
  fail "the refusal does not name the file: $(cat "$scratch/said")"
[[ $(tree "$prefix") == "$before" ]] || fail "a refused install changed the prefix"

install --prefix "$prefix" --force >/dev/null
grep -q '^Exec=' "$prefix/share/applications/sumbuddy.desktop" || fail "--force did not install"
install --prefix "$prefix" >/dev/null || fail "an install over its own earlier install was refused"
uninstall --prefix "$prefix" >/dev/null 2>"$scratch/said"
[[ $(cat "$prefix/share/applications/sumbuddy.desktop") == "my own menu entry" ]] ||
  fail "the uninstall did not put the user's menu entry back"
[[ $(tree "$prefix") == "$before" ]] || fail "after --force and --uninstall the prefix differs"

# ---- What the uninstall removes: only what the install wrote, under the prefix ------------
prefix=$scratch/planted
mkdir -p "$prefix"
before=$(tree "$prefix")
install --prefix "$prefix" >/dev/null
list=$prefix/share/sumbuddy/installed-files.txt
echo "not Sumbuddy's" >"$scratch/outside.txt"
sum=$(sha256sum "$scratch/outside.txt" | cut -d' ' -f1)
# Lines that name a file outside the prefix: as the older list wrote them, relative out of
# the prefix, absolute, and through a folder that is a link out of it.
mkdir -p "$prefix/share/sumbuddy"
ln -s "$scratch" "$prefix/share/out"
{
  echo "file $scratch/outside.txt"
  printf 'file\t%s\t%s\n' "$sum" "../outside.txt" "$sum" "$scratch/outside.txt" "$sum" "share/out/outside.txt"
} >>"$list"
# A file of the install that the user changed since.
changed=$(find "$prefix/share/sumbuddy" -name '*.icn' | head -n 1)
echo "changed" >>"$changed"
uninstall --prefix "$prefix" >/dev/null 2>"$scratch/said"
[[ -f $scratch/outside.txt ]] || fail "the uninstall removed a file outside the prefix"
[[ -f $changed ]] || fail "the uninstall removed a file changed since the install"
[[ $(wc -l <"$scratch/said") -eq 1 ]] || fail "the uninstall did not name what it kept in one line: $(cat "$scratch/said")"
for kept in "$changed" ../outside.txt share/out/outside.txt; do
  grep -qF "$kept" "$scratch/said" || fail "the uninstall did not name $kept: $(cat "$scratch/said")"
done
[[ ! -e $prefix/bin/sumbuddy ]] || fail "the uninstall left the program"
rm -f "$changed" "$prefix/share/out"
rmdir -p "$(dirname "$changed")" 2>/dev/null || true
mkdir -p "$prefix"
[[ $(tree "$prefix") == "$before" ]] || fail "the uninstall left more than what it kept"

# ---- A relative prefix is taken from the folder the script is run in ------------------------
mkdir "$scratch/run"
relative=relative-prefix-$$
cd "$scratch/run"
status=0
install --prefix "$relative" >/dev/null || status=$?
if [[ -e $source_dir/$relative ]]; then
  rm -rf -- "${source_dir:?}/$relative"
  fail "--prefix $relative installed under the repository"
fi
[[ $status -eq 0 && -x $scratch/run/$relative/bin/sumbuddy ]] || fail "--prefix $relative did not install in the current folder"
uninstall --prefix "$relative" >/dev/null
[[ ! -e $scratch/run/$relative ]] || fail "the uninstall of a relative prefix left $(tree "$scratch/run/$relative")"
cd "$scratch"

# ---- Prefixes that cannot be installed into as written are refused --------------------------
for bad in "$scratch/ends in a space " "$scratch/ends in a space /" "$scratch/tab"$'\t'"here" "$scratch/line"$'\n'"break"; do
  status=0
  install --prefix "$bad" >/dev/null 2>"$scratch/said" || status=$?
  [[ $status -eq 2 ]] || fail "prefix '$bad': status $status, not 2"
  grep -q "prefix" "$scratch/said" || fail "prefix '$bad': no clear line: $(cat "$scratch/said")"
done
[[ $(find "$scratch" -maxdepth 1 -name 'ends in*' -o -maxdepth 1 -name 'tab*' -o -maxdepth 1 -name 'line*' | wc -l) -eq 0 ]] ||
  fail "a refused prefix made a folder: $(ls "$scratch")"

echo "installed, started from elsewhere, uninstalled; refused to overwrite or remove what is not its own"
