#!/bin/sh
# $1: main.cpp as vxc++ builds it by default; $2: scratch directory.
here=$(cd "$(dirname "$0")" && pwd)
drv=$(cd "$(dirname "$1")/../../bin" && pwd)/vxc++
fail=0
out=$("$1" | tr -d "\r")
want="exceptions on: caught 4
rtti on: 6Square 1"
[ "$out" = "$want" ] || { echo "default build printed: $out"; fail=1; }
"$drv" -O1 -Wall -Werror -fno-exceptions -fno-rtti -o "$2/plain" "$here/main.cpp" || fail=1
out=$("$2/plain" | tr -d "\r")
want="exceptions off: sides 4
rtti off"
[ "$out" = "$want" ] || { echo "-fno-exceptions -fno-rtti build printed: $out"; fail=1; }
# The flags take effect: a throw does not compile without exceptions.
printf 'int main() { throw 1; }\n' > "$2/throw.cpp"
if "$drv" -fno-exceptions -c -o "$2/throw.o" "$2/throw.cpp" 2>/dev/null; then
    echo "-fno-exceptions did not reach the compiler"; fail=1
fi
exit $fail
