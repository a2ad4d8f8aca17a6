#!/bin/sh
# The message compiler: a source of the test's own compiled and used by a
# program from its current directory; malformed sources rejected; a damaged
# file reported by the runtime.
prog=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
msgc="$here/../../../tools/msgc/msgc.py"
fail() { echo "$*"; exit 1; }

cat >"$work/ok.txt" <<'SRC'
# errno 23 and 60 only
5023 Custom
     text, %% done.

5060 Host %1.
5060/0 Host code not given.
SRC
python3 "$msgc" "$work/ok.txt" -o "$work/HXR4.MSG" || fail "a valid source was rejected"
run() { (cd "$work" && VXRT_MSGFILE_DIR= DPATH= "$prog" >"$work/out" 2>"$work/err"); }
run || fail "the program failed"
printf 'x: Custom text, %% done.\r\nHost 5.\r\ny: Message not found in message file.\r\n' >"$work/want"
cmp -s "$work/want" "$work/err" || { cat "$work/err"; fail "texts from the compiled file differ"; }

long=$(python3 -c 'print("a" * 141)')
i=0
for src in '5023 a\n5023 b' '5001 100%' '5001 %0 zero' '  continued' '5001/2 %3' 'abc' \
           '5001' "5001 $long" '5001/10 x'; do
    i=$((i + 1))
    printf '%b\n' "$src" >"$work/bad$i.txt"
    python3 "$msgc" "$work/bad$i.txt" -o "$work/bad$i.msg" 2>"$work/msgc.err" &&
        fail "accepted a malformed source: $src"
    [ -s "$work/msgc.err" ] || fail "no diagnostic for: $src"
    [ -e "$work/bad$i.msg" ] && fail "wrote a file for: $src"
done

head -c 40 "$work/HXR4.MSG" >"$work/short" && mv "$work/short" "$work/HXR4.MSG"
run || fail "the program failed on a damaged file"
e='Internal library error in function: _GetErrMsg(3)\r\n'
printf "${e}x: \r\n${e}\r\n${e}y: \r\n" >"$work/want"
cmp -s "$work/want" "$work/err" || { cat "$work/err"; fail "damaged file not reported"; }
exit 0
