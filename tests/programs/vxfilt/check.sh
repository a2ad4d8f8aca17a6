#!/bin/sh
# The C interface from C, and the vxfilt command: names from arguments,
# running text filtered byte for byte, options, exit statuses and --help.
prog=$1; work=$2
vxfilt=$(dirname "$prog")/../../bin/vxfilt
here=$(dirname "$0")
fail=0
no() { echo "FAIL: $*"; fail=1; }

"$prog" x__3FooCS __dt__3FooFv 3Foo __vft3Foo f__F >"$work/c.txt" || no "C program status"
tr -d '\r' <"$work/c.txt" >"$work/c.out"   # a text-mode stream
cmp -s "$work/c.out" "$here/c.expected" || { no "C interface output"; diff "$here/c.expected" "$work/c.out"; }

# names from arguments
out=$("$vxfilt" __ct__7istreamFP9streambuf getline__7istreamFPUcic); rc=$?
[ "$rc" = 0 ] || no "args status $rc"
[ "$out" = "istream::istream(streambuf*)
istream::getline(unsigned char*,int,char)" ] || no "args output: $out"
out=$("$vxfilt" f__Fi notaname x__3Foo_tail); rc=$?
[ "$rc" = 1 ] || no "a name that does not demangle: status $rc"
[ "$out" = "f(int)
notaname
x__3Foo_tail" ] || no "undemangled names as they stand: $out"
out=$("$vxfilt" -k x__3FooS __sinit_m __ct__3FooFv abcdefgh__Fi__123)
[ "$out" = "static Foo::x [member variable]
static-initialization-fn [special name]
Foo::Foo() [member function]
abcdefgh([long name]) [long name, function]" ] || no "-k: $out"
# the option bits
[ "$("$vxfilt" 3Foo)" = "3Foo" ] || no "classes off by default"
[ "$("$vxfilt" -c 3Foo)" = "Foo" ] || no "-c"
[ "$("$vxfilt" --classes Q2_3Foo3Bar)" = "Foo::Bar" ] || no "--classes"
[ "$("$vxfilt" -f __vft3Foo)" = "__vft3Foo" ] || no "-f alone leaves special names"
[ "$("$vxfilt" -s __vft3Foo f__Fi)" = "Foo::virtual-fn-table-ptr
f__Fi" ] || no "-s alone"
[ "$("$vxfilt" -a 3Foo)" = "Foo" ] || no "-a"
[ "$("$vxfilt" -- -k)" = "-k" ] || no "-- ends the options"
"$vxfilt" -q >/dev/null 2>"$work/err"; rc=$?
[ "$rc" = 2 ] && grep -q "unknown option -q" "$work/err" || no "unknown option: $rc"
"$vxfilt" --help >"$work/help"; rc=$?
[ "$rc" = 0 ] && grep -q "vxfilt __ct__7istreamFP9streambuf" "$work/help" && grep -q "istream::istream(streambuf\*)" "$work/help" || no "--help"

# running text: only names change, every other byte stays
printf 'T getline__7istreamFPUcic\r\n\tU __nw__FUi\001\377 (x__3Foo+4)\n__vec__new __vft3Foo9\nnot__a__name f__Fi' >"$work/in"
printf 'T istream::getline(unsigned char*,int,char)\r\n\tU operator new(unsigned int)\001\377 (Foo::x+4)\n__vec__new __vft3Foo9\nnot__a__name f(int)' >"$work/want"
"$vxfilt" <"$work/in" >"$work/got"; rc=$?
[ "$rc" = 0 ] || no "filter status $rc"
cmp -s "$work/want" "$work/got" || { no "filter output"; od -c "$work/got" | head; }
# a name across the 64 KB read boundary, a word longer than the buffer, no final newline
awk 'BEGIN { s = ""; for (i = 0; i < 65530; i++) s = s "a"; printf "%s f__Fi ", s;
             t = ""; for (i = 0; i < 140000; i++) t = t "b"; printf "%s\nx__3Foo", t }' >"$work/big"
"$vxfilt" <"$work/big" >"$work/bigout"
sed -e 's/f__Fi/f(int)/' -e 's/x__3Foo/Foo::x/' "$work/big" >"$work/bigwant"
cmp -s "$work/bigwant" "$work/bigout" || no "filter across reads"
: | "$vxfilt" >"$work/empty" && [ ! -s "$work/empty" ] || no "empty input"
if [ -w /dev/full ]; then
    "$vxfilt" f__Fi >/dev/full 2>"$work/err"; rc=$?
    [ "$rc" = 2 ] && grep -q "cannot write" "$work/err" || no "a failed write: status $rc"
    "$vxfilt" <"$work/in" >/dev/full 2>/dev/null; rc=$?
    [ "$rc" = 2 ] || no "a failed write while filtering: status $rc"
fi
exit $fail
