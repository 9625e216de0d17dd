#!/usr/bin/env bash
# The install as a new user meets it: a copy of the tree as git has it (the files it knows,
# with their working changes, and new files it does not ignore; no build tree) is installed
# exactly as the README gives it, tools/install.sh --prefix DIR, into an empty prefix. The
# installed program answers --version and its manual page names the prefix's picture
# folder; then tools/install.sh --prefix DIR --uninstall leaves the prefix empty.
# Then the copy is made a repository of its own, and tools/package.sh's version is checked:
# its own packages in an --out folder inside the tree and its --build folder do not make it
# ~dirty, a new file does. (The release build and CPack are left out there: the version is
# settled when the build is configured.)
#   fresh_clone_test.sh [SOURCE_DIR]
# The build's jobs: CMAKE_BUILD_PARALLEL_LEVEL, else as many as there are cores, at most 4.
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
started=$SECONDS
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cores=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores < 4 ? cores : 4))}

tree=$scratch/tree
mkdir "$tree"
git -C "$source_dir" ls-files -z -co --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e $source_dir/$file || -L $source_dir/$file ]]; then printf '%s\0' "$file"; fi
  done | tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
[[ ! -e $tree/build && ! -e $tree/build-release ]] || fail "the copy holds a build tree"

prefix=$scratch/prefix
mkdir "$prefix"
cd "$tree"
echo "+ tools/install.sh --prefix $prefix   (in a copy of the tree, -j$CMAKE_BUILD_PARALLEL_LEVEL)"
tools/install.sh --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "tools/install.sh --prefix DIR failed in a fresh copy"; }
"$prefix/bin/sumbuddy" --version >"$scratch/version" || fail "the installed program does not start"
version=$(sed -n 's/^project(sumbuddy VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
grep -qF "$version" "$scratch/version" || fail "--version says: $(cat "$scratch/version")"
data_dir=$prefix/share/sumbuddy
[[ -f $data_dir/plus.icn ]] || fail "no pictures in $data_dir"
gzip -dc "$prefix/share/man/man1/sumbuddy.1.gz" | grep -qF "${data_dir//-/\\-}/*.icn" ||
  fail "the manual page does not name $data_dir: $(gzip -dc "$prefix/share/man/man1/sumbuddy.1.gz" | grep -A2 '^\.SH FILES')"
echo "+ tools/install.sh --prefix $prefix --uninstall"
tools/install.sh --prefix "$prefix" --uninstall >"$scratch/uninstall.log" 2>&1 ||
  { cat "$scratch/uninstall.log" >&2; fail "the uninstall failed"; }
[[ -z $(ls -A "$prefix") ]] || fail "the uninstall left: $(cd "$prefix" && find . -mindepth 1)"
echo "installed from a fresh copy and uninstalled, in $((SECONDS - started)) s"

# ---- The package's version -----------------------------------------------------------------
git init -q .
git add -A
git -c user.name=test -c user.email=test@example.org commit -qm "the tree" --no-gpg-sign
# Configuring is real; the release build and CPack are not (CPack's stand-in makes empty
# packages named with the version the configure settled on).
real_cmake=$(command -v cmake)
mkdir "$scratch/bin"
cat >"$scratch/bin/cmake" <<EOF
#!/usr/bin/env bash
[[ \$1 == --build ]] && exit 0
exec "$real_cmake" "\$@"
EOF
cat >"$scratch/bin/cpack" <<'EOF'
#!/usr/bin/env bash
while [[ $# -gt 0 && $1 != -B ]]; do shift; done
version=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
touch "$2/sumbuddy_${version}-1_all.deb" "$2/sumbuddy-toolkit-dev_${version}-1_all.deb"
EOF
chmod +x "$scratch/bin/cmake" "$scratch/bin/cpack"
package_version() {  # ARGS...: the version of the packages tools/package.sh makes
  local first
  PATH=$scratch/bin:$PATH tools/package.sh "$@" >"$scratch/package.out" 2>"$scratch/package.err" ||
    { cat "$scratch/package.err" >&2; fail "tools/package.sh $* failed"; }
  first=$(head -n 1 "$scratch/package.out")
  first=${first##*/sumbuddy_}
  echo "${first%_all.deb}"
}
mkdir debs
# arguments | what is there before | the version
cases=(
  "--out debs||$version-1"
  "--out debs|the packages of the run before|$version-1"
  "--out debs --build pkgbuild|a build folder .gitignore does not name|$version-1"
  "--out debs --build pkgbuild|a new file|$version~dirty-1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args before expected <<<"$case"
  [[ $before == "a new file" ]] && echo "new" >notes.txt
  read -r -a words <<<"$args"
  got=$(package_version "${words[@]}")
  [[ $got == "$expected" ]] || fail "tools/package.sh ${words[*]} ($before): version $got, not $expected"
done
echo "fresh copy installed and uninstalled; package versions as expected: $((SECONDS - started)) s in all"
