#!/bin/sh
# Runs the program with standard output and standard error on one file.
prog=$1; work=$2
"$prog" >"$work/out" 2>&1 || { echo "exit code $?"; exit 1; }
{
    printf 'err1\r\nerr2 err3\r\nout1\r\n'
    head -c 4091 /dev/zero | tr '\0' x
    printf 'err4\r\nyend\r\n'
} >"$work/want"
cmp "$work/want" "$work/out" || { echo "output differs:"; od -c "$work/out" | head -20; exit 1; }
