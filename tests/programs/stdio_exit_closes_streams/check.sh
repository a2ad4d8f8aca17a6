#!/bin/sh
# Runs in the scratch directory, which also serves as TMP.
prog=$1; work=$2
cd "$work" || exit 1
TMP=$work "$prog" >/dev/null || { echo "exit code $?"; exit 1; }
printf 'never closed\r\n' >want1
printf 'reopened\r\n' >want2
cmp want1 kept.txt || { od -c kept.txt; exit 1; }
cmp want2 out.txt || { od -c out.txt; exit 1; }
left=$(ls | grep -v -e '^kept.txt$' -e '^out.txt$' -e '^want[12]$')
[ -z "$left" ] || { echo "left behind: $left"; exit 1; }
