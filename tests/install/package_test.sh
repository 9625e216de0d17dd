#!/usr/bin/env bash
# The toolkit as a package, used from outside: installs a build into a scratch prefix (with a
# blank in its name), builds examples/hello against that prefix alone with find_package, and
# runs its check on the headless host, which walks the program and looks at what it drew.
# Also checks that the install components keep apart what the packages take: Runtime the
# program and its pictures, Development the headers, libraries, picture tool and package.
#   package_test.sh SOURCE_DIR BUILD_DIR CXX [CXX_FLAGS]
set -euo pipefail
source_dir=$1
build_dir=$2
cxx=$3
cxx_flags=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each component alone.
cmake --install "$build_dir" --prefix "$scratch/runtime" --component Runtime >/dev/null
cmake --install "$build_dir" --prefix "$scratch/dev" --component Development >/dev/null
[[ -x $scratch/runtime/bin/sumbuddy ]] || fail "Runtime has no program"
for part in include lib bin/icn_tool; do
  [[ ! -e $scratch/runtime/$part ]] || fail "Runtime holds $part"
done
[[ ! -e $scratch/dev/bin/sumbuddy && ! -e $scratch/dev/share/sumbuddy ]] || fail "Development holds the program"
for file in include/sumbuddy/gui/gui.h include/sumbuddy/host.h include/sumbuddy/bgi/graphics.h \
            include/sumbuddy/hosts/sdl/sdl_host.h include/sumbuddy/hosts/headless/headless.h \
            lib/cmake/Sumbuddy/SumbuddyConfig.cmake lib/cmake/Sumbuddy/SumbuddyConfigVersion.cmake \
            share/doc/sumbuddy-toolkit-dev/pictures.md bin/icn_tool; do
  [[ -e $scratch/dev/$file ]] || fail "Development has no $file"
done

# Everything, as one prefix; hello knows nothing but that prefix.
prefix="$scratch/my prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
hello_build=$scratch/hello
cmake -S "$source_dir/examples/hello" -B "$hello_build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$cxx_flags" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; fail "hello does not configure"; }
cmake --build "$hello_build" -j4 >"$scratch/build.log" 2>&1 ||
  { cat "$scratch/build.log" >&2; fail "hello does not build"; }
[[ -x $hello_build/hello ]] || fail "no window program"
# Any 1.x asks for this package; another major version is refused.
mkdir "$scratch/versions"
cat >"$scratch/versions/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(versions LANGUAGES CXX)
find_package(Sumbuddy 1.0 REQUIRED)
find_package(Sumbuddy 2 QUIET)
if(Sumbuddy_FOUND)
  message(FATAL_ERROR "version 2 was accepted")
endif()
find_package(Sumbuddy 0.9 QUIET)
if(Sumbuddy_FOUND)
  message(FATAL_ERROR "version 0.9 was accepted")
endif()
CMAKE
cmake -S "$scratch/versions" -B "$scratch/versions/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" >"$scratch/versions.log" 2>&1 ||
  { cat "$scratch/versions.log" >&2; fail "the package's versions are not as they should be"; }

# A program that writes its own main installs its host explicitly, with the names its one
# sumbuddy_add_program call gave (this_program.h); the window program is built, the headless
# one run.
mkdir "$scratch/own_main"
cat >"$scratch/own_main/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(own_main LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Sumbuddy 1 REQUIRED)
sumbuddy_add_program(NAME own_window TITLE "Own \"main\" – ü" FOLDER own-folder
  SOURCES window.cpp NO_INSTALL)
sumbuddy_add_program(NAME own_headless TITLE "Own \"main\" – ü" FOLDER own-folder
  HOST headless SOURCES headless.cpp NO_INSTALL)
CMAKE
cat >"$scratch/own_main/window.cpp" <<'CPP'
#include "hosts/sdl/sdl_host.h"
#include "this_program.h"
int main() {
    sdl_host::install(this_program);
    return 0;
}
CPP
cat >"$scratch/own_main/headless.cpp" <<'CPP'
#include <cstring>
#include "hosts/headless/headless.h"
#include "this_program.h"
int main() {
    headless::reset(this_program);
    const host::Program& p = host::program();
    return std::strcmp(p.name, "Own \"main\" – ü") == 0 && std::strcmp(p.folder, "own-folder") == 0 ? 0 : 1;
}
CPP
if ! cmake -S "$scratch/own_main" -B "$scratch/own_main/build" -DCMAKE_PREFIX_PATH="$prefix" \
       -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags" \
       -DCMAKE_EXE_LINKER_FLAGS="$cxx_flags" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
       >"$scratch/own_main.log" 2>&1 ||
   ! cmake --build "$scratch/own_main/build" -j4 >>"$scratch/own_main.log" 2>&1; then
  cat "$scratch/own_main.log" >&2
  fail "a program with its own main does not build"
fi
"$scratch/own_main/build/own_headless" || fail "this_program.h did not name the program to its host"

# The check walks the program where its pictures were packed.
(cd "$hello_build" && ./hello_check "$scratch/hello.png") || fail "hello_check failed"
[[ -s $scratch/hello.png ]] || fail "hello_check saved no picture"

# Installed, the program and its pictures land under the program's own folder.
cmake --install "$hello_build" --prefix "$scratch/hello-prefix" >/dev/null
for file in bin/hello share/hello/smile.icn share/hello/heart.btn; do
  [[ -e $scratch/hello-prefix/$file ]] || fail "hello's install has no $file"
done
[[ ! -e $scratch/hello-prefix/bin/hello_check ]] || fail "the check was installed"
echo "installed, hello built from the prefix alone, walked and installed: all as expected"
