# Source this file to work in a build's Wine prefix by hand or from a test script:
#   . scripts/wine-env.sh [PREFIX]
# PREFIX defaults to $MT_WINEPREFIX. Sets WINEPREFIX, the Japanese locale (ANSI code page 932),
# quiet Wine, DISPLAY of the prefix's Xvfb when it runs one, and puts wrappers for wine, winepath
# and wineboot that work on this host first on PATH.
mt_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]:-$0}")/.." && pwd)
export WINEPREFIX=${1:-${MT_WINEPREFIX:-${WINEPREFIX:-}}}
if [ -z "$WINEPREFIX" ]; then
    echo "wine-env.sh: no prefix given and MT_WINEPREFIX is not set" >&2
    return 1 2>/dev/null || exit 1
fi
export MT_WINEPREFIX=$WINEPREFIX
export LC_ALL=ja_JP.UTF-8
export WINEDEBUG=-all
# No installer dialogs for Mono and Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
case ":$PATH:" in
    *":$mt_wine_root/tests/wine/bin:"*) ;;
    *) export PATH="$mt_wine_root/tests/wine/bin:$PATH" ;;
esac
if [ -z "${MT_WINE_LOADER:-}" ]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1 || [ ! -x /usr/lib/wine/wine64 ]; then
        MT_WINE_LOADER=/usr/bin/wine
    else
        MT_WINE_LOADER=/usr/lib/wine/wine64
    fi
fi
export MT_WINE_LOADER
# 1 when this host runs 32-bit Windows programs (the shipped build), else 0.
if [ "$MT_WINE_LOADER" = /usr/bin/wine ]; then export MT_WINE_RUNS_32BIT=1; else export MT_WINE_RUNS_32BIT=0; fi
# mt_pe_machine FILE: the machine field of a Windows program's PE header (014c i386, 8664 x86-64).
mt_pe_machine() {
    local offset
    offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}
if [ -s "$WINEPREFIX.display" ]; then
    DISPLAY=$(cat "$WINEPREFIX.display")
    export DISPLAY
fi
unset mt_wine_root
