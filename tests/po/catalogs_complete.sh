#!/usr/bin/env bash
# Every shipped catalog is complete: each po/<domain>/<language>.po translates every text of
# its domain's template (build/po/<domain>.pot, as xgettext extracts it in the build), with
# nothing fuzzy; only the program's name, "Sumbuddy", stays as it is.
#   catalogs_complete.sh SOURCE_DIR BUILD_PO_DIR
set -euo pipefail
source_dir=$1
pot_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
for pot in "$pot_dir"/*.pot; do
  domain=$(basename "$pot" .pot)
  [[ -d "$source_dir/po/$domain" ]] || continue
  sed "s/charset=CHARSET/charset=UTF-8/" "$pot" >"$scratch/$domain.in.pot"
  msggrep --invert-match --msgid --regexp='^Sumbuddy$' -o "$scratch/$domain.pot" "$scratch/$domain.in.pot"
  for po in "$source_dir/po/$domain"/*.po; do
    if ! msgcmp "$po" "$scratch/$domain.pot" 2>"$scratch/errors"; then
      echo "FAIL: $po is incomplete:" >&2
      cat "$scratch/errors" >&2
      failures=$((failures + 1))
    fi
    if [[ -n "$(msgattrib --only-fuzzy "$po")" ]]; then
      echo "FAIL: $po has fuzzy entries" >&2
      failures=$((failures + 1))
    fi
  done
done
[[ $failures -eq 0 ]] && echo "every catalog is complete"
exit $((failures > 0))
