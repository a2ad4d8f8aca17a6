#!/bin/sh
# The binary is static, has no interpreter or dynamic section, and carries
# no glibc code.
prog=$1
"$prog" || { echo "program failed"; exit 1; }
if readelf -l "$prog" | grep -q INTERP; then echo "has an interpreter"; exit 1; fi
if readelf -d "$prog" 2>/dev/null | grep -q NEEDED; then echo "needs shared libraries"; exit 1; fi
if nm "$prog" | grep -E -q '__libc_start_main|GLIBC|_IO_stdin_used'; then echo "contains glibc symbols"; exit 1; fi
nm "$prog" | grep -q ' _LibInitTerm$' || { echo "vxrt entry missing"; exit 1; }
exit 0
