# Builds the program again with -vxdebug-heap and runs each scenario: the
# report on standard error (addresses replaced by 0xADDRESS), the result, and
# standard output.  The build without the option uses the plain heap.
prog=$1; work=$2; dir=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$(dirname "$prog")/../../bin" && pwd)
fail=0
[ "$("$prog" clean | tr -d '\r')" = "plain heap
0" ] || { echo "plain build: wrong output"; fail=1; }
(cd "$dir" && "$bin/vxcc" -vxdebug-heap -O1 -Wall -Werror -o "$work/dbg" main.c) || exit 1
for s in overrun twice after foreign dump clean; do
    (cd "$work" && ./dbg $s >"$s.out" 2>"$s.raw"; echo $? >"$s.rc")
    sed 's/0x[0-9A-F]\{8\}/0xADDRESS/g' "$work/$s.raw" >"$work/$s.err"
    want_rc=3; [ $s = dump ] || [ $s = clean ] && want_rc=0
    [ "$(cat "$work/$s.rc")" = $want_rc ] || { echo "$s: exit code $(cat "$work/$s.rc"), expected $want_rc"; fail=1; }
    cmp -s "$work/$s.err" "$dir/expected.$s.err" || { echo "$s: stderr differs"; diff "$dir/expected.$s.err" "$work/$s.err" | head -20; fail=1; }
    head -1 "$work/$s.out" | tr -d '\r' | grep -qx 'debug heap' || { echo "$s: not built against the debug heap"; fail=1; }
done
[ "$(sed -n 2p "$work/clean.out" | tr -d '\r')" = 0 ] || { echo "clean: _heapmin result"; fail=1; }
exit $fail
