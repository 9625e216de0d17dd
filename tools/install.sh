#!/usr/bin/env bash
# Builds Sumbuddy and installs it for the desktop's menu: the program, its pictures, a
# desktop entry and its icon, under a prefix (~/.local for a person, /usr/local as root).
#
#   tools/install.sh [--prefix DIR] [--build DIR] [--force]   install (again)
#   tools/install.sh [--prefix DIR] --uninstall               remove what install put
#
# --build names a build tree that is already configured (it is built, not configured).
# A file already under the prefix that an earlier install did not put there is not
# overwritten: the install names it and stops. --force installs over it and keeps a copy,
# which the uninstall puts back. The files installed (relative to the prefix, each with a
# digest of its content), the copies kept and the folders the install had to make are
# listed in PREFIX/share/sumbuddy/installed-files.txt. The uninstall follows that list; it
# removes a file only where it lies under the prefix and still holds what the install wrote.
set -euo pipefail

say() { echo "install.sh: $*" >&2; }

if [[ $(id -u) -eq 0 ]]; then prefix=/usr/local; else prefix=$HOME/.local; fi
build=
uninstall=0
force=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=${2?--prefix needs a folder}; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    --build) build=${2?--build needs a folder}; shift 2 ;;
    --build=*) build=${1#--build=}; shift ;;
    --uninstall) uninstall=1; shift ;;
    --force) force=1; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) say "unknown argument $1 (try --help)"; exit 2 ;;
  esac
done

# The prefix as the caller means it: a relative one from the folder the script is run in.
if [[ -z $prefix ]]; then
  say "the prefix is empty; name a folder"
  exit 2
fi
if [[ $prefix == *[[:cntrl:]]* ]]; then
  say "the prefix holds a control character (a tab or a line break, say); name another folder"
  exit 2
fi
while [[ $prefix == */ && $prefix != / ]]; do prefix=${prefix%/}; done
if [[ $prefix == *[[:space:]] ]]; then
  say "the prefix '$prefix' ends in a space, which the install would lose; name another folder"
  exit 2
fi
case $prefix in
  /*) ;;
  *) prefix=$PWD/$prefix ;;
esac
if [[ -n $build && $build != /* ]]; then build=$PWD/$build; fi
cd "$(dirname "$0")/.."
source_dir=$PWD

list_dir=share/sumbuddy
list_name=$list_dir/installed-files.txt
manifest=$prefix/$list_name
copies_dir=$list_dir/kept-before-install
header="# Sumbuddy under this prefix, for tools/install.sh --uninstall: kind, digest, path"

digest() { sha256sum -- "$1" | cut -d' ' -f1; }

# A path of the list that names something inside the prefix: relative, without "..",
# and with every folder on the way a real folder under the prefix (not a link out of it).
inside_prefix() {
  local rel=$1
  [[ -n $rel && $rel != /* ]] || return 1
  case /$rel/ in */../*|*/./*) return 1 ;; esac
  local real_prefix parent
  real_prefix=$(realpath -e -- "$prefix") || return 1
  parent=$(realpath -m -- "$prefix/$(dirname -- "$rel")") || return 1
  [[ $parent == "$real_prefix" || $parent == "$real_prefix"/* ]]
}

# The list of an earlier install: entries of kind file, kept and dir, tab-separated.
declare -A listed_sum=() kept_copy=()
listed_dirs=()
if [[ -f $manifest && ! -L $manifest ]]; then
  while IFS=$'\t' read -r kind sum rel copy; do
    case $kind in
      file) listed_sum[$rel]=$sum ;;
      kept) listed_sum[$rel]=$sum; kept_copy[$rel]=$copy ;;
      dir) listed_dirs+=("$sum") ;;
      # The list of an older install.sh: absolute paths, no digests.
      "file $prefix/"*) listed_sum[${kind#"file $prefix/"}]=unknown ;;
      "dir $prefix/"*) listed_dirs+=("${kind#"dir $prefix/"}") ;;
    esac
  done < <(grep -v '^#' -- "$manifest" || true)
fi

if [[ $uninstall -eq 1 ]]; then
  if [[ ! -f $manifest || -L $manifest ]]; then
    say "nothing of Sumbuddy's is installed under $prefix"
    exit 1
  fi
  kept=()
  for rel in "${!listed_sum[@]}"; do
    path=$prefix/$rel
    if ! inside_prefix "$rel"; then
      kept+=("$rel (not under the prefix)")
    elif [[ -L $path || ( -e $path && ! -f $path ) ]]; then
      kept+=("$path (no longer the file installed)")
    elif [[ ! -e $path ]]; then
      :  # gone already
    elif [[ ${listed_sum[$rel]} == unknown ]]; then
      kept+=("$path (installed by an older install.sh, which kept no digest)")
    elif [[ $(digest "$path") != "${listed_sum[$rel]}" ]]; then
      kept+=("$path (changed since the install)")
    else
      rm -f -- "$path"
    fi
  done
  # What was there before the install goes back where the installed file has gone.
  for rel in "${!kept_copy[@]}"; do
    copy=${kept_copy[$rel]}
    if ! inside_prefix "$copy" || ! inside_prefix "$rel" || [[ ! -e $prefix/$copy && ! -L $prefix/$copy ]]; then
      continue
    fi
    if [[ -e $prefix/$rel || -L $prefix/$rel ]]; then
      kept+=("$prefix/$copy (the file it was in front of is still there)")
    else
      mv -- "$prefix/$copy" "$prefix/$rel"
    fi
  done
  rm -f -- "$manifest"
  # The folders the copies were kept in, and those the install made, deepest first, as far
  # as they are empty now.
  if [[ -d $prefix/$copies_dir && ! -L $prefix/$copies_dir ]]; then
    find "$prefix/$copies_dir" -mindepth 1 -depth -type d -empty -delete 2>/dev/null || true
  fi
  # Folders inside the prefix, the prefix itself (.), and folders above it (.., ../..).
  for rel in "${listed_dirs[@]}"; do
    if [[ $rel == . || $rel =~ ^\.\.(/\.\.)*$ ]] || inside_prefix "$rel"; then
      realpath -m -- "$prefix/$rel"
    fi
  done | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- | while IFS= read -r dir; do
    rmdir -- "$dir" 2>/dev/null || true
  done
  if [[ ${#kept[@]} -gt 0 ]]; then
    list=$(printf '%s, ' "${kept[@]}")
    say "kept, as not what the install put there: ${list%, }"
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
# what it would overwrite and the folders it is going to make are known before it runs.
stage=$(mktemp -d)
trap 'rm -rf -- "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --component Runtime >/dev/null
files=()
while IFS= read -r -d '' path; do
  rel=${path#"$stage$prefix"/}
  if [[ $rel == "$path" ]]; then
    say "the install puts ${path#"$stage"}, which is not under $prefix; stopping"
    exit 1
  fi
  files+=("$rel")
done < <(find "$stage" \( -type f -o -type l \) -print0 | sort -z)

# Files there already that are not the earlier install's own.
theirs=()
for rel in "${files[@]}"; do
  path=$prefix/$rel
  if [[ -d $path && ! -L $path ]]; then
    say "$path is a folder where the install puts a file; stopping"
    exit 1
  fi
  if [[ ( -e $path || -L $path ) && -z ${listed_sum[$rel]:-} ]]; then theirs+=("$rel"); fi
done
if [[ ${#theirs[@]} -gt 0 && $force -eq 0 ]]; then
  for rel in "${theirs[@]}"; do say "$prefix/$rel is there already and is not Sumbuddy's"; done
  say "nothing installed; --force installs over them and keeps a copy, which --uninstall puts back"
  exit 1
fi

made=()
declare -A seen=()
for rel in "${files[@]}" "$list_name" "$copies_dir/x"; do
  dir=$(dirname -- "$rel")
  while [[ $dir != . && ! -e $prefix/$dir && -z ${seen[$dir]:-} ]]; do
    seen[$dir]=1
    made+=("$dir")
    dir=$(dirname -- "$dir")
  done
done
# The prefix itself and the folders above it that are not there yet: ., .., ../.. and so on.
up=.
above=$prefix
while [[ $above != / && ! -e $above && -z ${seen[$up]:-} ]]; do
  seen[$up]=1
  made+=("$up")
  if [[ $up == . ]]; then up=..; else up=../$up; fi
  above=$(dirname -- "$above")
done
# A second install keeps the folders that the first one made on the list.
for dir in "${listed_dirs[@]}"; do
  if [[ -z ${seen[$dir]:-} ]]; then
    seen[$dir]=1
    made+=("$dir")
  fi
done

# With --force, what was there is moved aside (a link as the link it is) before the install
# writes in its place.
for rel in "${theirs[@]}"; do
  copy=$copies_dir/$rel
  mkdir -p -- "$prefix/$(dirname -- "$copy")"
  mv -- "$prefix/$rel" "$prefix/$copy"
  kept_copy[$rel]=$copy
  echo "kept a copy of $prefix/$rel in $prefix/$copy"
done

cmake --install "$build" --prefix "$prefix" --component Runtime >/dev/null
mkdir -p -- "$prefix/$list_dir"
{
  echo "$header"
  for rel in "${files[@]}"; do
    if [[ -n ${kept_copy[$rel]:-} ]]; then
      printf 'kept\t%s\t%s\t%s\n' "$(digest "$prefix/$rel")" "$rel" "${kept_copy[$rel]}"
    else
      printf 'file\t%s\t%s\n' "$(digest "$prefix/$rel")" "$rel"
    fi
  done
  for dir in "${made[@]}"; do printf 'dir\t%s\n' "$dir"; done
} >"$manifest.new"
mv -f -- "$manifest.new" "$manifest"

echo "Sumbuddy installed under $prefix:"
echo "  program   $prefix/bin/sumbuddy"
echo "  pictures  $prefix/share/sumbuddy/"
echo "  menu      $prefix/share/applications/sumbuddy.desktop"
echo "It is in the desktop's menu (Education); tools/install.sh --uninstall removes it again."
