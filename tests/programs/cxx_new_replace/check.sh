#!/bin/sh
# $1: main.cpp with every form replaced; $2: scratch directory.  Builds it
# again replacing each form alone, none, and all, at three language levels.
here=$(cd "$(dirname "$0")" && pwd)
drv=$(cd "$(dirname "$1")/../../bin" && pwd)/vxc++
fail=0
run() {   # std mask
    if ! "$drv" -std=$1 -O1 -Wall -Werror -DREPLACED=$2 -o "$2.$1" "$here/main.cpp" 2>"$2.$1.err"; then
        echo "-std=$1 REPLACED=$2 does not build:"; head -5 "$2.$1.err"; fail=1; return
    fi
    out=$("./$2.$1" | tr -d '\r' | tail -1)
    [ "$out" = ok ] || { echo "-std=$1 REPLACED=$2:"; "./$2.$1" | head -5; fail=1; }
}
cd "$2" || exit 1
for std in gnu++98 gnu++14 gnu++17; do
    case $std in gnu++98) n=8 ;; gnu++14) n=10 ;; *) n=20 ;; esac
    run $std 0
    run $std $(( (1 << n) - 1 ))
    i=0
    while [ $i -lt $n ]; do run $std $((1 << i)); i=$((i + 1)); done
done
out=$("$1" | tr -d '\r' | tail -1)
[ "$out" = ok ] || { echo "default build: $out"; fail=1; }
exit $fail
