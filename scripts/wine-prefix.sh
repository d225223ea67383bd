#!/usr/bin/env bash
# The shared Wine prefix of a Windows build's tests (CTest fixture "wineprefix").
#   scripts/wine-prefix.sh setup PREFIX XCOPY_EXE   a fresh prefix with our xcopy, and an Xvfb
#   scripts/wine-prefix.sh stop PREFIX              stops its wineserver and its Xvfb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
action=$1
prefix=$2
display_file=$prefix.display
xvfb_pid_file=$prefix.xvfb.pid

stop_xvfb() {
    local pid
    pid=$(cat "$xvfb_pid_file" 2>/dev/null || true)
    # Only our Xvfb, should the number have passed to another process since.
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.5
        done
        if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
    fi
    rm -f "$xvfb_pid_file" "$display_file"
}

stop_wineserver() {
    if [ -d "$prefix" ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; fi
}

# An X server of our own for the tests that open windows; DISPLAY goes to $display_file.
start_xvfb() {
    command -v Xvfb >/dev/null || { echo "wine-prefix.sh: no Xvfb; windows cannot be shown" >&2; return 0; }
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    echo $! >"$xvfb_pid_file"
    if ! read -r -t 20 number <"$fifo"; then
        rm -f "$fifo"
        echo "wine-prefix.sh: Xvfb did not start" >&2
        stop_xvfb
        return 1
    fi
    rm -f "$fifo"
    echo ":$number" >"$display_file"
}

# A new prefix costs Wine half a minute and more; it is made once per build folder and Wine
# version as a template, which every run copies.
make_template() {
    local template=$1 stamp=$2 log=$1.log
    rm -rf "$template"
    mkdir -p "$template"
    (
        # shellcheck source=wine-env.sh
        . "$here/wine-env.sh" "$template"
        unset DISPLAY
        # Every standard stream redirected: otherwise the lingering wineserver and services keep
        # the pipes of whoever started them open, and CTest waits for them forever.
        wine wineboot -i </dev/null >"$log" 2>&1 || exit 1
        # Load xcopy.exe from its file, never Wine's built-in one. Xvfb has no window manager:
        # Wine draws the frames and captions of our windows itself, so screenshots show them.
        wine reg add 'HKCU\Software\Wine\DllOverrides' /v xcopy.exe /t REG_SZ /d native /f </dev/null >>"$log" 2>&1 || exit 1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >>"$log" 2>&1 || exit 1
        # Until everything wineboot started (the 32-bit half of the prefix goes on in the
        # background) has ended and the server has written the registry files.
        wineserver -w
    ) || { cat "$log" >&2; return 1; }
    echo "$stamp" >"$template/.moravel-template"
}

case $action in
setup)
    xcopy_exe=$3
    if [ ! -f "$xcopy_exe" ]; then
        echo "wine-prefix.sh: $xcopy_exe is missing (build the xcopy target)" >&2
        exit 1
    fi
    started=$(date +%s.%N)
    stop_xvfb
    stop_wineserver
    rm -rf "$prefix"

    # shellcheck source=wine-env.sh
    . "$here/wine-env.sh" "$prefix"
    template=$prefix.template
    stamp="$("$MT_WINE_LOADER" --version) $MT_WINE_LOADER"
    if [ "$(cat "$template/.moravel-template" 2>/dev/null)" != "$stamp" ]; then
        make_template "$template" "$stamp"
        echo "made the template prefix $template"
    fi
    cp -a "$template" "$prefix"
    rm -f "$prefix/.moravel-template"

    # Wine's own xcopy cannot copy into "C:\App\*.*" when started hidden; the tests' prefix gets
    # ours, which behaves as Windows' xcopy. A 32-bit program's system folder is syswow64.
    for folder in system32 syswow64; do
        if [ -d "$prefix/drive_c/windows/$folder" ]; then
            cp -f "$xcopy_exe" "$prefix/drive_c/windows/$folder/xcopy.exe"
        fi
    done
    wineserver -p </dev/null >/dev/null 2>&1
    start_xvfb
    # The first program of the session starts Wine's services, and the first one with a window
    # the desktop process; both outlive it. Started here with no streams of anybody's.
    if [ -s "$display_file" ]; then DISPLAY=$(cat "$display_file"); export DISPLAY; fi
    wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
    awk -v a="$started" -v b="$(date +%s.%N)" -v p="$prefix" 'BEGIN { printf "wine prefix %s ready in %.1f s\n", p, b - a }'
    ;;
stop)
    stop_wineserver
    stop_xvfb
    ;;
*)
    echo "usage: wine-prefix.sh setup PREFIX XCOPY_EXE | stop PREFIX" >&2
    exit 2
    ;;
esac
