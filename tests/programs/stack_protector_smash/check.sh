#!/bin/sh
# Reported through the fault report, ended as an unhandled fault (SIGABRT).
prog=$1; work=$2
"$prog" >"$work/out" 2>"$work/err"; rc=$?
tr -d '\r' <"$work/err" >"$work/e"
[ $rc -eq 134 ] || { echo "exit code $rc, expected 134"; cat "$work/e"; exit 1; }
grep -q '^before$' "$work/e" || { echo "no output before the call"; exit 1; }
grep -q '^Bad stack exception (C0000027) at EIP = [0-9A-F]\{8\} on thread' "$work/e" ||
    { echo "no bad-stack report:"; cat "$work/e"; exit 1; }
grep -q '^Process terminating\.$' "$work/e" || { echo "report not ended"; exit 1; }
grep -q 'returned' "$work/e" && { echo "the smashed function returned"; exit 1; }
exit 0
