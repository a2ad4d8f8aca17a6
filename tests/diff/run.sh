#!/bin/sh
# Runs one differential program built against vxrt and against the system C
# library and hands both outputs to its comparison script:
#   run.sh VXRT_BINARY SYSTEM_BINARY COMPARE_SCRIPT
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
( cd "$work" && "$1" >"$work/vxrt.out" ) || { echo "vxrt build of the program failed (rc $?)"; echo "0 passed, 1 failed"; exit 1; }
( cd "$work" && "$2" >"$work/system.out" ) || { echo "system build of the program failed (rc $?)"; echo "0 passed, 1 failed"; exit 1; }
exec python3 "$3" "$work/vxrt.out" "$work/system.out"
