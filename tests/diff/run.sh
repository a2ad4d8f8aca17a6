#!/bin/sh
# Runs a differential program on both sides and compares the outputs:
#   run.sh [-d folder] vxrt-program system-program [comparer]
# With -d, each side runs in its own fresh copy of folder/files (when there
# is one) as working directory, with standard input from folder/stdin, the
# arguments of folder/args and the NAME=VALUE lines of folder/env (values
# without blanks; # starts a comment line) added to the environment (each
# when present); otherwise standard input is empty.
# vxrt's standard output is a text stream (LF written as CR LF): line ends
# are made LF before comparing.
dir=
if [ "$1" = -d ]; then dir=$2; shift 2; fi
vx=$1; sys=$2; cmp=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; echo "0 passed, 1 failed"; exit 1; }
# side name program output
side() {
    mkdir "$work/$1"
    if [ -n "$dir" ] && [ -d "$dir/files" ]; then cp -R "$dir/files/." "$work/$1/"; fi
    input=/dev/null; args=; vars=
    if [ -n "$dir" ]; then
        [ -f "$dir/stdin" ] && input=$dir/stdin
        [ -f "$dir/args" ] && args=$(cat "$dir/args")
        [ -f "$dir/env" ] && vars=$(grep -v '^#' "$dir/env")
    fi
    # shellcheck disable=SC2086
    (cd "$work/$1" && env $vars "$2" $args <"$input" >"$3")
}
side vx "$vx" "$work/vx.raw" || fail "the vxrt program failed"
side sys "$sys" "$work/sys.out" || fail "the system program failed"
sed 's/\r$//' "$work/vx.raw" >"$work/vx.out"
if [ -n "$cmp" ]; then
    exec "$cmp" "$work/vx.out" "$work/sys.out"
fi
diff "$work/vx.out" "$work/sys.out" >"$work/diff" || { head -40 "$work/diff"; fail "the outputs differ"; }
echo "1 passed, 0 failed"
