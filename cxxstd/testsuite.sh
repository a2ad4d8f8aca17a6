#!/bin/sh
# Runs libstdc++'s own run tests (the "dg-do run" tests of its testsuite,
# from the same source package) built with vxc++ and with the system
# g++ -m32 and its libstdc++, and lists every test that passes with g++ and
# fails with vxc++, with the first line of why.  By hand, not in CI (it
# builds some two thousand programs twice):
#   sh cxxstd/testsuite.sh [BUILD] [DIR...]
# BUILD defaults to build/; DIRs to the library's main sections.  Results
# in BUILD/cxxstd/testsuite/results.txt.  JOBS (default 6) runs in parallel;
# VXCXXFLAGS adds options to vxc++'s commands.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
[ $# -gt 0 ] && shift
dirs=${*:-18_support 19_diagnostics 20_util 21_strings 23_containers 24_iterators 25_algorithms 26_numerics 27_io}
tarball=${VXRT_GCC_SOURCE:-/usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz}
jobs=${JOBS:-6}
work=$build/cxxstd/testsuite
ts=$work/gcc-12.2.0/libstdc++-v3/testsuite
mkdir -p "$work"
if [ ! -d "$ts" ]; then
    tar -xf "$tarball" -C "$work" gcc-12.2.0/libstdc++-v3/testsuite || exit 1
fi
VX="$build/bin/vxc++ ${VXCXXFLAGS:-}"
GX="${CXX:-g++} -m32"
# The testsuite's own flags (its DejaGnu default), and its helpers.
common="-O2 -g0 -D_GLIBCXX_ASSERT -DLOCALEDIR=\".\" -fmessage-length=0 -w -I$ts/util"
for c in vx gx; do
    [ -f "$work/libtest.$c.a" ] && continue
    if [ $c = vx ]; then cxx=$VX; else cxx=$GX; fi
    rm -rf "$work/util.$c"; mkdir -p "$work/util.$c"
    for u in testsuite_hooks testsuite_allocator testsuite_character; do
        $cxx $common -c -o "$work/util.$c/$u.o" "$ts/util/$u.cc" || exit 1
    done
    ar rcs "$work/libtest.$c.a" "$work/util.$c"/*.o
done

# One test: prints "name g++-result vxc++-result vxc++'s-reason".
one() {
    t=$1; name=${t#$ts/}
    opts=$(sed -n 's/.*dg-options "\([^"]*\)".*/\1/p; s/.*dg-additional-options "\([^"]*\)".*/\1/p' "$t" | tr '\n' ' ')
    target=$(sed -n 's/.*dg-do run { target \([^ }]*\).*/\1/p' "$t" | head -1)
    std=
    case $target in
        c++98_only|c++98) std=-std=gnu++98 ;;
        c++2a|c++20) std=-std=gnu++20 ;;
        c++23|c++2b) std=-std=gnu++23 ;;
    esac
    case "$opts" in *-std=*) std= ;; esac
    case "$opts" in *-ltbb*|*-pthread*) echo "$name skip skip uses threads (TBB, pthreads)"; return ;; esac
    d=$(mktemp -d "$work/run.XXXXXX")
    cp -r "$ts/data/." "$d/"
    res=; why=
    for c in gx vx; do
        if [ $c = vx ]; then cxx=$VX; else cxx=$GX; fi
        if ! (cd "$d" && $cxx $common $std $opts -o "$d/$c" "$t" "$work/libtest.$c.a" > "$d/$c.err" 2>&1); then
            res="$res build"
            why="does not build: $(grep -m1 -E 'error|undefined reference' "$d/$c.err" | sed "s|$ts/||g; s|$d/||g" | cut -c1-200)"
            continue
        fi
        (cd "$d" && timeout 30 "./$c" < /dev/null > "$d/$c.out" 2>&1); rc=$?
        if [ $rc = 0 ]; then
            res="$res pass"; why=
        else
            res="$res fail"
            why="exit $rc: $(tail -n 3 "$d/$c.out" | tr '\n' ' ' | sed "s|$ts/||g" | cut -c1-200)"
            [ $rc = 124 ] && why="timeout"
        fi
    done
    echo "$name$res $why"
    rm -rf "$d"
}
list=$(for d in $dirs; do grep -rl "dg-do run" "$ts/$d" --include=*.cc; done | sort)
# RESUME=1 keeps the results of an interrupted run and runs the rest.
if [ -n "${RESUME:-}" ] && [ -f "$work/results.txt" ]; then
    done_list=$(cut -d' ' -f1 "$work/results.txt")
    list=$(for t in $list; do echo "$done_list" | grep -qx "${t#$ts/}" || echo "$t"; done)
else
    : > "$work/results.txt"
fi
# Each test in a subshell of its own, JOBS at a time.
n=0
for t in $list; do
    one "$t" >> "$work/results.txt" &
    n=$((n + 1))
    [ $((n % jobs)) = 0 ] && wait
done
wait
sort -o "$work/results.txt" "$work/results.txt"
total=$(grep -vc ' skip skip' "$work/results.txt")
gp=$(awk '$2 == "pass"' "$work/results.txt" | wc -l)
vp=$(awk '$3 == "pass"' "$work/results.txt" | wc -l)
skipped=$(grep -c ' skip skip' "$work/results.txt")
echo "libstdc++ run tests of: $dirs"
echo "$total tests ($skipped more need threads): g++ -m32 passes $gp, vxc++ passes $vp"
echo "passing with g++ and failing with vxc++:"
awk '$2 == "pass" && $3 != "pass" { $2 = ""; print "  " $0 }' "$work/results.txt"
