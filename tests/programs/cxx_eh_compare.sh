#!/bin/sh
# Builds every cxx_eh_*/main.cpp and cxxstd_*/main.cpp (the standard
# library's programs) with the system g++ -m32 and its own C++
# library and compares what it prints with the folder's expected.gxx.out,
# or expected.out when the runtimes agree: the expected outputs of these
# programs are g++'s, with the CR LF line ends of this runtime's text-mode
# standard output.  With -u, writes g++'s output there instead.
#   sh tests/programs/cxx_eh_compare.sh [-u] [CXX]
update=0
[ "${1:-}" = -u ] && { update=1; shift; }
CXX=${1:-g++}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail=0; pass=0
for src in "$here"/cxx_eh_*/main.cpp "$here"/cxxstd_*/main.cpp; do
    dir=$(dirname "$src"); name=$(basename "$dir")
    [ -f "$dir/check.sh" ] && continue      # checks itself
    want=$dir/expected.out
    [ -f "$dir/expected.gxx.out" ] && want=$dir/expected.gxx.out
    if ! $CXX -m32 -O1 -o "$work/$name" "$src"; then
        echo "$name: does not build with $CXX -m32"; fail=$((fail + 1)); continue
    fi
    (cd "$work" && sh -c "./$name 2>/dev/null" </dev/null 2>/dev/null | awk '{ printf "%s\r\n", $0 }' >"$work/$name.out")
    if [ $update = 1 ]; then
        cp "$work/$name.out" "$want"; pass=$((pass + 1))
    elif [ ! -f "$want" ] || cmp -s "$want" "$work/$name.out"; then
        pass=$((pass + 1))
    else
        echo "$name: $CXX -m32 prints otherwise:"; diff "$want" "$work/$name.out" | head -20
        fail=$((fail + 1))
    fi
done
echo "$pass passed, $fail failed"
[ $fail = 0 ]
