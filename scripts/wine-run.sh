#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (the build's CMAKE_CROSSCOMPILING_EMULATOR):
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
# The prefix is $MT_WINEPREFIX, else "wineprefix" in the build folder above the program. Standard
# input is /dev/null. The exit code is the program's; 77 when this host cannot run the program.
set -u
exe=$1
shift

if [ -z "${MT_WINEPREFIX:-}" ]; then
    dir=$(cd "$(dirname "$exe")" && pwd)
    while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        echo "wine-run.sh: no build folder above $exe; set MT_WINEPREFIX" >&2
        exit 2
    fi
    MT_WINEPREFIX=$dir/wineprefix
fi
# shellcheck source=wine-env.sh
. "$(dirname "$0")/wine-env.sh" "$MT_WINEPREFIX" || exit 2

if [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
    echo "wine-run.sh: no Wine prefix at $WINEPREFIX (the wine_prefix_setup test makes it)" >&2
    exit 2
fi

if [ "$MT_WINE_RUNS_32BIT" = 0 ] && [ "$(mt_pe_machine "$exe")" = 014c ]; then
    echo "wine-run.sh: this host runs no 32-bit code, so it cannot run $(basename "$exe");" \
         "build with -DMT_WINDOWS_ARCH=x86_64 to run the tests under Wine (tests/wine/README.md)" >&2
    exit 77
fi

# The output goes through files: processes that Wine starts on the side (services, the desktop)
# inherit the program's standard streams and outlive it, and a pipe held by them would keep
# whoever reads it (CTest) waiting.
out=$(mktemp)
err=$(mktemp)
"$MT_WINE_LOADER" "$exe" "$@" </dev/null >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $status
