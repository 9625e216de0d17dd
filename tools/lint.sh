#!/usr/bin/env bash
# Lints the scripts of the repository (the files git knows):
#   shell scripts (*.sh, or a first line that starts a shell)   shellcheck
#   JavaScript (*.js, *.mjs, *.cjs), the service worker's        node --check
#   template with its @-names filled, and the pages' inline scripts
# A finding that is meant stays, with its reason, in a directive comment on its line.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in shellcheck node; do
  command -v "$tool" >/dev/null || { echo "lint.sh: $tool is missing (tools/install-deps.sh --tests)" >&2; exit 1; }
done
failed=0

shell=()
while IFS= read -r -d '' f; do
  [[ -f $f ]] || continue
  if [[ $f == *.sh ]] || head -n 1 -- "$f" | grep -qE '^#!.*[/ ](ba|da|k|z)?sh( |$)'; then
    shell+=("$f")
  fi
done < <(git ls-files -z)
echo "shellcheck: ${#shell[@]} shell scripts"
shellcheck --external-sources -- "${shell[@]}" || failed=1

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
check_js() {  # FILE [NAME shown]
  if ! node --check "$1" 2>"$scratch/node.err"; then
    echo "node --check: ${2:-$1}" >&2
    cat "$scratch/node.err" >&2
    failed=1
  fi
}
count=0
while IFS= read -r -d '' f; do
  check_js "$f"
  count=$((count + 1))
done < <(git ls-files -z -- '*.js' '*.mjs' '*.cjs')
# Templates: each @NAME@ stands for a string's contents or a list of strings.
while IFS= read -r -d '' f; do
  copy=$scratch/$(basename -- "$f" .in)
  sed -E 's/\[@[A-Z_]+@\]/["x"]/g; s/@[A-Z_]+@/x/g' -- "$f" >"$copy"
  check_js "$copy" "$f"
  count=$((count + 1))
done < <(git ls-files -z -- '*.js.in' '*.mjs.in')
# Inline scripts of the pages: from a line "<script>" to a line "</script>".
while IFS= read -r -d '' f; do
  copy=$scratch/$(basename -- "$f").js
  awk '/^<\/script>$/ { inside = 0 } inside { print } /^<script>$/ { inside = 1 }' "$f" >"$copy"
  [[ -s $copy ]] || continue
  check_js "$copy" "$f (inline script)"
  count=$((count + 1))
done < <(git ls-files -z -- '*.html')
echo "node --check: $count scripts"

if [[ $failed -ne 0 ]]; then
  echo "lint.sh: findings above" >&2
  exit 1
fi
echo "lint: clean"
