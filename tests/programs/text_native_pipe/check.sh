#!/bin/sh
# Binary data (every byte value, CR LF pairs, lone CRs, Ctrl-Z inside and
# at the end) through a pipe, each way of copying: byte-exact under the
# native setting, translated without it.
prog=$1; work=$2
LC_ALL=C awk 'BEGIN { for (r = 0; r < 40; ++r) { for (i = 1; i < 256; ++i) printf "%c", i; printf "\r\n\r\r\032x\n" } printf "end\r\n\032" }' > "$work/in"
cp "$work/in" "$work/in.lines"                  # fputs stops at a NUL
printf '\000\000mid\000\032' >> "$work/in"
for how in stdio lines handles streams; do
    in=$work/in; [ $how = lines ] && in=$work/in.lines
    cat "$in" | VXRT_TEXT_EOL=native "$prog" $how | cat > "$work/out"
    cmp -s "$in" "$work/out" || { echo "$how: native copy differs: $(cmp "$in" "$work/out")"; exit 1; }
    cat "$in" | "$prog" $how | cat > "$work/def"
    cmp -s "$in" "$work/def" && { echo "$how: the default translated nothing"; exit 1; }
done
exit 0
