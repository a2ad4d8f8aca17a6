# The shipped locales are in the build's share directory beside the programs.
prog=$1; work=$2
share=$(cd "$(dirname "$prog")/../../share/vxrt" && pwd) || exit 1
cd "$work" && DPATH="$share" DEFAULT_LOCALE=DE "$prog" </dev/null
