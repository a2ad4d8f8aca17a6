#!/bin/sh
# The program blocks in fwrite on a full pipe; the interrupt is sent then, and
# only afterwards is the pipe drained.
prog=$1; work=$2
mkfifo "$work/pipe"
"$prog" >"$work/pipe" 2>"$work/err" &
pid=$!
exec 3<"$work/pipe"
i=0
while [ ! -s "$work/err" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done
sleep 0.3
kill -INT $pid
cat <&3 >"$work/out"
exec 3<&-
wait $pid; rc=$?
[ $rc -eq 0 ] || { echo "exit code $rc"; cat "$work/err"; exit 1; }
size=$(wc -c <"$work/out")
[ "$size" -eq $((1024 * 1024)) ] || { echo "got $size bytes"; exit 1; }
printf 'R~caught SIGINT\r\ndone\r\n' >"$work/want"
cmp -s "$work/want" "$work/err" || { echo "stderr: $(od -c "$work/err" | head)"; exit 1; }
exit 0
