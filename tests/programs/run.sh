#!/bin/sh
# Runs one whole program against what its folder expects:
#   stdin        standard input (else /dev/null)
#   args         command-line arguments, one line
#   env          extra environment, NAME=VALUE lines
#   rc           expected exit code (else 0)
#   expected.out expected standard output (else not compared)
#   expected.err expected standard error (else not compared)
#   check.sh     optional: runs instead, with the program as $1 and a scratch dir as $2
#   flags        extra options for the driver that builds the program (one line)
dir=$1; prog=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
if [ -f "$dir/check.sh" ]; then
    sh "$dir/check.sh" "$prog" "$work"; rc=$?
    if [ $rc -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
    exit $rc
fi
in=/dev/null; [ -f "$dir/stdin" ] && in="$dir/stdin"
args=""; [ -f "$dir/args" ] && args=$(cat "$dir/args")
want_rc=0; [ -f "$dir/rc" ] && want_rc=$(cat "$dir/rc")
(
  cd "$work"
  if [ -f "$dir/env" ]; then
      # shellcheck disable=SC2046
      env $(cat "$dir/env") "$prog" $args <"$in" >"$work/out" 2>"$work/err"
  else
      "$prog" $args <"$in" >"$work/out" 2>"$work/err"
  fi
  echo $? >"$work/rc"
)
got_rc=$(cat "$work/rc")
fail=0
if [ "$got_rc" != "$want_rc" ]; then echo "exit code $got_rc, expected $want_rc"; fail=1; fi
for s in out err; do
    if [ -f "$dir/expected.$s" ] && ! cmp -s "$dir/expected.$s" "$work/$s"; then
        echo "std$s differs:"; diff "$dir/expected.$s" "$work/$s" | head -40; fail=1
    fi
done
if [ $fail -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $fail
