# The shipped locales are in the build's share directory beside the programs.
prog=$1; work=$2
share=$(cd "$(dirname "$prog")/../../share/vxrt" && pwd) || exit 1
cd "$work" && DPATH="$share" "$prog" </dev/null >out || exit 1
printf '3.14 1.500000e+00 0.25 2.\r\n3,14 1,500000e+00 0,25 2, 7\r\ngcvt 12,5\r\n0.3\r\n' >want
cmp want out || { od -c out | head; exit 1; }
