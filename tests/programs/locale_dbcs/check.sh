# The shipped locales are in the build's share directory beside the programs;
# code page 932 gives the host's Shift-JIS lead bytes.
prog=$1; work=$2
share=$(cd "$(dirname "$prog")/../../share/vxrt" && pwd) || exit 1
cd "$work" && DPATH="$share" VXRT_DBCS=932 "$prog" </dev/null
