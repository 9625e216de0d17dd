#!/usr/bin/env bash
# Builds Sumbuddy and installs it for the desktop's menu: the program, its pictures, a
# desktop entry and its icon, under a prefix (~/.local for a person, /usr/local as root).
#
#   tools/install.sh [--prefix DIR] [--build DIR]     install (again)
#   tools/install.sh [--prefix DIR] --uninstall       remove exactly what install put
#
# --build names a build tree that is already configured (it is built, not configured).
# The files installed, and the folders the install had to make, are listed in
# PREFIX/share/sumbuddy/installed-files.txt, which the uninstall follows.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

if [[ $(id -u) -eq 0 ]]; then prefix=/usr/local; else prefix=$HOME/.local; fi
build=
uninstall=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=${2:?--prefix needs a folder}; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    --build) build=${2:?--build needs a folder}; shift 2 ;;
    --build=*) build=${1#--build=}; shift ;;
    --uninstall) uninstall=1; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
done
case $prefix in
  /*) ;;
  *) prefix=$PWD/$prefix ;;
esac
prefix=${prefix%/}
if [[ $prefix == *$'\n'* ]]; then
  echo "install.sh: a prefix with a line break in it is refused" >&2
  exit 2
fi
manifest=$prefix/share/sumbuddy/installed-files.txt

if [[ $uninstall -eq 1 ]]; then
  if [[ ! -f $manifest ]]; then
    echo "install.sh: nothing of Sumbuddy's is installed under $prefix" >&2
    exit 1
  fi
  dirs=()
  while IFS=' ' read -r kind path; do
    case $kind in
      file) [[ -f $path || -L $path ]] && rm -f -- "$path" ;;
      dir) dirs+=("$path") ;;
    esac
  done <"$manifest"
  rm -f -- "$manifest"
  # Folders the install made, deepest first, as far as they are empty now.
  if [[ ${#dirs[@]} -gt 0 ]]; then
    while IFS= read -r dir; do
      rmdir -- "$dir" 2>/dev/null || true
    done < <(printf '%s\n' "${dirs[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
  fi
  echo "Sumbuddy removed from $prefix"
  exit 0
fi

if [[ -z $build ]]; then
  build=$source_dir/build-release
  tools/install-deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUMBUDDY_TESTS=OFF \
    -DSUMBUDDY_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target sumbuddy pictures >/dev/null

# What the install will put, learnt from an install into a scratch folder first, so that
# the folders it is going to make are known before they exist.
stage=$(mktemp -d)
trap 'rm -rf -- "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --component Runtime >/dev/null
files=()
while IFS= read -r -d '' path; do
  files+=("${path#"$stage"}")
done < <(find "$stage" \( -type f -o -type l \) -print0 | sort -z)
files+=("$manifest")

made=()
declare -A seen=()
for file in "${files[@]}"; do
  dir=$(dirname -- "$file")
  while [[ $dir != / && ! -e $dir && -z ${seen[$dir]:-} ]]; do
    seen[$dir]=1
    made+=("$dir")
    dir=$(dirname -- "$dir")
  done
done
# A second install keeps the folders that the first one made on the list.
if [[ -f $manifest ]]; then
  while IFS=' ' read -r kind path; do
    if [[ $kind == dir && -z ${seen[$path]:-} ]]; then
      seen[$path]=1
      made+=("$path")
    fi
  done <"$manifest"
fi

cmake --install "$build" --prefix "$prefix" --component Runtime >/dev/null
{
  for file in "${files[@]}"; do echo "file $file"; done
  for dir in "${made[@]}"; do echo "dir $dir"; done
} >"$manifest"

echo "Sumbuddy installed under $prefix:"
echo "  program   $prefix/bin/sumbuddy"
echo "  pictures  $prefix/share/sumbuddy/"
echo "  menu      $prefix/share/applications/sumbuddy.desktop"
echo "It is in the desktop's menu (Education); tools/install.sh --uninstall removes it again."
