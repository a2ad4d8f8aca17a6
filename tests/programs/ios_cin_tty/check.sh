#!/bin/sh
# Runs the program on a pseudo-terminal and types a line once the prompt is
# there: script(1) from util-linux, or python3's pty module where script is
# missing.
prog=$1; work=$2
: >"$work/raw"
type_line() {
    i=0
    while [ $i -lt 100 ] && ! grep -q 'number?' "$work/raw"; do sleep 0.1; i=$((i + 1)); done
    printf '21\n'
}
if command -v script >/dev/null 2>&1; then
    type_line | script -qec "$prog" /dev/null >"$work/raw" 2>&1 || { echo "exit code $?"; exit 1; }
elif command -v python3 >/dev/null 2>&1; then
    type_line | python3 -c 'import pty, sys, os
rc = pty.spawn([sys.argv[1]])
sys.exit(os.waitstatus_to_exitcode(rc) if hasattr(os, "waitstatus_to_exitcode") else rc >> 8)' "$prog" \
        >"$work/raw" 2>&1 || { echo "exit code $?"; exit 1; }
else
    echo "no way to make a pseudo-terminal"; exit 1
fi
# The terminal echoes the typed line; line ends become CR LF on the way out.
tr -d '\r' <"$work/raw" >"$work/out"
printf 'tty 11 number? 21\ngot 42\n' >"$work/want"
cmp "$work/want" "$work/out" || { echo "output differs:"; od -c "$work/raw" | head; exit 1; }
