#!/bin/sh
# bench/vxfilt.sh BUILD SRC: vxfilt over a file of 100,000 encoded names, one
# a line (member functions, functions, variables, templates, operators and
# special names made from a fixed pseudo-random sequence).  There is no
# other filter for this encoding to compare with, so the figures are
# absolute: names per second (median wall-clock time of BENCH_RUNS runs),
# peak resident set, and instructions per name (callgrind over the file
# minus callgrind over an empty input, divided by the number of names).
#
#   cmake --build build --target bench_vxfilt
#
# Environment: BENCH_RUNS (default 5), BENCH_NO_CALLGRIND=1, BENCH_NAMES
# (default 100000).
set -u
BUILD=$(cd "${1:?usage: vxfilt.sh BUILD SRC}" && pwd)
SRC=$(cd "${2:?usage: vxfilt.sh BUILD SRC}" && pwd)
RUNS=${BENCH_RUNS:-5}
NAMES=${BENCH_NAMES:-100000}
OUT=$BUILD/bench
VXFILT=$BUILD/bin/vxfilt
mkdir -p "$OUT" || exit 1
[ -x "$VXFILT" ] || { echo "no $VXFILT: build first"; exit 1; }
${CC:-gcc} -O2 -o "$OUT/peak" "$SRC/support/peak.c" || exit 1

awk -v n="$NAMES" 'BEGIN {
    nc = split("7istream 7ostream 9streambuf 7filebuf 3ios 8ifstream 12strstreambuf Q2_3ios4Init 3FooXTiT3BarXTi__ 9Qualifier 12FunctionName 3Map", cls, " ")
    nf = split("get put read write getline ignore seekg tellp __ct __dt __pl __as __ls __rs __opPc __eq __vc flush open close setf width", fns, " ")
    na = split("i Ui c Pc PCc RC7istream l Ul PFi_v d PUc R3Foo Q2_3Foo3Bar P3FooXTi_ RC9streambuf Uc s PFPc_i M3Fooi e", arg, " ")
    seed = 12345
    for (k = 0; k < n; k++) {
        seed = (seed * 1103515245 + 12345) % 2147483648; r = int(seed / 256)
        c = cls[1 + r % nc]; f = fns[1 + int(r / 16) % nf]; form = int(r / 512) % 10
        args = ""; m = 1 + int(r / 8192) % 4
        for (j = 0; j < m; j++) {
            seed = (seed * 1103515245 + 12345) % 2147483648
            a = arg[1 + int(seed / 256) % na]
            if (j > 0 && a == "e") a = "T1"
            args = args a
            if (a == "e") break
        }
        if (form < 6) print f "__" c (form == 5 ? "C" : "") "F" args
        else if (form == 6) print f "__F" args
        else if (form == 7) print "x" k "__" c (k % 3 ? "" : "S")
        else if (form == 8) print "__vft" c
        else print "__sinit_file" k "_cpp"
    }
}' >"$OUT/names.txt"
: >"$OUT/empty.txt"

lines=$("$VXFILT" <"$OUT/names.txt" | wc -l)
"$VXFILT" <"$OUT/names.txt" >"$OUT/names.out"
left=$(awk 'NR == FNR { a[NR] = $0; next } a[FNR] == $0 { n++ } END { print n + 0 }' "$OUT/names.txt" "$OUT/names.out")
rm -f "$OUT/names.out"
[ "$lines" = "$NAMES" ] || { echo "vxfilt wrote $lines lines for $NAMES names"; exit 1; }

now_ns() { date +%s%N; }
: >"$OUT/t.vxfilt"
i=0
while [ $i -lt "$RUNS" ]; do
    t0=$(now_ns); "$VXFILT" <"$OUT/names.txt" >/dev/null; t1=$(now_ns)
    echo $(( (t1 - t0) / 1000 )) >>"$OUT/t.vxfilt"
    i=$((i + 1))
done
us=$(sort -n "$OUT/t.vxfilt" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
kb=$("$OUT/peak" "$VXFILT" <"$OUT/names.txt" 2>&1 >/dev/null | tail -n 1)
kb0=$("$OUT/peak" "$VXFILT" <"$OUT/empty.txt" 2>&1 >/dev/null | tail -n 1)

ir=-
if [ -z "${BENCH_NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null 2>&1; then
    count() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$VXFILT" <"$1" 2>&1 >/dev/null |
            sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' | tail -n 1
    }
    full=$(count "$OUT/names.txt"); none=$(count "$OUT/empty.txt")
    ir=$(awk -v a="$full" -v b="$none" -v n="$NAMES" 'BEGIN { printf "%.0f", (a - b) / n }')
fi
bytes=$(wc -c <"$OUT/names.txt")
rm -f "$OUT/t.vxfilt" "$OUT/empty.txt"
printf 'vxfilt: %s names (%s bytes), %s left as they stand, median of %s runs\n' "$NAMES" "$bytes" "$left" "$RUNS"
awk -v n="$NAMES" -v us="$us" 'BEGIN { printf "  wall       %.1f ms, %.0f names/s, %.2f us/name\n", us / 1000, n / (us / 1e6), us / n }'
printf '  peak RSS   %s KB (%s KB on empty input)\n' "$kb" "$kb0"
printf '  per name   %s instructions (callgrind)\n' "$ir"
