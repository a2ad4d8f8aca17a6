#!/bin/sh
# bench/run.sh BUILD SRC: builds every SRC/*.c twice, with BUILD/bin/vxcc and
# with the system compiler and C library (gcc -m32 -O2), and runs them side by
# side.  A program may name its phases in a line "BENCH_PHASES: a b c"; each
# phase is a run with the phase as the argument.  Both builds must end with
# the same exit status (the programs' checksum).  C++ sources (SRC/*.cpp) are
# built with BUILD/bin/vxc++ and with the system g++ and its C++ library.  A
# line "BENCH_SYSTEM_LIBS: -lm" names libraries the system build links.
#
# Per phase: instructions executed (valgrind --tool=callgrind), the median
# wall-clock time of BENCH_RUNS runs of each build, alternating, and the peak
# resident set (VmHWM at exit).  Ratios are vxrt / glibc: below 1 is better.
#
# Environment: BENCH_RUNS (default 5), BENCH_ONLY (a program name),
# BENCH_NO_CALLGRIND=1 to skip the instruction counts, CC (default gcc).
set -u
BUILD=$(cd "${1:?usage: run.sh BUILD SRC}" && pwd)
SRC=$(cd "${2:?usage: run.sh BUILD SRC}" && pwd)
RUNS=${BENCH_RUNS:-5}
CC=${CC:-gcc}
CXX=${CXX:-g++}
OUT=$BUILD/bench
mkdir -p "$OUT" || exit 1

$CC -O2 -o "$OUT/peak" "$SRC/support/peak.c" || exit 1

# glibc statically linked when the system can, so that neither side counts a
# dynamic loader.
GLIBC_LINK=-static
echo 'int main(void){return 0;}' > "$OUT/probe.c"
$CC -m32 -O2 -static -o "$OUT/probe" "$OUT/probe.c" 2>/dev/null || GLIBC_LINK=
rm -f "$OUT/probe" "$OUT/probe.c"

CALLGRIND=1
[ -n "${BENCH_NO_CALLGRIND:-}" ] && CALLGRIND=
command -v valgrind >/dev/null 2>&1 || { CALLGRIND=; echo "valgrind not found: no instruction counts"; }

now_ns() { date +%s%N; }

# Instructions executed by one run ("-" when not measured).
instructions() {
    [ -n "$CALLGRIND" ] || { echo -; return; }
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' | tail -n 1)
    echo "${n:--}"
}

# Peak resident set in KB of one run ("-" when it cannot be read).
peak_kb() {
    kb=$("$OUT/peak" "$@" 2>&1 >/dev/null | tail -n 1)
    case $kb in ''|*[!0-9]*) echo - ;; *) echo "$kb" ;; esac
}

median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

status=0
printf 'vxrt: %s   glibc: %s -m32 -O2 %s   runs: %s\n' "$BUILD/bin/vxcc -O2" "$CC" "$GLIBC_LINK" "$RUNS"
printf '%-14s %14s %14s %6s %9s %9s %6s %9s %9s %6s\n' benchmark "Ir vxrt" "Ir glibc" ratio \
    "ms vxrt" "ms glibc" ratio "KB vxrt" "KB glibc" ratio
for src in "$SRC"/*.c "$SRC"/*.cpp; do
    [ -f "$src" ] || continue
    case $src in
        *.cpp) name=$(basename "$src" .cpp); vxdrv=$BUILD/bin/vxc++; sysdrv=$CXX ;;
        *)     name=$(basename "$src" .c);   vxdrv=$BUILD/bin/vxcc;  sysdrv=$CC ;;
    esac
    [ -n "${BENCH_ONLY:-}" ] && [ "$BENCH_ONLY" != "$name" ] && continue
    vx=$OUT/$name.vxrt
    gl=$OUT/$name.glibc
    syslibs=$(sed -n 's/.*BENCH_SYSTEM_LIBS: *\([-a-zA-Z0-9_ ]*\).*/\1/p' "$src" | head -n 1)
    "$vxdrv" -O2 -o "$vx" "$src" || { status=1; continue; }
    $sysdrv -m32 -O2 $GLIBC_LINK -o "$gl" "$src" $syslibs || { status=1; continue; }
    phases=$(sed -n 's/.*BENCH_PHASES: *\([a-z0-9_ ]*\).*/\1/p' "$src" | head -n 1)
    [ -n "$phases" ] || phases=-
    for ph in $phases; do
        if [ "$ph" = - ]; then arg=; label=$name; else arg=$ph; label=$name/$ph; fi
        "$vx" $arg; rv=$?
        "$gl" $arg; rg=$?
        if [ $rv != $rg ]; then
            echo "$label: exit status $rv on vxrt, $rg on glibc"
            status=1
            continue
        fi
        iv=$(instructions "$vx" $arg)
        ig=$(instructions "$gl" $arg)
        : > "$OUT/t.vxrt"
        : > "$OUT/t.glibc"
        i=0
        while [ $i -lt "$RUNS" ]; do
            t0=$(now_ns); "$vx" $arg; t1=$(now_ns)
            echo $(( (t1 - t0) / 1000 )) >> "$OUT/t.vxrt"
            t0=$(now_ns); "$gl" $arg; t1=$(now_ns)
            echo $(( (t1 - t0) / 1000 )) >> "$OUT/t.glibc"
            i=$((i + 1))
        done
        wv=$(median < "$OUT/t.vxrt" | awk '{printf "%.1f", $1 / 1000}')
        wg=$(median < "$OUT/t.glibc" | awk '{printf "%.1f", $1 / 1000}')
        pv=$(peak_kb "$vx" $arg)
        pg=$(peak_kb "$gl" $arg)
        printf '%-14s %14s %14s %6s %9s %9s %6s %9s %9s %6s\n' "$label" "$iv" "$ig" "$(ratio "$iv" "$ig")" \
            "$wv" "$wg" "$(ratio "$wv" "$wg")" "$pv" "$pg" "$(ratio "$pv" "$pg")"
    done
done
rm -f "$OUT/t.vxrt" "$OUT/t.glibc"
exit $status
