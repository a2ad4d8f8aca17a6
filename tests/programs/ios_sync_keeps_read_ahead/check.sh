#!/bin/sh
# From a pipe (the read-ahead cannot be given back to the handle) and from a
# file (it can).
prog=$1; work=$2
want='a=1 b=2 c=3 rest=tail'
got=$(printf '1 2\n3\ntail\n' | "$prog" | tr -d '\r')
[ "$got" = "$want" ] || { echo "pipe: got '$got'"; exit 1; }
printf '1 2\r\n3\r\ntail\r\n' > "$work/in.txt"
got=$("$prog" < "$work/in.txt" | tr -d '\r')
[ "$got" = "$want" ] || { echo "file: got '$got'"; exit 1; }
exit 0
