#!/usr/bin/env bash
# The Debian packages: tools/package.sh refuses to start without what it needs and leaves
# nothing behind; then it makes both packages, which lintian finds no error in, whose
# software centre entry appstreamcli accepts, and whose version is the project's. The
# program's package is unpacked into a scratch folder (nothing is installed) and started
# there on the off-screen video driver: it finds its pictures in the package's tree. The
# toolkit's package, unpacked too, is found by find_package with no prefix given, as once
# installed in /usr: examples/hello is built on it and walked on the headless host.
#   packages_test.sh [SOURCE_DIR]
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
for tool in lintian appstreamcli dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: the package tests need $tool (tools/install-deps.sh --tests installs it)"
    exit 0
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Without a tool it needs, package.sh says which in one line, before building anything,
# and leaves the packages' folder as it was. The tool is hidden by a PATH of links to
# everything else.
for missing in cpack dpkg-shlibdeps; do
  bin=$scratch/bin-without-$missing
  mkdir -p "$bin" "$scratch/out-$missing"
  # Later folders of PATH first, so that the earlier ones' tools win, as in PATH.
  IFS=: read -r -a path_dirs <<<"$PATH"
  for ((n = ${#path_dirs[@]} - 1; n >= 0; n--)); do
    [[ -d ${path_dirs[n]} ]] && ln -sf -t "$bin" "${path_dirs[n]}"/*
  done
  rm -f -- "$bin/$missing"
  status=0
  PATH=$bin "$source_dir/tools/package.sh" --out "$scratch/out-$missing" \
    --build "$scratch/build-$missing" >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
  lines=$(wc -l <"$scratch/stderr")
  if [[ $status -eq 0 ]]; then fail "without $missing, package.sh succeeded"; fi
  if [[ $lines -ne 1 ]] || ! grep -q -- "$missing" "$scratch/stderr"; then
    fail "without $missing, package.sh said: $(cat "$scratch/stderr")"
  fi
  if [[ -n $(ls -A "$scratch/out-$missing") ]]; then
    fail "without $missing, package.sh left: $(ls -A "$scratch/out-$missing")"
  fi
  if [[ -e $scratch/build-$missing ]]; then fail "without $missing, package.sh began a build"; fi
done

# Both packages, under their names, one path a line.
out=$scratch/out
mkdir "$out"
"$source_dir/tools/package.sh" --out "$out" --build "$scratch/build" >"$scratch/paths"
mapfile -t debs <"$scratch/paths"
version=$(sed -n 's/^project(sumbuddy VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
if [[ -n $(git -C "$source_dir" status --porcelain) ]]; then
  version+="~dirty"
fi
arch=$(dpkg --print-architecture)
expected=("$out/sumbuddy_${version}-1_$arch.deb" "$out/sumbuddy-toolkit-dev_${version}-1_$arch.deb")
if [[ "${debs[*]}" != "${expected[*]}" ]]; then
  fail "package.sh printed: ${debs[*]} (not ${expected[*]})"
  exit 1
fi
for deb in "${debs[@]}"; do
  [[ -f $deb ]] || fail "no package at $deb"
done
if [[ -n $(find "$out" -mindepth 1 -name '.*') ]]; then fail "package.sh left its scratch folder"; fi
program_deb=${debs[0]}
dev_deb=${debs[1]}
ls -l "${debs[@]}"

# What Debian's own checks say; warnings are shown, errors fail.
for deb in "${debs[@]}"; do
  status=0
  lintian --fail-on error --display-info "$deb" >"$scratch/lintian" 2>&1 || status=$?
  grep -v 'running with root privileges' "$scratch/lintian" || true
  [[ $status -eq 0 ]] || fail "lintian found errors in $(basename -- "$deb")"
done

# The program's package: its fields, and its tree unpacked into a folder with a blank in
# its name.
root="$scratch/unpacked tree"
dpkg-deb -x "$program_deb" "$root"
depends=$(dpkg-deb -f "$program_deb" Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libsqlite3-0; do
  [[ $depends == *"$library ("* ]] || fail "Depends lacks a versioned $library: $depends"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [[ ${#metainfo[@]} -ne 1 || ! -f ${metainfo[0]} ]]; then
  fail "no metainfo file in the program's package"
else
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli refuses the metainfo"
  grep -q "<release version=\"${version%~dirty}\"" "${metainfo[0]}" ||
    fail "the metainfo's release is not ${version%~dirty}"
fi
for package in sumbuddy sumbuddy-toolkit-dev; do
  deb=$program_deb
  [[ $package == sumbuddy ]] || deb=$dev_deb
  changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$package/changelog.Debian.gz" | gzip -dc)
  [[ $(head -n 1 <<<"$changelog") == "sumbuddy (${version}-1) "* ]] ||
    fail "$package's changelog begins: $(head -n 1 <<<"$changelog")"
done

# Started from a folder without pictures, as the menu starts it: the pictures come from
# the package's tree. A tree with one picture taken away shows that the check would see a
# missing one: the program names it on standard error (and its title bar says "Some
# pictures are missing").
cp -a "$root" "$scratch/short tree"
rm "$scratch/short tree/usr/share/sumbuddy/seven.icn"
mkdir "$scratch/elsewhere"
# TREE SECONDS: standard error in $scratch/errors; the exit status. It waits for a picture to
# be named, SECONDS at the most: the deadline of a wait for the name where one is expected,
# and where none is, the time in which the program has long read its pictures.
run_program() {
  local status=0
  (cd "$scratch/elsewhere" &&
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$1/usr/bin/sumbuddy") 2>"$scratch/errors" &
  local pid=$!
  local end=$((SECONDS + $2))
  while ((SECONDS < end)); do
    grep -q '\.icn' "$scratch/errors" && break
    sleep 0.04
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || status=$?
  return "$status"
}
# tree | what standard error names ("" for nothing)
cases=(
  "$scratch/short tree|seven.icn"
  "$root|"
)
for case in "${cases[@]}"; do
  tree=${case%%|*}
  named=${case#*|}
  status=0
  if [[ -n $named ]]; then wait_s=60; else wait_s=3; fi
  run_program "$tree" "$wait_s" || status=$?
  [[ $status -eq 0 ]] || fail "from ${tree##*/}, the program ended with $status: $(cat "$scratch/errors")"
  if [[ -n $named ]]; then
    grep -q "$named" "$scratch/errors" || fail "from ${tree##*/}, no word of $named: $(cat "$scratch/errors")"
  elif grep -q '\.icn' "$scratch/errors"; then
    fail "from ${tree##*/}, pictures not found: $(cat "$scratch/errors")"
  fi
done

# The toolkit's package: CMake is told to look in the unpacked tree as if it were the
# system's root, and given no prefix, so find_package finds the package where a program on
# a machine with the package installed would find it.
dev_root="$scratch/dev tree"
dpkg-deb -x "$dev_deb" "$dev_root"
dev_depends=$(dpkg-deb -f "$dev_deb" Depends)
for package in libpng-dev libsdl2-dev libpng16-16; do
  [[ $dev_depends == *"$package"* ]] || fail "the toolkit's Depends lacks $package: $dev_depends"
done
hello=$scratch/hello
if cmake -S "$source_dir/examples/hello" -B "$hello" -DCMAKE_FIND_ROOT_PATH="$dev_root" \
     -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Release >"$scratch/hello.log" 2>&1 &&
   cmake --build "$hello" -j4 >>"$scratch/hello.log" 2>&1; then
  found=$(sed -n 's/^Sumbuddy_DIR:PATH=//p' "$hello/CMakeCache.txt")
  [[ $found == "$dev_root/usr/lib/"*"/cmake/Sumbuddy" ]] ||
    fail "find_package(Sumbuddy) found $found, not the toolkit's package"
  (cd "$hello" && ./hello_check "$scratch/hello.png" >/dev/null) ||
    fail "hello, built on the toolkit's package, failed its check"
else
  cat "$scratch/hello.log" >&2
  fail "hello does not build on the toolkit's package"
fi

if [[ $failures -ne 0 ]]; then
  echo "package tests: $failures failed" >&2
  exit 1
fi
echo "packages made, checked, unpacked, started and built on: all as expected"
