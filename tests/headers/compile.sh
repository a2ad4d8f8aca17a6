#!/bin/sh
# The public headers as programs meet them.
#   1. every C header, alone, compiles at every C and C++ language level, with
#      -pedantic -Werror, both as a system header (-isystem, as the drivers
#      pass it) and as an ordinary one (-I, where every warning counts);
#   2. a strict ISO mode hides the POSIX and legacy names, so a program may
#      define them for itself; the feature-test macros bring them back;
#   3. from C++, every declaration has C linkage: a program calling the
#      unprefixed names links against the library and runs.
# usage: compile.sh SOURCE_DIR BUILD_DIR
set -u
SRC=$1; BLD=$2
INC=$SRC/include
W=$BLD/tests/headers; mkdir -p "$W"
CC=${CC:-gcc}; CXX=${CXX:-g++}
BASE="-m32 -fshort-wchar -nostdinc -fsyntax-only -pedantic -Werror -Wall -Wextra"
pass=0; fail=0
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }

# The C headers (the stream-class and C++ language-support headers have a
# test of their own).  -I, where the header's own warnings count, for all
# but the math family, whose headers meet the compiler's built-in
# declarations in some modes and are checked as system headers only.
headers=$(cd "$INC" && ls *.h sys/*.h 2>/dev/null | grep -v '^_' \
    | grep -v -x -E 'iostream.h|fstream.h|iomanip.h|stdiostr.h|strstrea.h|new.h|cxxabi.h')
cxx_only() { return 1; }
hows() {
    case $1 in math.h|fenv.h|tgmath.h|complex.h) echo -isystem ;; *) echo -isystem -I ;; esac
}
CSTDS="c89 c99 c11 c17 gnu89 gnu99 gnu11 gnu17"
XSTDS="c++98 c++11 c++14 c++17 c++20 gnu++98 gnu++17"

# 1. each header alone at each level
for h in $headers; do
    printf '#include <%s>\nint vx_header_probe;\n' "$h" >"$W/one.src"
    if ! cxx_only "$h"; then
        for s in $CSTDS; do
            for how in $(hows "$h"); do
                if $CC $BASE -std=$s $how "$INC" -x c "$W/one.src" 2>"$W/err.txt"; then ok
                else bad "$h -std=$s $how"; sed -n 1,5p "$W/err.txt"; fi
            done
        done
    fi
    for s in $XSTDS; do
        for how in $(hows "$h"); do
            if $CXX $BASE -std=$s $how "$INC" -x c++ "$W/one.src" 2>"$W/err.txt"; then ok
            else bad "$h -std=$s $how (C++)"; sed -n 1,5p "$W/err.txt"; fi
        done
    done
done

# 2. strict modes leave the program's own names alone
cat >"$W/own.c" <<'P'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <limits.h>
/* names a strict ISO program may use for itself */
static int fileno(const char *s) { return s[0]; }
static long itoa(void) { return 7; }
static char *strdup(char *s) { return s; }
static int strnlen(int x) { return x; }
static int stricmp;
static int tzset;
#ifdef CLK_TCK
#error CLK_TCK visible in a strict mode
#endif
int main(void) { return fileno("") + (int)itoa() + (strdup("")[0]) + strnlen(0) + stricmp + tzset; }
P
for s in c89 c99 c11 c17; do
    if $CC $BASE -std=$s -I "$INC" -x c "$W/own.c" 2>"$W/err.txt"; then ok
    else bad "strict -std=$s does not leave a program's own POSIX-style names alone"; sed -n 1,5p "$W/err.txt"; fi
done
# ... and the feature-test macros (or no strict mode) bring them back.
cat >"$W/posix.c" <<'P'
#include <stdio.h>
#include <string.h>
#include <time.h>
int main(void) {
    char b[8]; char *save;
    struct tm tm; time_t t = 0;
    return fileno(stdin) + (int)strnlen("ab", 1) + (strtok_r(b, ",", &save) != 0)
           + (localtime_r(&t, &tm) != 0);
}
P
for opt in "-std=c99 -D_POSIX_C_SOURCE=200809L" "-std=c99 -D_XOPEN_SOURCE=700" \
           "-std=c11 -D_GNU_SOURCE" "-std=c99 -D_DEFAULT_SOURCE" "-std=gnu99" "-std=gnu89"; do
    if $CC $BASE $opt -I "$INC" -x c "$W/posix.c" 2>"$W/err.txt"; then ok
    else bad "POSIX names hidden under $opt"; sed -n 1,5p "$W/err.txt"; fi
done
# C99 and C11 names follow the language level.
printf '#include <stdlib.h>\n#include <limits.h>\nint main(void) { return (int)llabs(LLONG_MIN + 1) + (_Exit == (void (*)(int))0); }\n' >"$W/c99.c"
printf '#include <stdlib.h>\n#include <limits.h>\nstatic int llabs;\nint main(void) { return llabs; }\n#ifdef LLONG_MAX\n#error LLONG_MAX in C89\n#endif\n' >"$W/c89.c"
if $CC $BASE -std=c99 -I "$INC" -x c "$W/c99.c" 2>"$W/err.txt"; then ok; else bad "C99 names missing at -std=c99"; sed -n 1,5p "$W/err.txt"; fi
if $CC $BASE -std=c89 -I "$INC" -x c "$W/c89.c" 2>"$W/err.txt"; then ok; else bad "C99 names visible at -std=c89"; sed -n 1,5p "$W/err.txt"; fi

# 3. C linkage from C++
VXCXX=$BLD/bin/vxc++
if $VXCXX -std=c++17 -Wall -Werror -o "$W/linkage" "$SRC/tests/headers/linkage.cpp" 2>"$W/err.txt"; then
    if out=$("$W/linkage" 2>&1); then ok; else bad "linkage program: $out"; fi
else bad "linkage program does not build from C++"; sed -n 1,20p "$W/err.txt"; fi
if $VXCXX -std=gnu++98 -Wall -Werror -o "$W/linkage98" "$SRC/tests/headers/linkage.cpp" 2>"$W/err.txt"; then ok
else bad "linkage program does not build at -std=gnu++98"; sed -n 1,20p "$W/err.txt"; fi

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
