#!/usr/bin/env bash
# Builds Sumbuddy and installs it for the desktop's menu: the program, its pictures, a
# desktop entry and its icon, under a prefix (~/.local for a person, /usr/local as root).
#
#   tools/install.sh [--prefix DIR] [--build DIR] [--force]   install (again)
#   tools/install.sh [--prefix DIR] --child NAME [--force]    add "Sumbuddy for NAME" to the menu
#   tools/install.sh [--prefix DIR] --uninstall               remove what install put
#   tools/install.sh [--prefix DIR] --uninstall --child NAME  remove NAME's menu entry only
#
# Without --build, the whole program is built (no tests) in build-release, configured for
# the prefix. --build names a build tree that is already configured (it is built, not
# configured). --child installs the program first when the prefix does not have it yet.
# A file already under the prefix that an earlier install did not put there is not
# overwritten: the install names it and stops. --force installs over it and keeps a copy,
# which the uninstall puts back. The files installed (relative to the prefix, each with a
# digest of its content), the copies kept and the folders the install had to make are
# listed in PREFIX/share/sumbuddy/installed-files.txt, written before any file goes in, so
# that an install cut short is finished by the next install or undone by the uninstall.
# The uninstall follows that list; it removes a file only where it lies under the prefix
# and still holds what the install wrote.
set -euo pipefail

say() { echo "install.sh: $*" >&2; }

if [[ $(id -u) -eq 0 ]]; then prefix=/usr/local; else prefix=$HOME/.local; fi
build=
uninstall=0
force=0
child=0
child_name=
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=${2?--prefix needs a folder}; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    --build) build=${2?--build needs a folder}; shift 2 ;;
    --build=*) build=${1#--build=}; shift ;;
    --child) child=1; child_name=${2?--child needs a name}; shift 2 ;;
    --child=*) child=1; child_name=${1#--child=}; shift ;;
    --uninstall) uninstall=1; shift ;;
    --force) force=1; shift ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) say "unknown argument $1 (try --help)"; exit 2 ;;
  esac
done

# A child's name, as the program takes it: valid UTF-8 of 1 to 40 characters once the
# spaces at either end are trimmed, with no control character and no invisible or
# direction mark. Prints the trimmed name, or says why not and fails.
child_name_checked() {
  local LC_ALL=C.UTF-8
  local name=$1 i code
  if printf '%s' "$name" | grep -qaxv '.*'; then
    say "the child's name is not valid UTF-8"
    return 1
  fi
  while [[ $name == ' '* ]]; do name=${name# }; done
  while [[ $name == *' ' ]]; do name=${name% }; done
  if [[ ${#name} -lt 1 || ${#name} -gt 40 ]]; then
    say "the child's name must be 1 to 40 characters, not ${#name}"
    return 1
  fi
  for ((i = 0; i < ${#name}; i++)); do
    printf -v code '%d' "'${name:i:1}"
    if ((code < 0x20 || (code >= 0x7f && code <= 0x9f))); then
      say "the child's name holds a control character"
      return 1
    fi
    if (((code >= 0x200b && code <= 0x200f) || (code >= 0x202a && code <= 0x202e) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0xfeff)); then
      say "the child's name holds an invisible or direction mark (U+$(printf '%04X' "$code"))"
      return 1
    fi
  done
  printf '%s' "$name"
}
if [[ $child -eq 1 ]]; then
  child_name=$(child_name_checked "$child_name") || exit 2
fi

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
program_rel=bin/sumbuddy
entry_rel=share/applications/sumbuddy.desktop
header="# Sumbuddy under this prefix, for tools/install.sh --uninstall: kind, digest, path"

digest() { sha256sum -- "$1" | cut -d' ' -f1; }

# A path of the list that names something inside the prefix: relative, without "..",
# and with every folder on the way a real folder under the prefix (not a link out of it).
inside_prefix() {
  local rel=$1
  [[ -n $rel && $rel != /* ]] || return 1
  case /$rel/ in */../*|*/./*) return 1 ;; esac
  local real_prefix parent
  real_prefix=$(realpath -e -- "$prefix" 2>/dev/null) || return 1
  parent=$(realpath -m -- "$prefix/$(dirname -- "$rel")") || return 1
  [[ $parent == "$real_prefix" || $parent == "$real_prefix"/* ]]
}

# Where a file is written before it is renamed to its place, so that no file under the
# prefix is ever half written.
part_of() { printf '%s/.%s.installing' "$(dirname -- "$1")" "$(basename -- "$1")"; }

# For the tests: SUMBUDDY_INSTALL_STOP_AFTER=N stops the install as Ctrl+C would, after its
# N-th step (1: the list written; then each file moved aside, each file put in place; 0:
# while the list is being written).
steps=0
step_done() {
  steps=$((steps + 1))
  if [[ $steps == "${SUMBUDDY_INSTALL_STOP_AFTER:-}" ]]; then kill -INT $$; fi
}

# The list of an earlier install: entries of kind file, kept and dir, tab-separated, in
# their order (listed).
declare -A listed_sum=() kept_copy=()
listed=()
listed_dirs=()
if [[ -f $manifest && ! -L $manifest ]]; then
  while IFS=$'\t' read -r kind sum rel copy; do
    case $kind in
      file) listed_sum[$rel]=$sum ;;
      kept) listed_sum[$rel]=$sum; kept_copy[$rel]=$copy ;;
      dir) listed_dirs+=("$sum"); continue ;;
      # The list of an older install.sh: absolute paths, no digests.
      "file $prefix/"*) rel=${kind#"file $prefix/"}; listed_sum[$rel]=unknown ;;
      "dir $prefix/"*) listed_dirs+=("${kind#"dir $prefix/"}"); continue ;;
      *) continue ;;
    esac
    listed+=("$rel")
  done < <(grep -v '^#' -- "$manifest" || true)
fi

# A file there that the list names as kept aside, whose copy was never made: an install
# cut short before it moved the user's file. The file is still the user's own.
not_moved_yet() {
  local rel=$1 path=$prefix/$1 copy=${kept_copy[$1]:-}
  [[ -n $copy && ! -e $prefix/$copy && ! -L $prefix/$copy && -f $path && ! -L $path ]] &&
    [[ $(digest "$path") != "${listed_sum[$rel]}" ]]
}

# Files under the prefix that hold what the install put there (for the uninstall's word).
still_there() {
  local rel path
  [[ -d $prefix ]] || return 0
  for rel in "$@"; do
    path=$prefix/$rel
    if inside_prefix "$rel" && [[ -f $path && ! -L $path && ${listed_sum[$rel]} != unknown ]] &&
       [[ $(digest "$path") == "${listed_sum[$rel]}" ]]; then
      echo "$path"
    fi
  done
}

# Runs a step that must not be cut in two: Ctrl+C (or SIGTERM, SIGHUP) reaches neither it
# nor the commands it runs, and takes effect once it is done.
uninterrupted() {
  local caught='' status=0
  trap 'caught=INT' INT
  trap 'caught=TERM' TERM
  trap 'caught=HUP' HUP
  (trap '' INT TERM HUP; "$@") || status=$?
  trap - INT TERM HUP
  if [[ -n $caught ]]; then kill -s "$caught" $$; fi
  return "$status"
}

# Writes the list from listed, listed_sum, kept_copy and listed_dirs, with the folders it
# goes in: whole or not at all.
write_list() {
  local rel line text=$header$'\n'
  for rel in "${listed[@]}"; do
    if [[ -n ${kept_copy[$rel]:-} ]]; then
      printf -v line 'kept\t%s\t%s\t%s\n' "${listed_sum[$rel]}" "$rel" "${kept_copy[$rel]}"
    else
      printf -v line 'file\t%s\t%s\n' "${listed_sum[$rel]}" "$rel"
    fi
    text+=$line
  done
  for rel in "${listed_dirs[@]}"; do printf -v line 'dir\t%s\n' "$rel"; text+=$line; done
  uninterrupted put_list "$text"
}
put_list() {
  mkdir -p -- "$prefix/$list_dir" || return
  if [[ ${SUMBUDDY_INSTALL_STOP_AFTER:-} == 0 ]]; then kill -INT $$; fi
  printf '%s' "$1" >"$manifest.new" && mv -f -- "$manifest.new" "$manifest"
}

# Takes one file of the list off the prefix: removes it if it still holds what the install
# wrote (else names it in kept), and puts back what was there before.
kept=()
take_off() {
  local rel=$1 path=$prefix/$1 copy=${kept_copy[$1]:-}
  if ! inside_prefix "$rel"; then
    kept+=("$rel (not under the prefix)")
    return
  fi
  rm -f -- "$(part_of "$path")"
  if not_moved_yet "$rel"; then
    return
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
  # What was there before the install goes back where the installed file has gone.
  if [[ -z $copy ]] || ! inside_prefix "$copy" || [[ ! -e $prefix/$copy && ! -L $prefix/$copy ]]; then
    return
  fi
  if [[ -e $path || -L $path ]]; then
    kept+=("$prefix/$copy (the file it was in front of is still there)")
  else
    mv -- "$prefix/$copy" "$path"
  fi
}

# The list goes with the folders the copies were kept in and those the install made,
# deepest first, as far as they are empty now.
remove_list_and_folders() {
  rm -f -- "$manifest" "$manifest.new"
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
}

# Says what the uninstall kept, and fails when what the install put is still there.
uninstall_outcome() {
  local still list
  if [[ ${#kept[@]} -gt 0 ]]; then
    list=$(printf '%s, ' "${kept[@]}")
    say "kept, as not what the install put there: ${list%, }"
  fi
  mapfile -t still < <(still_there "$@")
  if [[ ${#still[@]} -gt 0 ]]; then
    list=$(printf '%s, ' "${still[@]}")
    say "not removed: ${list%, } still hold what the install put there (put back as what was there before it)"
    return 1
  fi
}

# A child's menu entry: its place, and its text made from the plain entry's.
child_entry_rel() {
  local LC_ALL=C.UTF-8
  local name=$1 slug='' c i hash
  for ((i = 0; i < ${#name}; i++)); do
    c=${name:i:1}
    if [[ $c == [A-Za-z0-9] && $c == [[:ascii:]] ]]; then slug+=${c,,}; else slug+=-; fi
  done
  hash=$(printf '%s' "$name" | sha256sum | cut -c1-8)
  printf 'share/applications/sumbuddy-child-%s-%s.desktop' "$slug" "$hash"
}
child_entry_text() {  # NAME PLAIN_ENTRY
  local LC_ALL=C
  local name=$1 line arg
  # The argument as the entry's command line quotes it (", `, $ and \ escaped inside double
  # quotes), with % doubled; then, as in every string of the entry, \ written twice.
  arg=$name
  if [[ $arg =~ [^A-Za-z0-9/._+,=@-] ]]; then
    arg=${arg//\\/\\\\}
    arg=${arg//\"/\\\"}
    arg=${arg//\`/\\\`}
    arg=${arg//\$/\\\$}
    arg="\"$arg\""
  fi
  arg=${arg//%/%%}
  arg=${arg//\\/\\\\}
  # The translated names come from the plain entry, translated in the build:
  # X-Sumbuddy-Child-Name[xx]=<"Sumbuddy for %s" in xx>.
  local value shown=${name//\\/\\\\} language
  while IFS= read -r line; do
    case $line in
      Name=*) printf 'Name=Sumbuddy for %s\n' "$shown" ;;
      Name\[*) ;;
      X-Sumbuddy-Child-Name\[*\]=*)
        language=${line#X-Sumbuddy-Child-Name[}
        language=${language%%]=*}
        value=${line#*]=}
        printf 'Name[%s]=%s\n' "$language" "${value//%s/"$shown"}"
        ;;
      X-Sumbuddy-Child-Name=* | '#'*) ;;
      Exec=*) printf '%s --child %s\n' "$line" "$arg" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$2"
}

if [[ $uninstall -eq 1 ]]; then
  if [[ ! -f $manifest || -L $manifest ]]; then
    say "nothing of Sumbuddy's is installed under $prefix"
    exit 1
  fi
  if [[ $child -eq 1 ]]; then
    rel=$(child_entry_rel "$child_name")
    if [[ -z ${listed_sum[$rel]:-} ]]; then
      say "there is no menu entry for $child_name under $prefix"
      exit 1
    fi
    take_off "$rel"
    rest=()
    for other in "${listed[@]}"; do [[ $other == "$rel" ]] || rest+=("$other"); done
    listed=("${rest[@]}")
    write_list
    uninstall_outcome "$rel" || exit 1
    echo "Sumbuddy for $child_name removed from the menu under $prefix"
    exit 0
  fi
  for rel in "${listed[@]}"; do take_off "$rel"; done
  uninterrupted remove_list_and_folders
  uninstall_outcome "${listed[@]}" || exit 1
  echo "Sumbuddy removed from $prefix"
  exit 0
fi

# Files there already that are not the earlier install's own (theirs), each moved aside
# under --force; a file an install cut short was about to move aside still is.
theirs=()
refuse_theirs() {
  local rel new=()
  for rel in "$@"; do
    if [[ -z ${kept_copy[$rel]:-} ]]; then new+=("$rel"); fi
  done
  if [[ ${#new[@]} -gt 0 && $force -eq 0 ]]; then
    for rel in "${new[@]}"; do say "$prefix/$rel is there already and is not Sumbuddy's"; done
    say "nothing installed; --force installs over them and keeps a copy, which --uninstall puts back"
    exit 1
  fi
}
find_theirs() {
  local rel path
  for rel in "$@"; do
    path=$prefix/$rel
    if [[ -d $path && ! -L $path ]]; then
      say "$path is a folder where the install puts a file; stopping"
      exit 1
    fi
    if [[ ( -e $path || -L $path ) && -z ${listed_sum[$rel]:-} ]] || not_moved_yet "$rel"; then
      theirs+=("$rel")
    fi
  done
  refuse_theirs "${theirs[@]}"
}
# Puts the files in: FROM_DIR REL... (the list is written already). What was there is
# moved aside first (a link as the link it is), then each file is written beside its place
# and renamed to it.
put_files() {
  local from=$1 rel path part
  shift
  for rel in "${theirs[@]}"; do
    mkdir -p -- "$prefix/$(dirname -- "${kept_copy[$rel]}")"
    mv -f -T -- "$prefix/$rel" "$prefix/${kept_copy[$rel]}"
    echo "kept a copy of $prefix/$rel in $prefix/${kept_copy[$rel]}"
    step_done
  done
  for rel in "$@"; do
    path=$prefix/$rel
    part=$(part_of "$path")
    mkdir -p -- "$(dirname -- "$path")"
    rm -f -- "$part"
    cp -P --preserve=mode,timestamps -- "$from/$rel" "$part"
    mv -f -T -- "$part" "$path"
    step_done
  done
}
# Adds files to the list (or updates them on it): FROM_DIR REL...
list_files() {
  local from=$1 rel
  shift
  for rel in "$@"; do
    [[ -n ${listed_sum[$rel]:-} ]] || listed+=("$rel")
    listed_sum[$rel]=$(digest "$from/$rel")
  done
  for rel in "${theirs[@]}"; do
    [[ -n ${kept_copy[$rel]:-} ]] || kept_copy[$rel]=$copies_dir/$rel
  done
}

stage=$(mktemp -d)
trap 'rm -rf -- "$stage"' EXIT

# The program is there when the list has it and its file and plain menu entry are what
# the install put.
program_there() {
  local rel
  for rel in "$program_rel" "$entry_rel"; do
    [[ -n ${listed_sum[$rel]:-} && -f $prefix/$rel && ! -L $prefix/$rel ]] || return 1
    [[ $(digest "$prefix/$rel") == "${listed_sum[$rel]}" ]] || return 1
  done
}

if [[ $child -eq 0 ]] || ! program_there; then
  if [[ -z $build ]]; then
    build=$source_dir/build-release
    tools/install-deps.sh
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DSUMBUDDY_TESTS=OFF -DSUMBUDDY_BENCH=OFF >/dev/null
  fi
  # Everything the tree builds, so that whatever the install takes is made.
  cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

  # What the install will put, learnt from an install into a scratch folder first, so that
  # what it would overwrite and the folders it is going to make are known before it runs;
  # the files are then copied from there.
  DESTDIR=$stage/tree cmake --install "$build" --prefix "$prefix" --component Runtime >/dev/null
  from=$stage/tree$prefix
  files=()
  while IFS= read -r -d '' path; do
    rel=${path#"$from"/}
    if [[ $rel == "$path" ]]; then
      say "the install puts ${path#"$stage/tree"}, which is not under $prefix; stopping"
      exit 1
    fi
    files+=("$rel")
  done < <(find "$stage/tree" \( -type f -o -type l \) -print0 | sort -z)
  find_theirs "${files[@]}"

  declare -A seen=()
  for dir in "${listed_dirs[@]}"; do seen[$dir]=1; done
  for rel in "${files[@]}" "$list_name" "$copies_dir/x"; do
    dir=$(dirname -- "$rel")
    while [[ $dir != . && ! -e $prefix/$dir && -z ${seen[$dir]:-} ]]; do
      seen[$dir]=1
      listed_dirs+=("$dir")
      dir=$(dirname -- "$dir")
    done
  done
  # The prefix itself and the folders above it that are not there yet: ., .., ../.. and so on.
  up=.
  above=$prefix
  while [[ $above != / && ! -e $above && -z ${seen[$up]:-} ]]; do
    seen[$up]=1
    listed_dirs+=("$up")
    if [[ $up == . ]]; then up=..; else up=../$up; fi
    above=$(dirname -- "$above")
  done

  # The list first (with what an earlier install listed and this one does not put, such
  # as the children's entries), then the files.
  list_files "$from" "${files[@]}"
  write_list
  step_done
  put_files "$from" "${files[@]}"
  theirs=()
  echo "Sumbuddy installed under $prefix:"
  echo "  program   $prefix/$program_rel"
  echo "  pictures  $prefix/share/sumbuddy/"
  echo "  menu      $prefix/$entry_rel"
  echo "It is in the desktop's menu (Education); tools/install.sh --uninstall removes it again."
  [[ $child -eq 1 ]] || exit 0
fi

# A child's own menu entry, beside the plain one.
rel=$(child_entry_rel "$child_name")
mkdir -p -- "$stage/child/$(dirname -- "$rel")"
child_entry_text "$child_name" "$prefix/$entry_rel" >"$stage/child/$rel"
find_theirs "$rel"
list_files "$stage/child" "$rel"
write_list
step_done
put_files "$stage/child" "$rel"
echo "Sumbuddy for $child_name is in the desktop's menu: $prefix/$rel"
echo "tools/install.sh --uninstall --child NAME removes that entry alone."
