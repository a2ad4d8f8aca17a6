#!/bin/sh
# Builds each example with vxcc/vxc++ and runs it.
build=$1; src=$2
set -e
mkdir -p "$build/examples"
for f in "$src"/*.c "$src"/*.cpp; do
    [ -f "$f" ] || continue
    name=$(basename "$f"); name=${name%.*}
    case "$f" in *.cpp) drv="$build/bin/vxc++" ;; *) drv="$build/bin/vxcc" ;; esac
    "$drv" -O2 -Wall -Werror -o "$build/examples/$name" "$f"
    echo "== $name"
    (cd "$build/examples" && ./"$name")
done
