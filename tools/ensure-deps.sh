#!/bin/sh
# Installs what building vxrt needs when it is missing: a 32-bit capable gcc/g++,
# CMake and Ninja, and for the standard C++ library (cxxstd/) GCC's source
# (gcc-12-source, the system compiler's release) with make and patch. Safe to run repeatedly; does nothing on a ready machine.
set -e
need=""
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main(void){return 0;}\n' > "$probe/t.c"
if ! gcc -m32 "$probe/t.c" -o "$probe/t" >/dev/null 2>&1; then need="$need gcc-multilib g++-multilib"; fi
printf 'int main(){return 0;}\n' > "$probe/t.cpp"
if ! g++ -m32 "$probe/t.cpp" -o "$probe/t" >/dev/null 2>&1; then need="$need g++-multilib"; fi
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v ninja >/dev/null 2>&1 || need="$need ninja-build"
command -v python3 >/dev/null 2>&1 || need="$need python3"
[ -f /usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz ] || need="$need gcc-12-source"
command -v make >/dev/null 2>&1 || need="$need make"
command -v patch >/dev/null 2>&1 || need="$need patch"
command -v xz >/dev/null 2>&1 || need="$need xz-utils"
if [ -n "$need" ]; then
    echo "ensure-deps: installing$need"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $need
fi
