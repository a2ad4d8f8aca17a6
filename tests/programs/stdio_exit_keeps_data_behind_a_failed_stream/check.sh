#!/bin/sh
prog=$1; work=$2
cd "$work" && "$prog" || { echo "exit code $?"; exit 1; }
printf 'kept\r\n' | cmp -s - "$work/older.txt" || { echo "older.txt: $(od -c "$work/older.txt" 2>&1)"; exit 1; }
printf 'accepted\r\n' | cmp -s - "$work/broken.txt" || { echo "broken.txt: $(od -c "$work/broken.txt" 2>&1)"; exit 1; }
exit 0
