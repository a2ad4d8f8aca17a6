#!/bin/sh
# make fuzz SECONDS=n: every fuzz driver at once, for about n seconds in all,
# each from a fresh seed.  A failing driver's output, with the seed of the
# case that failed, is printed; the exit status is 1 when any failed.
build=$(cd "${1:?usage: run.sh BUILD [SECONDS]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${2:-600}
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
status=0
for d in "$build"/tests/fuzz_test_*; do
    [ -x "$d" ] || continue
    name=$(basename "$d")
    # the driver's tests run one after another: share its time among them
    tests=$(grep -c '^TEST(' "$here/${name#fuzz_}.cpp" 2>/dev/null || echo 1)
    [ "$tests" -gt 0 ] || tests=1
    (cd "$build/tests" && FUZZ_SECONDS=$((seconds / tests)) "$d" >"$out/$name" 2>&1; echo $? >"$out/$name.rc") &
done
wait
for rc in "$out"/*.rc; do
    name=$(basename "$rc" .rc)
    if [ "$(cat "$rc")" != 0 ]; then
        echo "== $name failed:"; grep -v '^\[  ok  \]' "$out/$name" | head -40; status=1
    else
        echo "== $name: $(grep '^fuzz: seed' "$out/$name" | tr '\n' ' ')$(tail -n 1 "$out/$name")"
    fi
done
exit $status
