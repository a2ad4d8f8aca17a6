#!/bin/sh
# Every name the library exports in this runtime's encoding demangles, and
# each one to the declaration it stands for.  New encoded exports join the
# first check by themselves; the table below pins the texts.
prog=$1; work=$2
build=$(cd "$(dirname "$prog")/../.." && pwd)
fail() { echo "$*"; exit 1; }
command -v nm >/dev/null || { echo "nm not found: skipped"; exit 0; }
nm --defined-only "$build/lib/libvxrt.a" 2>/dev/null | awk 'NF == 3 { print $3 }' |
    grep -E '^[A-Za-z_][A-Za-z0-9_]*__F[A-Za-z0-9_]+$|^__(ct|dt|nw|dl|vn|vd|as|op[a-z0-9]*)__' | sort -u >"$work/names"
[ -s "$work/names" ] || fail "no encoded exports found"
while read -r n; do
    "$build/bin/vxfilt" "$n" >/dev/null || fail "does not demangle: $n"
done <"$work/names"
cat >"$work/want" <<'TABLE'
__dl__FPv operator delete(void*)
__dl__FPvPCcUi operator delete(void*,const char*,unsigned int)
__nw__FUi operator new(unsigned int)
__nw__FUiPCcUi operator new(unsigned int,const char*,unsigned int)
__nw__FUiPCcUiPv operator new(unsigned int,const char*,unsigned int,void*)
__nw__FUiPv operator new(unsigned int,void*)
set_new_handler__FPFv_v set_new_handler(void(*)())
TABLE
while read -r n text; do
    grep -qx "$n" "$work/names" || fail "not exported: $n"
    got=$("$build/bin/vxfilt" "$n")
    [ "$got" = "$text" ] || fail "$n: '$got', expected '$text'"
done <"$work/want"
exit 0
