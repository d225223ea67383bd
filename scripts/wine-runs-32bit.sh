#!/usr/bin/env bash
# Whether this host runs 32-bit Windows programs under Wine: builds a trivial 32-bit program and
# runs it with Wine's 32-bit loader in a throwaway prefix. Exit code 0 when the program ran (it
# must end with its own exit code), 1 when it did not (the reason on standard error), 2 when the
# probe could not be built. Many kernels run no 32-bit code at all, and one that hands it to an
# emulator is far too slow for the tests: a probe that does not end within the time counts as no.
set -u
loader=/usr/lib/wine/wine
compiler=i686-w64-mingw32-gcc
limit=${MT_WINE_PROBE_SECONDS:-120}
if [ ! -x "$loader" ]; then
    echo "wine-runs-32bit.sh: $loader is missing (Debian's wine32:i386)" >&2
    exit 1
fi
command -v "$compiler" >/dev/null || { echo "wine-runs-32bit.sh: $compiler is missing" >&2; exit 2; }

dir=$(mktemp -d)
cleanup() {
    [ -d "$dir/prefix" ] && WINEPREFIX=$dir/prefix /usr/lib/wine/wineserver -k </dev/null >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT

printf 'int main(void) { return 42; }\n' >"$dir/probe.c"
"$compiler" -O -s -o "$dir/probe.exe" "$dir/probe.c" || exit 2

status=0
WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
    timeout "$limit" "$loader" "$dir/probe.exe" </dev/null >"$dir/out.txt" 2>&1 || status=$?
if [ "$status" -eq 42 ]; then
    exit 0
fi
if [ "$status" -eq 124 ]; then
    echo "a 32-bit Windows program did not end within ${limit} s under Wine" >&2
else
    echo "a 32-bit Windows program does not run under Wine here (exit code $status):" >&2
    tail -n 3 "$dir/out.txt" >&2
fi
exit 1
