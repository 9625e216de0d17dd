#!/usr/bin/env bash
# Builds a release and makes the Debian packages with CPack, then prints each one's path on
# a line of its own:
#   sumbuddy_VERSION_ARCH.deb              the program (sudo apt install ./sumbuddy_...deb)
#   sumbuddy-toolkit-dev_VERSION_ARCH.deb  the toolkit's headers, libraries, CMake package
#                                          and picture tool
#
#   tools/package.sh [--out DIR] [--build DIR]
#
# --out is where the packages go (the current folder unless given); --build is the release
# build's folder (build-package). A package appears under its name only once it is whole.
set -euo pipefail
caller=$PWD
out=$caller
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$source_dir/build-package

while [[ $# -gt 0 ]]; do
  case $1 in
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --out=*) out=${1#--out=}; shift ;;
    --build) build=${2:?--build needs a folder}; shift 2 ;;
    --build=*) build=${1#--build=}; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
done
case $out in /*) ;; *) out=$caller/$out ;; esac

tools/install-deps.sh
need() {
  command -v "$1" >/dev/null || { echo "package.sh: $1 is missing (Debian package $2)" >&2; exit 1; }
}
need cmake cmake
need cpack cmake
need dpkg-shlibdeps dpkg-dev
need dpkg-buildflags dpkg-dev
[[ -d $out ]] || { echo "package.sh: no folder $out for the packages" >&2; exit 1; }

# The release is built with Debian's hardening flags, as Debian builds its packages, less
# the debugging information (there is no debugging symbols package to put it in) and the
# compiler's name in every object (.comment).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
export DEB_CFLAGS_MAINT_APPEND=-fno-ident DEB_CXXFLAGS_MAINT_APPEND=-fno-ident
CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
# The version says whether the tree has changes git has not got, files it does not know
# included; what this script writes itself into the tree does not count: its packages and
# scratch folder in --out, and the --build folder (as git pathspecs from the tree's top).
uncounted=()
in_tree() {  # PATH: prints it relative to the tree, or fails when it is outside it
  local rel
  rel=$(realpath -m --relative-to="$source_dir" -- "$1")
  [[ $rel != .. && $rel != ../* && $rel != *';'* ]] && printf '%s' "$rel"
}
if out_rel=$(in_tree "$out"); then
  # Folder names are matched as they are: the glob's own characters escaped.
  out_glob=$(printf '%s' "$out_rel" | sed 's/[][*?\\]/\\&/g')
  if [[ $out_rel == . ]]; then out_glob=; else out_glob+=/; fi
  for name in 'sumbuddy_*.deb' 'sumbuddy-toolkit-dev_*.deb' '.package.*/**'; do
    uncounted+=(":(top,exclude,glob)$out_glob$name")
  done
fi
if build_rel=$(in_tree "$build") && [[ $build_rel != . && -z $(git ls-files -- "$build_rel" 2>/dev/null) ]]; then
  uncounted+=(":(top,exclude,literal)$build_rel")
fi
uncounted_list=$(IFS=';'; printf '%s' "${uncounted[*]}")
# Flags are read when a build folder is first configured: configure it afresh each time, so
# that the version (which says whether the tree has uncommitted changes) is current too.
rm -f -- "$build/CMakeCache.txt"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSUMBUDDY_TESTS=OFF -DSUMBUDDY_BENCH=OFF -DSUMBUDDY_DEBIAN_PACKAGE=ON \
  -DSUMBUDDY_DEB_UNCOUNTED="$uncounted_list" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# CPack works in a scratch folder beside the packages' place, so that moving them there
# is a rename: no half-written package ever has a package's name in --out.
scratch=$(mktemp -d "$out/.package.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "package.sh: CPack failed" >&2
  exit 1
}
debs=()
for name in sumbuddy sumbuddy-toolkit-dev; do
  found=("$scratch/${name}"_*.deb)
  if [[ ${#found[@]} -ne 1 || ! -f ${found[0]} ]]; then
    cat "$scratch/cpack.log" >&2
    echo "package.sh: CPack made no package $name" >&2
    exit 1
  fi
  debs+=("${found[0]}")
done
for deb in "${debs[@]}"; do
  mv -f -- "$deb" "$out/"
  echo "$out/$(basename -- "$deb")"
done
