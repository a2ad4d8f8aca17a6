#!/bin/sh
# $1: main.cpp in the default (C++11) library ABI; $2: scratch directory.
here=$(cd "$(dirname "$0")" && pwd)
drv=$(cd "$(dirname "$1")/../../bin" && pwd)/vxc++
want="ios_base::failure: basic_ios::clear: iostream error
at end of input: basic_ios::clear: iostream error"
fail=0
cd "$2" || exit 1
got=$("$1" </dev/null | tr -d '\r')
[ "$got" = "$want" ] || { printf 'C++11 ABI printed:\n%s\n' "$got"; fail=1; }
"$drv" -O1 -Wall -Werror -D_GLIBCXX_USE_CXX11_ABI=0 -o old "$here/main.cpp" || exit 1
got=$(./old </dev/null | tr -d '\r')
[ "$got" = "$want" ] || { printf 'older ABI printed:\n%s\n' "$got"; fail=1; }
exit $fail
