#!/bin/sh
# Both standard outputs into one file, as on one terminal.
prog=$1; work=$2
"$prog" >"$work/out" 2>&1 </dev/null || { echo "exit code $?"; exit 1; }
printf 'cout 1\r\ncerr 1\r\ncout 2\r\ncout 3\r\ncerr 2\r\nclog 1\r\nprintf 1\r\nprintf 2\r\n' >"$work/want"
cmp "$work/want" "$work/out" || { echo "output differs:"; od -c "$work/out" | head -20; exit 1; }
