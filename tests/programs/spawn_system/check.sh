#!/bin/sh
# system() through the runtime's CMD.EXE, and CMD.EXE run directly from a
# shell (whose arguments arrive already split).
prog=$1; work=$2
cmd=$(dirname "$prog")/../../lib/CMD.EXE
fail=0
"$prog" >"$work/out" 2>"$work/err"; rc=$?
[ $rc = 0 ] || { echo "exit code $rc"; fail=1; }
printf 'processor: 1\r\nsingle quotes|\ntwo  spaces|\nstatus 5\r\nhere document\nstatus 0\r\nstatus 255\r\n' >"$work/want"
cmp -s "$work/want" "$work/out" || { echo "stdout:"; od -c "$work/out" | head -20; fail=1; }
[ "$(cat "$work/err")" = to-stderr ] || { echo "stderr: $(cat "$work/err")"; fail=1; }
# From a shell: the arguments after /c are the command line.
out=$("$cmd" /c 'echo "a  b" | tr a x'); rc=$?
[ "$out" = "x  b" ] && [ $rc = 0 ] || { echo "direct: '$out' $rc"; fail=1; }
# A carried line is taken only when it splits into the arguments received,
# and it never stays in the environment.
out=$(VXRT_CMDLINE='/c echo wrong' "$cmd" /c echo right)
[ "$out" = right ] || { echo "stale line: '$out'"; fail=1; }
out=$(VXRT_CMDLINE='/c echo "a  b"' "$cmd" /c echo 'a  b')
[ "$out" = "a  b" ] || { echo "carried line: '$out'"; fail=1; }
out=$(VXRT_CMDLINE=x "$cmd" /c 'echo "[$VXRT_CMDLINE]"')
[ "$out" = "[]" ] || { echo "carried line left in the environment: '$out'"; fail=1; }
"$cmd" /C exit 7; rc=$?
[ $rc = 7 ] || { echo "direct exit: $rc"; fail=1; }
# Without arguments: an interactive shell reading standard input.
out=$(echo 'echo from-stdin; exit 3' | "$cmd"); rc=$?
[ "$out" = from-stdin ] && [ $rc = 3 ] || { echo "interactive: '$out' $rc"; fail=1; }
"$cmd" /x 2>/dev/null; rc=$?
[ $rc = 1 ] || { echo "usage: $rc"; fail=1; }
exit $fail
