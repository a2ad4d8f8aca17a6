#!/bin/sh
# Runs the run tests of libstdc++'s own test suite (from GCC's source, Debian's
# gcc-12-source) twice: built with the system `g++ -m32` and its libstdc++,
# and with vxrt's `vxc++`; prints a table of the results and both pass counts.
#   sh cxxstd/testsuite/run.sh [BUILD]        (BUILD defaults to ./build)
# Environment:
#   JOBS=6         tests built and run at once
#   TIMEOUT=60     seconds per compile and per run (times the test's own factor)
#   ONLY=regex     only the tests whose path (e.g. 21_strings/basic_string/...) matches
#   SAMPLE=N       a fixed sample of N tests, spread evenly over the sorted list
#   NOVX=1         the g++ side only
#   FILESYSTEM=0   leave out the tests that need std::filesystem
#   TARBALL        the GCC source (default /usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz)
#   TESTSUITE      an unpacked libstdc++-v3/testsuite to use instead
#   WORK           work folder (default BUILD/cxxstd-testsuite)
#   GXX, VXCXX     the two compilers (default g++ and BUILD/bin/vxc++)
# See docs/cxx.md, "Running libstdc++'s test suite".
set -eu
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
WORK=${WORK:-$BUILD/cxxstd-testsuite}
TARBALL=${TARBALL:-/usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz}
mkdir -p "$WORK"

if [ -z "${TESTSUITE:-}" ]; then
    TESTSUITE=$WORK/src/gcc-12.2.0/libstdc++-v3/testsuite
    if [ ! -f "$WORK/src/.unpacked" ]; then
        echo "unpacking libstdc++-v3/testsuite from $TARBALL"
        rm -rf "$WORK/src"
        mkdir -p "$WORK/src"
        tar -xf "$TARBALL" -C "$WORK/src" gcc-12.2.0/libstdc++-v3/testsuite
        : > "$WORK/src/.unpacked"
    fi
fi
[ -f "$TESTSUITE/util/testsuite_hooks.h" ] || { echo "no libstdc++ test suite in $TESTSUITE" >&2; exit 1; }

export WORK TESTSUITE
export VXCXX=${VXCXX:-$BUILD/bin/vxc++}
exec python3 "$here/runner.py"
