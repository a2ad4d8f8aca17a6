#!/bin/sh
# A third-party CMake project (a library, a C program and a C++ program) built
# with the toolchain file from the build tree's share directory.
prog=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$(dirname "$prog")/../.." && pwd)
fail() { echo "$*"; exit 1; }
cmake -S "$here/project" -B "$work/b" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$build/share/vxrt/toolchain.cmake" >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "configuring with the toolchain file failed"; }
cmake --build "$work/b" >>"$work/log" 2>&1 || { cat "$work/log"; fail "building failed"; }
out=$("$work/b/app" "one two" three | tr -d '\r')
[ "$out" = "3 words" ] || fail "app printed: $out"
out=$("$work/b/app_cxx" | tr -d '\r')
[ "$out" = "cxx 3 42" ] || fail "app_cxx printed: $out"
# the programs are vxrt programs: static, no interpreter
if command -v readelf >/dev/null; then
    readelf -l "$work/b/app" | grep -q INTERP && fail "app has an interpreter"
fi
exit 0
