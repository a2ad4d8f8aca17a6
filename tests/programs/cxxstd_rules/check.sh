#!/bin/sh
# $1: main.cpp with the standard library; $2: scratch directory.
here=$(cd "$(dirname "$0")" && pwd)
drv=$(cd "$(dirname "$1")/../../bin" && pwd)/vxc++
fail=0
expect() {   # what want got
    [ "$2" = "$3" ] || { printf '%s printed:\n%s\n' "$1" "$3"; fail=1; }
}
expect "with the standard library" "exception masks 3F
operator new: std::bad_alloc
vectors: std::bad_alloc
to_chars: 5e-324" "$("$1" | tr -d '\r')"
"$drv" -O1 -Wall -Werror -DCLASSIC -o "$2/classic" "$here/main.cpp" || exit 1
expect "without" "exception masks 22
operator new: null" "$("$2/classic" | tr -d '\r')"
# A program may choose the rule itself: -vxnew=standard without the library.
"$drv" -O1 -Wall -Werror -DCLASSIC -vxnew=standard -o "$2/standard" "$here/main.cpp" || exit 1
expect "-vxnew=standard without the library" "exception masks 22
operator new: std::bad_alloc" "$("$2/standard" | tr -d '\r')"
# Nothing of the standard library reaches a program that uses none of it.
pat='_ZNSt8ios_base\|_ZSt4cout\|__cxx11\|_VxNewRule\|_VxMaskedStart'
if nm "$2/classic" | grep -q "$pat"; then
    echo "the classic build took standard-library objects:"; nm "$2/classic" | grep "$pat" | head -3
    fail=1
fi
# -fno-exceptions and -fno-rtti programs build against the standard headers.
printf '#include <vector>\n#include <string>\n#include <iostream>\n#include <map>\nint main() { std::map<std::string, std::vector<int>> m; m["a"].push_back(1); std::cout << m.size() << m["a"][0] << "\\n"; }\n' > "$2/plain.cpp"
"$drv" -O1 -Wall -Werror -fno-exceptions -fno-rtti -o "$2/plain" "$2/plain.cpp" || fail=1
expect "-fno-exceptions -fno-rtti" "11" "$("$2/plain" | tr -d '\r')"
exit $fail
