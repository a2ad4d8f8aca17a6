#!/bin/sh
# An autoconf-generated configure script and its makefile with CC=vxcc, as a
# user would run them: the compiler works, programs run (not a cross build),
# the math library is found, the POSIX names are found, and the program built
# with "-lm" is a static vxrt program that runs.
prog=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$(dirname "$prog")/../.." && pwd)
fail() { echo "$*"; exit 1; }
cp -r "$here/project" "$work/src" && cd "$work/src" || fail "cannot copy the project"
CC="$build/bin/vxcc" ./configure >"$work/log" 2>&1 || { cat "$work/log"; fail "configure failed"; }
for want in "whether the C compiler works... yes" "whether we are cross compiling... no" \
            "for sqrt in -lm... yes" "for unistd.h... yes" "for sys/stat.h... yes" \
            "for sys/time.h... yes" "for gettimeofday... yes" "for lstat... yes" \
            "for getopt... yes" "for ssize_t... yes" "size of long... 4"; do
    grep -qF "checking $want" "$work/log" || { cat "$work/log"; fail "configure did not find: $want"; }
done
grep -q 'ac_cv_search_cos=.none required' config.log || fail "cos needed a library"
make >>"$work/log" 2>&1 || { cat "$work/log"; fail "make failed"; }
grep -q -- '-o demo demo.o -lm' "$work/log" || fail "the link did not name -lm"
out=$(./demo | tr -d '\r')
[ "$out" = "found 15, sizeof(long) 4, cos(0) 1.0" ] || fail "demo printed: $out"
if command -v readelf >/dev/null; then
    readelf -l demo | grep -q INTERP && fail "demo has an interpreter"
fi
exit 0
