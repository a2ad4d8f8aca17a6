#!/bin/sh
# Builds the standard C++ library for vxrt from GNU libstdc++ of GCC's
# source (Debian's gcc-12-source), with the vxrt drivers as its compilers and
# vxrt as its C library:
#   sh cxxstd/build.sh TARBALL VXRT_SOURCE VXRT_BUILD
# leaves VXRT_BUILD/lib/libstdc++.a and the headers in VXRT_BUILD/include-c++
# (the drivers find them there), with the work in VXRT_BUILD/cxxstd.
#
# libstdc++'s own support library (libsupc++) is left out: exceptions, RTTI
# and the storage operators are vxrt's (cxxrt/), and so are the headers that
# declare them; libsupc++'s copies in the unpacked source are replaced by
# ours before anything is compiled, so that one set of <new>, <exception>,
# <typeinfo> and <cxxabi.h> serves the library and the programs.
set -e
tarball=$1; src=$(cd "$2" && pwd); out=$(cd "$3" && pwd)
work=$out/cxxstd
jobs=${JOBS:-6}
log=$work/build.log
top=gcc-12.2.0
mkdir -p "$work"
: > "$log"
fail() {
    echo "cxxstd: $*" >&2
    tail -30 "$log" >&2
    exit 1
}
step() { echo "cxxstd: $*"; echo "=== $*" >> "$log"; }

rm -f "$out/lib/libstdc++.a"
rm -rf "$out/include-c++" "$work/src" "$work/obj" "$work/inst"

step "unpacking libstdc++-v3 from $tarball"
mkdir -p "$work/src"
tar -xf "$tarball" -C "$work/src" $top/libstdc++-v3 $top/libgcc $top/config $top/include \
    $top/config.guess $top/config.sub $top/install-sh $top/ltmain.sh $top/missing \
    $top/mkinstalldirs $top/config-ml.in $top/move-if-change $top/gcc/BASE-VER \
    $top/gcc/DATESTAMP $top/gcc/DEV-PHASE >> "$log" 2>&1 || fail "cannot unpack $tarball"
lib=$work/src/$top/libstdc++-v3

step "using vxrt's support headers, applying the patches"
for h in new exception typeinfo cxxabi.h; do cp "$src/include/$h" "$lib/libsupc++/$h"; done
for h in exception.h exception_ptr.h nested_exception.h cxxabi_forced.h hash_bytes.h \
         exception_defines.h atomic_lockfree_defines.h; do
    cp "$src/include/bits/$h" "$lib/libsupc++/$h"
done
# Only libsupc++'s own exception_ptr.h included it.
echo '// Not used on vxrt: its exception_ptr needs no early declarations.' \
    > "$lib/libsupc++/cxxabi_init_exception.h"
for p in "$src"/cxxstd/*.patch; do
    patch -d "$work/src/$top" -p1 < "$p" >> "$log" 2>&1 || fail "$p does not apply"
done

# The compiler's own <cpuid.h> (random_device asks the processor whether it
# has rdrand); vxrt's drivers search only vxrt's headers.
mkdir -p "$work/compiler"
ln -sf "$(gcc -m32 -print-file-name=include)/cpuid.h" "$work/compiler/cpuid.h"

# The clocks and sleeps by link tests against vxrt (the Linux default
# would assume glibc's nanosleep and sched_yield).
step "configuring"
mkdir -p "$work/obj"
cd "$work/obj"
flags="-O2 -g0 -I$work/compiler ${CXXSTD_SHIM:+-I$CXXSTD_SHIM}"
# std::to_chars names the classes __builtin_fpclassify returns with C99's
# FP_* macros; with a <math.h> that lacks them any distinct values serve
# (the builtin returns the one it is given).
grep -q 'define FP_NAN' "$src/include/math.h" ||
    flags="$flags -DFP_NAN=0 -DFP_INFINITE=1 -DFP_ZERO=2 -DFP_SUBNORMAL=3 -DFP_NORMAL=4"
# vxrt's <math.h> keeps C99's classification macros (isnan, fpclassify, ...)
# out of C++, where <cmath> gives them as functions over the compiler's
# builtins; configure asks for the macros, so it is told what <cmath> needs
# is there (the C99 functions themselves it checks).
grep -q 'define isnan' "$src/include/math.h" && {
    glibcxx_cv_c99_math_cxx98=yes; glibcxx_cv_c99_math_cxx11=yes
    export glibcxx_cv_c99_math_cxx98 glibcxx_cv_c99_math_cxx11
}
"$lib/configure" --build=i686-pc-linux-musl --host=i686-pc-linux-musl --prefix="$work/inst" \
    --disable-shared --disable-multilib --disable-libstdcxx-pch --disable-nls \
    --enable-clocale=generic --enable-cstdio=stdio_pure --disable-libstdcxx-threads \
    --enable-symvers=no --enable-libstdcxx-time=yes CC="$out/bin/vxcc" CXX="$out/bin/vxc++" \
    CFLAGS="$flags" CXXFLAGS="$flags" >> "$log" 2>&1 || fail "configure failed (see $work/obj/config.log)"

step "compiling"
make -j"$jobs" -C include >> "$log" 2>&1 || fail "the headers do not build"
# Both forms of std::string and std::ios_base::failure (the dual ABI).
grep -q 'define _GLIBCXX_USE_DUAL_ABI 1' include/i686-pc-linux-musl/bits/c++config.h ||
    fail "configure turned the dual ABI off"
failed=
for d in src/c++98 src/c++11 src/c++17 src/c++20; do
    make -j"$jobs" -k -C $d >> "$log" 2>&1 || failed="$failed $d"
done
compat="compatibility.lo compatibility-debug_list.lo compatibility-debug_list-2.lo
        compatibility-c++0x.lo compatibility-atomic-c++0x.lo compatibility-thread-c++0x.lo
        compatibility-chrono.lo compatibility-condvar.lo"
make -j"$jobs" -C src $compat >> "$log" 2>&1 || fail "src/compatibility*.cc do not build"
# std::filesystem needs the POSIX file calls; every other unit must build.
missing=
for d in c++98 c++11 c++17 c++20; do
    objects=$(printf 'vxrt-objects:\n\t@echo $(libc__%sconvenience_la_OBJECTS)\n' ${d#c++} |
              make -s -C src/$d -f Makefile -f - vxrt-objects)
    [ -n "$objects" ] || fail "src/$d lists no objects"
    for s in $objects; do
        [ -f src/$d/${s%.lo}.o ] || missing="$missing src/$d/${s%.lo}"
    done
done
other=$(echo $missing | tr ' ' '\n' | grep -v '/\(cow-\)\?fs_' || true)
[ -z "$other" ] || fail "these units do not build: $other"
[ -z "$missing" ] || echo "cxxstd: warning: std::filesystem left out:$missing" | tee -a "$log" >&2
# The operations stay out even where they build: they take POSIX file rules
# for granted (remove takes directories too, mkdir sets a mode) that the
# library's own file functions do not follow, and a program is better
# refused at link time than given wrong results.  Paths and directory
# iteration are built.
rm -f src/c++17/fs_ops.o src/c++17/cow-fs_ops.o

step "archiving"
ar rcs "$work/libstdc++.a" src/*.o src/c++98/*.o src/c++11/*.o src/c++17/*.o src/c++20/*.o >> "$log" 2>&1 ||
    fail "ar failed"

step "installing the headers"
make -C include install >> "$log" 2>&1 || fail "the headers do not install"
hdr=$work/inst/include/c++/12.2.0
# The C headers' C++ wrappers would change what a program that includes
# <math.h> or <stdlib.h> gets; vxrt's own serve C and C++ alike.
rm -f "$hdr/math.h" "$hdr/stdlib.h" "$hdr/complex.h" "$hdr/fenv.h" "$hdr/tgmath.h" "$hdr/stdatomic.h"
# The language-support headers that only the compiler's definitions shape.
cp "$lib/libsupc++/compare" "$lib/libsupc++/initializer_list" "$hdr/"
cp "$src/cxxstd/vxrt_std.h" "$hdr/i686-pc-linux-musl/bits/vxrt_std.h"
echo '#include <bits/vxrt_std.h>' >> "$hdr/i686-pc-linux-musl/bits/c++config.h"
mv "$hdr" "$out/include-c++"
mv "$work/libstdc++.a" "$out/lib/libstdc++.a"
step "done"
