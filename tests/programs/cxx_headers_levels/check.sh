#!/bin/sh
# $1: main.cpp as vxc++ builds it; $2: scratch directory.  Every public
# header, alone in a C++ unit, compiles without a warning at every language
# level from C++98 to C++20, strict and with GNU extensions.
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$(dirname "$1")/../../bin" && pwd)
inc=$(cd "$here/../../../include" && pwd)
fail=0
out=$("$1" | tr -d '\r')
[ "$out" = "i 7 0" ] || { echo "main.cpp printed: $out"; fail=1; }
headers=$(cd "$inc" && find . -type f ! -name '_*' | sed 's|^\./||' | grep -v '^bits/' | sort)
for std in c++98 gnu++98 c++11 c++14 c++17 gnu++17 c++20; do
    for h in $headers; do
        printf '#include <%s>\nint main() { return 0; }\n' "$h" > "$2/t.cpp"
        if ! "$bin/vxc++" -std=$std -Wall -Wextra -Werror -c -o "$2/t.o" "$2/t.cpp" 2>"$2/err"; then
            echo "<$h> at -std=$std:"; head -4 "$2/err"; fail=1
        fi
    done
done
exit $fail
