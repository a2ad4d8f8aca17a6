#!/bin/sh
# The locale compiler refuses sources that would let the number parsers run
# past the end of a string (an empty decimal point, a NUL with the space,
# digit or letter class), naming the line; a sound source compiles and loads.
prog=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
localec="$here/../../../tools/localec/localec.py"
fail() { echo "$*"; exit 1; }

printf 'mb_cur_max 1\n\ndecimal_point ";"\n' >"$work/ok.loc"
python3 "$localec" "$work/ok.loc" "$work/ORVCTP.CLD" || fail "a sound source was refused"
(cd "$work" && DPATH= "$prog" >"$work/out") || fail "the program failed"
[ "$(tr -d "\r" <"$work/out")" = "; 3;25 4" ] || fail "unexpected output: $(cat "$work/out")"

i=0
for bad in 'decimal_point ""' 'ctype 0x00 space' 'ctype 0x00-0x08 cntrl digit' 'ctype 0 xdigit' \
           'ctype 0x00 alpha lower'; do
    i=$((i + 1))
    printf 'mb_cur_max 1\n%s\n' "$bad" >"$work/bad$i.loc"
    if python3 "$localec" "$work/bad$i.loc" "$work/bad$i.cld" 2>"$work/err"; then
        fail "accepted: $bad"
    fi
    grep -q 'line 2:' "$work/err" || fail "no line number for '$bad': $(cat "$work/err")"
    [ -e "$work/bad$i.cld" ] && fail "a file was written for '$bad'"
done
# a NUL that is only a control character is fine
printf 'mb_cur_max 1\nctype 0x00 cntrl\n' >"$work/cntrl.loc"
python3 "$localec" "$work/cntrl.loc" "$work/cntrl.cld" || fail "a control-class NUL was refused"
exit 0
