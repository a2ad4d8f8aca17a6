#!/bin/sh
# $1: the program, $2: a scratch directory.
prog=$1; work=$2
mkdir -p "$work/d/sub" || exit 1
printf 'hi' > "$work/d/sub/Hello.txt"
cd "$work" || exit 1
expect() {
    if [ "$1" != "$2" ]; then
        echo "output differs ($3):"; echo "$1" | diff - "$(printf '%s' "$2" > "$work/want"; echo "$work/want")"
        exit 1
    fi
}
out=$(VXRT_DRIVE_D="$work/d/" VXRT_DRIVE_E=relative "$prog") || { echo "exit $?"; exit 1; }
want="start: elsewhere
drive: C
D before: D:\\
chdir D:sub: ok
D after: D:\\sub
full D:x: D:\\sub\\x
full D:\\..\\y: D:\\y
chdrive D: ok
cwd: D:\\sub
full .: D:\\sub
read: hi
case: found
stat D:\\sub: dir on D
mkdir D:\\new: ok
access ..\\new: ok
chdrive C: ok
D kept: D:\\sub
E: (null)"
expect "$out" "$want" "folding"
[ -d "$work/d/new" ] || { echo "D:\\new not made"; exit 1; }
rmdir "$work/d/new"
out=$(VXRT_DRIVE_D="$work/d" VXRT_CASE=exact "$prog" | grep '^case')
expect "$out" "case: not found" "exact"
# Starting on drive D: its root is the working directory.
out=$(VXRT_DRIVE_D="$work/d" VXRT_CURDRIVE=d "$prog" | grep -e '^start' -e '^drive' -e '^D before')
expect "$out" "start: on D
drive: ?
D before: D:\\" "current drive"
exit 0
