#!/usr/bin/env bash
# tools/install.sh cut short, as by Ctrl+C, at each kind of step (SUMBUDDY_INSTALL_STOP_AFTER
# stops it at a known one): the uninstall then leaves the prefix as it was, and the next
# install finishes the install. And files under the prefix the same as the install's that
# no list names: the uninstall puts them back and does not say that Sumbuddy is gone.
#   interrupted_install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# shellcheck source=tests/install/install_kit.sh
source "$(dirname "$0")/install_kit.sh" "$@"

# ---- An install cut short, as by Ctrl+C, is undone by the uninstall or finished by the next
# install. Its steps: 1 the list written, 2 the user's file moved aside, then one per file put
# (and 0: Ctrl+C while the list is being written, which waits until it is whole).
prefix=$scratch/cut
mkdir -p "$prefix/share/applications"
echo "my own menu entry" >"$prefix/share/applications/sumbuddy.desktop"
before=$(tree "$prefix")
install --prefix "$prefix" --force >/dev/null
whole=$(tree "$prefix")
uninstall --prefix "$prefix" >/dev/null
for stop in 0 1 2 12; do
  for next in uninstall install; do
    status=0
    SUMBUDDY_INSTALL_STOP_AFTER=$stop install --prefix "$prefix" --force >/dev/null 2>&1 || status=$?
    [[ $status -eq 130 ]] || fail "the install stopped after step $stop ended with $status, not 130"
    if [[ $next == install ]]; then
      install --prefix "$prefix" >/dev/null 2>"$scratch/said" ||
        fail "after an install cut short at step $stop, the next install failed: $(cat "$scratch/said")"
      [[ $(tree "$prefix") == "$whole" ]] || fail "the install after one cut short at step $stop is not whole"
    fi
    uninstall --prefix "$prefix" >/dev/null 2>"$scratch/said" ||
      fail "after an install cut short at step $stop ($next), the uninstall failed: $(cat "$scratch/said")"
    [[ $(tree "$prefix") == "$before" ]] ||
      fail "an install cut short at step $stop, then $next and uninstall, left the prefix changed"
  done
done

# ---- Files the same as the install's, that no list names (as an install by hand leaves them):
# --force keeps them aside and the uninstall puts them back, so it must not say Sumbuddy is gone.
prefix=$scratch/by-hand
install --prefix "$prefix" >/dev/null
rm "$prefix/share/sumbuddy/installed-files.txt"
install --prefix "$prefix" --force >/dev/null
status=0
uninstall --prefix "$prefix" >"$scratch/stdout" 2>"$scratch/said" || status=$?
[[ $status -eq 1 ]] || fail "the uninstall put back copies of Sumbuddy's own files and ended with $status, not 1"
if grep -q "removed" "$scratch/stdout"; then fail "the uninstall said: $(cat "$scratch/stdout")"; fi
grep -qF "$prefix/bin/sumbuddy" "$scratch/said" || fail "the uninstall did not name what is still there: $(cat "$scratch/said")"
[[ -x $prefix/bin/sumbuddy ]] || fail "the uninstall did not put back the file that was there before"

echo "installs cut short undone and finished; the uninstall says what it left"
