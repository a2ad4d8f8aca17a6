#!/bin/sh
# $1: main.cpp built by default (no standard C++ library header: the
# classic rule); $2: scratch directory.
here=$(cd "$(dirname "$0")" && pwd)
drv=$(cd "$(dirname "$1")/../../bin" && pwd)/vxc++
fail=0
classic="no handler: null
handler: null after 1 calls
nothrow: null"
standard="no handler: std::bad_alloc
handler: std::bad_alloc after 3 calls
nothrow: null"
expect() {   # what output
    [ "$2" = "$3" ] || { echo "$1 printed:"; echo "$3"; fail=1; }
}
expect default "$classic" "$("$1" | tr -d '\r')"
for rule in classic standard; do
    "$drv" -O1 -Wall -Werror -vxnew=$rule -o "$2/$rule" "$here/main.cpp" || { fail=1; continue; }
    eval want=\$$rule
    expect "-vxnew=$rule" "$want" "$("$2/$rule" | tr -d '\r')"
done
if "$drv" -vxnew=sometimes -o "$2/bad" "$here/main.cpp" 2>/dev/null; then
    echo "-vxnew=sometimes was taken"; fail=1
fi
exit $fail
