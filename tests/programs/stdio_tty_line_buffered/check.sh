#!/bin/sh
# Runs the program on a pseudo-terminal: script(1) from util-linux (part of
# every Debian system), or python3's pty module where script is missing.
prog=$1; work=$2
if command -v script >/dev/null 2>&1; then
    script -qec "$prog" /dev/null </dev/null >"$work/raw" 2>&1 || { echo "exit code $?"; exit 1; }
elif command -v python3 >/dev/null 2>&1; then
    python3 -c 'import pty, sys, os
rc = pty.spawn([sys.argv[1]])
sys.exit(os.waitstatus_to_exitcode(rc) if hasattr(os, "waitstatus_to_exitcode") else rc >> 8)' "$prog" \
        </dev/null >"$work/raw" 2>&1 || { echo "exit code $?"; exit 1; }
else
    echo "no way to make a pseudo-terminal"; exit 1
fi
tr -d '\r' <"$work/raw" >"$work/out"
printf 'line1\nraw\npart end\n' >"$work/want"
cmp "$work/want" "$work/out" || { echo "output differs:"; od -c "$work/raw" | head; exit 1; }
