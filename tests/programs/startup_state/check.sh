#!/bin/sh
# The environment vector's size rule and the TEMPMEM values that qualify,
# each with an environment of exactly the strings given; standard output's
# device flag and buffering by what it is connected to.
prog=$1; work=$2
fail() { echo "$*"; exit 1; }
vars() { i=1; while [ $i -le "$1" ]; do printf 'V%d=%d ' $i $i; i=$((i + 1)); done; }

# shellcheck disable=SC2046
[ "$(env -i "$prog")" = "0 1 1 0" ] || fail "empty environment: $(env -i "$prog")"
got=$(env -i $(vars 16) "$prog"); [ "$got" = "16 17 1 0" ] || fail "16 strings: $got"
got=$(env -i $(vars 17) "$prog"); [ "$got" = "17 33 1 0" ] || fail "17 strings: $got"

tab=$(printf '\t')
for v in on ON On "on$tab " "oN  "; do
    got=$(env -i "TEMPMEM=$v" "$prog"); [ "${got##* }" = 1 ] || fail "TEMPMEM='$v' not on"
done
for v in onion " on" o "" off "on x"; do
    got=$(env -i "TEMPMEM=$v" "$prog"); [ "${got##* }" = 0 ] || fail "TEMPMEM='$v' taken as on"
done
"$prog" x >/dev/null; rc=$?; [ $rc = 3 ] || fail "character device: $rc"
"$prog" x >"$work/f"; rc=$?; [ $rc = 0 ] || fail "file: $rc"
rc=$( ("$prog" x; echo $? >"$work/rc") | cat; cat "$work/rc"); [ "$rc" = 1 ] || fail "pipe: $rc"
exit 0
