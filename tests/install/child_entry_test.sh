#!/usr/bin/env bash
# tools/install.sh --child NAME: a menu entry per child beside the plain one, made into an
# empty prefix (the program comes first); its file name, Name and Exec (read back as the
# desktop reads them) for names with quotes, $, backquotes, backslashes,
# %, a slash, an emoji and 40 characters; names the program refuses refused alike; one
# child's entry removed alone, the user's file in its place kept, and all of them removed by
# the uninstall, after an install again.
#   child_entry_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
# shellcheck source=tests/install/install_kit.sh
source "$(dirname "$0")/install_kit.sh" "$@"

# ---- A child's own menu entry -------------------------------------------------------------
# The desktop entry's string escapes undone (a value of the file as a program reads it).
entry_string() {
  local LC_ALL=C value=$1 out='' i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [[ $c == "\\" ]]; then
      i=$((i + 1))
      case ${value:i:1} in s) out+=' ' ;; n) out+=$'\n' ;; t) out+=$'\t' ;; r) out+=$'\r' ;; "\\") out+="\\" ;;
        *) fail "the entry has an unknown escape in: $value" ;; esac
    else
      out+=$c
    fi
  done
  printf '%s' "$out"
}
# An Exec value's arguments, one a line, split as a desktop splits them:
# %% is %, double quotes group, and inside them \ escapes " ` $ and \.
exec_arguments() {
  local LC_ALL=C value=$1 arg='' quoted=0 started=0 i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [[ $c == % ]]; then
      i=$((i + 1))
      [[ ${value:i:1} == % ]] || fail "a field code in Exec: $value"
      arg+=%; started=1
    elif ((quoted)); then
      if [[ $c == '"' ]]; then quoted=0
      elif [[ $c == "\\" ]]; then
        i=$((i + 1)); c=${value:i:1}
        [[ $c == [\"\`\$\\] ]] || fail "\\$c inside quotes in Exec: $value"
        arg+=$c
      else arg+=$c; fi
    elif [[ $c == ' ' ]]; then
      ((started)) && printf '%s\n' "$arg"
      arg=''; started=0
    elif [[ $c == '"' ]]; then quoted=1; started=1
    elif [[ $c == [\\\`\$\'\<\>\~\|\&\;\*\?\#\(\)] ]]; then fail "'$c' outside quotes in Exec: $value"
    else arg+=$c; started=1; fi
  done
  ((quoted == 0)) || fail "an unclosed quote in Exec: $value"
  ((started)) && printf '%s\n' "$arg"
  return 0
}
prefix="$scratch/the family"
mkdir -p "$prefix"
before=$(tree "$prefix")
forty=$(printf 'abcd%.0s' {1..10})
# name | its entry's file name, before the digest
names=(
  "Ada|sumbuddy-child-ada-"
  " Zoë \"Z\" O'Neil |sumbuddy-child-zo---z--o-neil-"
  "\$HOME and \`date\`|sumbuddy-child--home-and--date--"
  'back\slash \n|sumbuddy-child-back-slash--n-'
  "100% right|sumbuddy-child-100--right-"
  "a/b|sumbuddy-child-a-b-"
  "😀|sumbuddy-child---"
  "$forty|sumbuddy-child-$forty-"
)
applications=$prefix/share/applications
for case in "${names[@]}"; do
  name=${case%%|*}
  trimmed=$(sed 's/^ *//; s/ *$//' <<<"$name")
  file=${case#*|}$(printf '%s' "$trimmed" | sha256sum | cut -c1-8).desktop
  install --prefix "$prefix" --child "$name" >/dev/null 2>"$scratch/said" ||
    fail "--child '$name' failed: $(cat "$scratch/said")"
  [[ -f $applications/$file ]] || fail "--child '$name': no $file in $(ls "$applications")"
  [[ -x $prefix/bin/sumbuddy ]] || fail "--child into an empty prefix did not install the program"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$applications/$file" || fail "the entry for '$name' is not valid"
  fi
  shown=$(entry_string "$(sed -n 's/^Name=//p' "$applications/$file")")
  [[ $shown == "Sumbuddy for $trimmed" ]] || fail "the entry for '$name' is called '$shown'"
  shown=$(entry_string "$(sed -n 's/^Name\[fr\]=//p' "$applications/$file")")
  [[ $shown == "Sumbuddy pour $trimmed" ]] || fail "the entry for '$name' is called '$shown' in French"
  shown=$(entry_string "$(sed -n 's/^Name\[uk\]=//p' "$applications/$file")")
  [[ $shown == "Sumbuddy – $trimmed" ]] || fail "the entry for '$name' is called '$shown' in Ukrainian"
  ! grep -q '^X-Sumbuddy-Child-Name' "$applications/$file" || fail "the entry for '$name' keeps the pattern"
  mapfile -t arguments < <(exec_arguments "$(entry_string "$(sed -n 's/^Exec=//p' "$applications/$file")")")
  expected=("$prefix/bin/sumbuddy" --child "$trimmed")
  [[ ${#arguments[@]} -eq 3 && ${arguments[*]} == "${expected[*]}" && ${arguments[2]} == "$trimmed" ]] ||
    fail "the entry for '$name' runs: $(printf '[%s] ' "${arguments[@]}")"
done
[[ $(find "$applications" -name 'sumbuddy*.desktop' | wc -l) -eq $((${#names[@]} + 1)) ]] ||
  fail "not one entry per child beside the plain one: $(ls "$applications")"

# Names the program refuses are refused here too, in one line with status 2, before anything.
during=$(tree "$prefix")
for name in "${forty}e" $'a\u200fb' $'\u202eab' $'a\xffb' $'a\tb' $'a\x7fb' "   " ""; do
  status=0
  install --prefix "$prefix" --child "$name" >/dev/null 2>"$scratch/said" || status=$?
  [[ $status -eq 2 && $(wc -l <"$scratch/said") -eq 1 ]] ||
    fail "--child $(printf '%q' "$name"): status $status, said: $(cat "$scratch/said")"
done
[[ $(tree "$prefix") == "$during" ]] || fail "a refused name changed the prefix"

# One child's entry goes alone; a file of the user's in its place is kept as any other.
uninstall --prefix "$prefix" --child "Ada" >/dev/null
[[ ! -e $applications/sumbuddy-child-ada-$(printf Ada | sha256sum | cut -c1-8).desktop ]] ||
  fail "--uninstall --child Ada left the entry"
[[ $(find "$applications" -name 'sumbuddy*.desktop' | wc -l) -eq ${#names[@]} ]] ||
  fail "--uninstall --child Ada removed more than Ada's entry: $(ls "$applications")"
status=0
uninstall --prefix "$prefix" --child "Nobody" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "--uninstall --child of a name with no entry ended with $status"
bo=$applications/sumbuddy-child-bo-$(printf Bo | sha256sum | cut -c1-8).desktop
echo "my own entry for Bo" >"$bo"
status=0
install --prefix "$prefix" --child Bo >/dev/null 2>"$scratch/said" || status=$?
if [[ $status -ne 1 ]] || ! grep -qF "$bo" "$scratch/said"; then fail "--child Bo installed over the user's file"; fi
install --prefix "$prefix" --child Bo --force >/dev/null
grep -q '^Exec=.* --child Bo$' "$bo" || fail "--child Bo --force did not write the entry"
uninstall --prefix "$prefix" --child Bo >/dev/null
[[ $(cat "$bo") == "my own entry for Bo" ]] || fail "--uninstall --child Bo did not put the user's file back"
rm "$bo"

# An install again keeps the children's entries on the list, and the uninstall takes all.
install --prefix "$prefix" >/dev/null
uninstall --prefix "$prefix" >/dev/null
[[ $(tree "$prefix") == "$before" ]] || fail "the uninstall left children's entries: $(tree "$prefix")"

echo "children's entries made, read back, refused, kept and removed as expected"
