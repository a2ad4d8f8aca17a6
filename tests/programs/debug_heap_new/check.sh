# The report on standard error, addresses replaced by 0xADDRESS; abort's 3.
prog=$1; work=$2; dir=$(cd "$(dirname "$0")" && pwd)
(cd "$work" && "$prog" >out 2>raw; echo $? >rc)
sed 's/0x[0-9A-F]\{8\}/0xADDRESS/g' "$work/raw" >"$work/err"
fail=0
[ "$(cat "$work/rc")" = 3 ] || { echo "exit code $(cat "$work/rc"), expected 3"; fail=1; }
cmp -s "$work/err" "$dir/expected.err" || { echo "stderr differs"; diff "$dir/expected.err" "$work/err" | head -20; fail=1; }
exit $fail
