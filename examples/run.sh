#!/bin/sh
# Builds each example with vxcc/vxc++ and runs it in build/examples.  An
# example with a NAME.keys file gets those keystrokes (printf escapes such as
# \033 allowed) as its standard input instead of the terminal.
build=$1; src=$2
set -e
mkdir -p "$build/examples"
# Data files the examples read sit beside them.
for d in "$src"/*.txt; do [ -f "$d" ] && cp "$d" "$build/examples/"; done
for f in "$src"/*.c "$src"/*.cpp; do
    [ -f "$f" ] || continue
    name=$(basename "$f"); name=${name%.*}
    case "$f" in *.cpp) drv="$build/bin/vxc++" ;; *) drv="$build/bin/vxcc" ;; esac
    "$drv" -O2 -Wall -Werror -o "$build/examples/$name" "$f"
    echo "== $name"
    if [ -f "$src/$name.keys" ]; then
        printf '%b' "$(cat "$src/$name.keys")" | (cd "$build/examples" && ./"$name")
    else
        (cd "$build/examples" && ./"$name")
    fi
done
