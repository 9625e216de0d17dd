#!/usr/bin/env bash
# The guide cannot drift from the code: every C++ and CMake block of docs/toolkit.md is marked
# by the line before it, in an HTML comment the page does not show, as one of
#   <!-- code: FILE -->        the whole of FILE, word for word
#   <!-- code: FILE#NAME -->   the lines of FILE between "// [NAME]" and "// [/NAME]" (or
#                              "# [NAME]" and "# [/NAME]"), word for word but for their
#                              common indentation
#   <!-- synopsis -->          a summary, not code: every function, keyword and name it shows
#                              exists (in cmake/SumbuddyProgram.cmake for CMake, in the
#                              installed headers for C++)
# FILE is relative to the repository, and a file the build compiles or runs.
#   guide_code_test.sh SOURCE_DIR [GUIDE]
set -euo pipefail
source_dir=$1
guide=${2:-$source_dir/docs/toolkit.md}
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $guide:$*" >&2; failures=$((failures + 1)); }

# Every fenced block: its language, the line that opens it, its marker, its text in a file.
awk -v out="$scratch" '
  /^```/ && !inside { inside = 1; n++; lang = substr($0, 4); start = NR
                      printf "%d\t%s\t%s\n", start, lang, marker > (out "/blocks")
                      file = out "/block" n; printf "" > file; next }
  /^```/ && inside  { inside = 0; close(file); next }
  inside            { print > file; next }
  /^[[:space:]]*$/  { next }
  { marker = ($0 ~ /^<!-- (code: [^ ]+|synopsis) -->$/) ? $0 : "" }
' "$guide"

headers=("$source_dir"/gui/*.h "$source_dir"/platform/*.h "$source_dir"/platform/*/*.h
         "$source_dir"/platform/hosts/*/*.h "$source_dir"/examples/hello/*.h)
n=0
checked=0
while IFS=$'\t' read -r line lang marker; do
  n=$((n + 1))
  block=$scratch/block$n
  [[ $lang == cpp || $lang == cmake ]] || continue
  checked=$((checked + 1))
  case $marker in
    "<!-- code: "*)
      ref=${marker#<!-- code: }
      ref=${ref% -->}
      file=$source_dir/${ref%%#*}
      if [[ ! -f $file ]]; then fail "$line: no file ${ref%%#*}"; continue; fi
      if [[ $ref == *"#"* ]]; then
        name=${ref#*#}
        awk -v name="$name" '
          $0 ~ "^[[:space:]]*(//|#) \\[/" name "\\]$" { inside = 0 }
          inside { lines[++count] = $0 }
          $0 ~ "^[[:space:]]*(//|#) \\[" name "\\]$" { inside = 1; found = 1 }
          END {
            if (!found) exit 1
            indent = -1
            for (i = 1; i <= count; i++) {
              if (lines[i] ~ /^[[:space:]]*$/) continue
              match(lines[i], /^ */)
              if (indent < 0 || RLENGTH < indent) indent = RLENGTH
            }
            for (i = 1; i <= count; i++) print substr(lines[i], indent + 1)
          }' "$file" >"$scratch/expected" || { fail "$line: no region [$name] in ${ref%%#*}"; continue; }
      else
        cp "$file" "$scratch/expected"
      fi
      if ! diff -u "$scratch/expected" "$block" >"$scratch/diff"; then
        fail "$line: the block differs from $ref:"
        cat "$scratch/diff" >&2
      fi
      ;;
    "<!-- synopsis -->")
      if [[ $lang == cmake ]]; then
        program=$source_dir/cmake/SumbuddyProgram.cmake
        while read -r f; do
          grep -q "^function(${f}[ )]" "$program" || fail "$line: no CMake function $f"
        done < <(grep -oE '[a-z_]+\(' "$block" | tr -d '(' | sort -u)
        while read -r k; do
          grep -qE "cmake_parse_arguments\(.*\b$k\b" "$program" ||
            grep -qE "^ +\"[^\"]*\b$k\b" "$program" || fail "$line: $k is no argument of $program"
        done < <(grep -oE '\b[A-Z][A-Z0-9_]{2,}\b' "$block" | sort -u)
      else
        while read -r f; do
          grep -qw -- "$f" "${headers[@]}" || fail "$line: $f is declared by no header"
        done < <(grep -oE '\b[A-Za-z_][A-Za-z0-9_]{2,}\(' "$block" | tr -d '(' | sort -u)
      fi
      ;;
    *) fail "$line: a $lang block with no <!-- code: ... --> or <!-- synopsis --> before it" ;;
  esac
done <"$scratch/blocks"

if [[ $failures -ne 0 ]]; then exit 1; fi
echo "$checked C++ and CMake blocks of the guide match the code"
