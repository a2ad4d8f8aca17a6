#!/bin/sh
# The TLS program's output, and a canary that differs from run to run.
prog=$1; work=$2
want=$(printf '42 tls 5 0 7\nself ok\ncanary low byte 0, nonzero 1')
out=$("$prog" 2>"$work/c1" | tr -d '\r') || { echo "run failed"; exit 1; }
[ "$out" = "$want" ] || { echo "printed: $out"; exit 1; }
"$prog" >/dev/null 2>"$work/c2" || exit 1
"$prog" >/dev/null 2>"$work/c3" || exit 1
if cmp -s "$work/c1" "$work/c2" && cmp -s "$work/c2" "$work/c3"; then
    echo "the canary is the same in three runs: $(cat "$work/c1")"; exit 1
fi
exit 0
