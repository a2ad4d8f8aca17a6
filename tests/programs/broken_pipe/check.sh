#!/bin/sh
# The reader reads nothing and leaves; the program's writes must then fail.
prog=$1; work=$2
{ "$prog" 2>"$work/err"; echo $? >"$work/rc"; } | head -c 0
rc=$(cat "$work/rc")
[ "$rc" = 0 ] || { echo "exit code $rc"; exit 1; }
printf '60 109\r\n' | cmp -s - "$work/err" || { echo "stderr: $(od -c "$work/err")"; exit 1; }
exit 0
