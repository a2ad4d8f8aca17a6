#!/bin/sh
# The drivers as drop-in compilers: each gcc option a build system passes.
prog=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$(dirname "$prog")/../.." && pwd)
cc=$build/bin/vxcc; cxx=$build/bin/vxc++
src=$here/main.c
want="42 3.0 6"
bad=0
fail() { echo "FAIL: $*"; bad=1; }
runs() {   # runs PROGRAM: prints the expected line
    out=$("$1" | tr -d '\r')
    [ "$out" = "$want" ] || fail "$1 printed: $out"
}

# The C library's -l names resolve to the library: only the entry object,
# libvxrt.a and the compiler's libgcc.a are linked.
$cc -O1 "$src" -lm -lpthread -lrt -ldl -lc -lutil -lgcc -l m -pthread -static -shared-libgcc \
    -Wl,--trace -Wl,-O1 -o "$work/libs" >"$work/trace" 2>&1 || { cat "$work/trace"; fail "-l names"; }
runs "$work/libs"
grep -E '\.(a|so|o)\b' "$work/trace" | grep -v -e "$build/lib/" -e '/libgcc\.a' -e "$work/" -e '^/tmp/' |
    grep -v -e 'main\.o' -e 'cc[A-Za-z0-9]*\.o' >"$work/foreign"
[ -s "$work/foreign" ] && fail "system files linked: $(cat "$work/foreign")"
grep -q 'libc\.a\|libm\.a\|libpthread' "$work/trace" && fail "a system C library was linked"

# Position-independent code requests still give a static program that runs
# (thread-local access and the PIC stack-protector call included).
for opts in "-fPIC" "-fpic" "-fPIE -pie" "-fpie -pie" "-fPIC -fstack-protector-strong" "-fstack-protector-all"; do
    # shellcheck disable=SC2086
    $cc -O1 $opts "$src" -o "$work/pic" || { fail "build with $opts"; continue; }
    runs "$work/pic"
    readelf -h "$work/pic" | grep -q 'EXEC' || fail "$opts did not give a static executable"
done
$cxx -O1 -fPIC -pthread -x c++ "$src" -lm -o "$work/cxx" || fail "vxc++ -fPIC -pthread -lm"
[ -x "$work/cxx" ] && runs "$work/cxx"

# Queries.
[ "$($cc -print-file-name=libm.a)" = "$build/lib/libvxrt.a" ] || fail "-print-file-name=libm.a: $($cc -print-file-name=libm.a)"
[ "$($cc -print-file-name=libpthread.a)" = "$build/lib/libvxrt.a" ] || fail "-print-file-name=libpthread.a"
[ "$($cc -print-file-name=crt0.o)" = "$build/lib/crt0.o" ] || fail "-print-file-name=crt0.o"
[ -f "$($cc -print-libgcc-file-name)" ] || fail "-print-libgcc-file-name"
[ -f "$($cc -print-file-name=libgcc.a)" ] || fail "-print-file-name=libgcc.a"
$cc -print-search-dirs | grep -qx "libraries: =$build/lib/" || fail "-print-search-dirs: $($cc -print-search-dirs)"
[ -n "$($cc -print-prog-name=ld)" ] || fail "-print-prog-name=ld"
[ "$($cc -dumpmachine)" = "i686-pc-linux-gnu" ] || fail "-dumpmachine: $($cc -dumpmachine)"
$cc -dumpversion | grep -qE '^[0-9]+' || fail "-dumpversion"
$cc -v 2>&1 | grep -q 'gcc version' || fail "-v without input"
[ "$($cxx -dumpmachine)" = "i686-pc-linux-gnu" ] || fail "vxc++ -dumpmachine"

# Compile-only steps make no program; -MD writes its file beside a link.
printf '#include <stdio.h>\nint v = __VXRT__;\n' >"$work/pp.c"
$cc -E "$work/pp.c" | grep -q '^int v = 1;' || fail "-E"
$cc -M "$work/pp.c" | grep -q "$build/../include/stdio.h\|include/stdio.h" || fail "-M: $($cc -M "$work/pp.c")"
$cc -MM "$work/pp.c" | grep -q 'pp.o:' || fail "-MM"
(cd "$work" && $cc -c pp.c) && readelf -h "$work/pp.o" | grep -q 'REL' || fail "-c"
(cd "$work" && $cc -S pp.c) && grep -q 'v:' "$work/pp.s" || fail "-S"
(cd "$work" && $cc -O1 -MD -MF dep.d "$src" -o md) && grep -q 'main.c' "$work/dep.d" && runs "$work/md" ||
    fail "-MD with a link"
# A relocatable link of the program's own objects, linked again as a program.
(cd "$work" && $cc -O1 -c "$src" -o part.o && $cc -r part.o -o whole.o && $cc whole.o -o relinked) &&
    runs "$work/relinked" || fail "-r"
# Without the library the program's calls stay undefined.
if $cc -O1 "$src" -nodefaultlibs -o "$work/nolib" 2>"$work/nolib.err"; then fail "-nodefaultlibs linked"; fi
grep -q 'undefined reference' "$work/nolib.err" || fail "-nodefaultlibs: $(cat "$work/nolib.err")"
# -v shows the commands and still builds.
$cc -v -O1 "$src" -o "$work/verbose" >"$work/v.log" 2>&1 && grep -q 'collect2\|ld' "$work/v.log" || fail "-v with input"

# Refused: a shared library cannot be made.
if $cc -shared "$src" -o "$work/lib.so" 2>"$work/err"; then fail "-shared accepted"; fi
grep -q -- '-shared is not supported' "$work/err" || fail "-shared message: $(cat "$work/err")"
exit $bad
