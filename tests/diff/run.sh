#!/bin/sh
# Runs a differential program on both sides and compares the outputs:
#   run.sh vxrt-program system-program [comparer]
# vxrt's standard output is a text stream (LF written as CR LF): line ends
# are made LF before comparing.
vx=$1; sys=$2; cmp=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; echo "0 passed, 1 failed"; exit 1; }
"$vx" </dev/null >"$work/vx.raw" || fail "the vxrt program failed"
"$sys" </dev/null >"$work/sys.out" || fail "the system program failed"
sed 's/\r$//' "$work/vx.raw" >"$work/vx.out"
if [ -n "$cmp" ]; then
    exec "$cmp" "$work/vx.out" "$work/sys.out"
fi
diff "$work/vx.out" "$work/sys.out" >"$work/diff" || { head -40 "$work/diff"; fail "the outputs differ"; }
echo "1 passed, 0 failed"
