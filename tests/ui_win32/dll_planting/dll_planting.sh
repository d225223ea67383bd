#!/usr/bin/env bash
# DLLs planted beside the programs: a folder that holds Moravel or Tesslin may be a download
# folder where someone dropped DLLs named like system ones. Each planted DLL leaves a marker file
# when any process loads it. Under Wine, told to prefer such native DLLs over its own, the
# programs start, open their shell dialogs (Moravel's folder picker, Tesslin's file-open dialog)
# and end, and no marker may appear. First, a program without the hardening loads the same DLLs
# from its folder and each must leave its marker, or the test could not see a load at all.
# Usage: dll_planting.sh WINE_RUN WINDRIVER PLANTED_DLL UNHARDENED_HOST MORAVEL TESSLIN
#   WINE_RUN runs a Windows program in the build's Wine prefix (exit 77: the host cannot).
# version.dll is not planted: Wine's own user32 imports it, so under Wine any program that shows a
# window loads it from its folder before its first instruction (Windows' user32 does not).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
wine_run=$1 windriver=$2 planted=$3 host=$4 moravel=$5 tesslin=$6

planted_names=(comctl32 uxtheme dwmapi)
failures=0
program_pid=

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The host may be unable to run the build's programs at all; the runner says so with 77.
"$wine_run" "$windriver" list-windows </dev/null >/dev/null 2>&1
if [ $? -eq 77 ]; then
    echo "skipped: this host cannot run the Windows build's programs" >&2
    exit 77
fi
. "$repo/scripts/wine-env.sh" "${MT_WINEPREFIX:?the Wine prefix fixture sets MT_WINEPREFIX}" || exit 1
overrides="mscoree,mshtml=;$(IFS=,; echo "${planted_names[*]}")=n,b"
export WINDRIVER_TIMEOUT=${WINDRIVER_TIMEOUT:-30}

work=$(mktemp -d "$WINEPREFIX/drive_c/dll_planting.XXXXXX")
stop_program() {
    if [ -n "$program_pid" ]; then
        kill -- -"$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        program_pid=
    fi
}
cleanup() {
    stop_program
    rm -rf "$work"
}
trap cleanup EXIT

# plant FOLDER PROGRAM: a copy of PROGRAM in FOLDER with the planted DLLs beside it.
plant() {
    mkdir -p "$1/markers"
    cp "$2" "$1/"
    local name
    for name in "${planted_names[@]}"; do cp "$planted" "$1/$name.dll"; done
}

# markers FOLDER: the DLLs that left a marker, one name a line.
markers() { ls "$1/markers"; }

# The windriver runs without the overrides: it is not under test.
drive() { WINEDLLOVERRIDES="mscoree,mshtml=" wine "$windriver" "$@" </dev/null; }

# start FOLDER PROGRAM ARGS...: the program, in its own process group, with the overrides and its
# markers folder.
start() {
    local folder=$1 program=$2
    shift 2
    (cd "$folder" && PLANTED_DLL_MARKERS=$(winepath -w "$folder/markers" 2>/dev/null) \
        WINEDLLOVERRIDES="$overrides" DIALOG_SCRIPT= exec setsid wine "$folder/$(basename "$program")" "$@" \
        </dev/null >"$folder/out.txt" 2>&1) &
    program_pid=$!
}

# wait_end WHAT: the program ends by itself within 30 s (polled).
wait_end() {
    local i
    for i in $(seq 300); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "$1 did not end"
        stop_program
        return
    fi
    wait "$program_pid" 2>/dev/null
    program_pid=
}

echo "--- the test sees a load: a program without the hardening loads the planted DLLs"
control=$work/control
plant "$control" "$host"
(cd "$control" && PLANTED_DLL_MARKERS=$(winepath -w "$control/markers" 2>/dev/null) WINEDLLOVERRIDES="$overrides" \
    wine "$control/$(basename "$host")" "${planted_names[@]/%/.dll}" </dev/null >"$control/out.txt" 2>&1)
for name in "${planted_names[@]}"; do
    [ -e "$control/markers/$name.dll.loaded" ] || fail "$name.dll loaded by the unhardened program left no marker"
done
[ "$failures" -eq 0 ] || { echo "the planted DLLs cannot be seen; the checks below would prove nothing" >&2; exit 1; }

echo "--- Moravel: start, folder picker, cancel"
package=$work/moravel
plant "$package" "$moravel"
mkdir -p "$package/files"
printf ':WIN32\r\n' >"$package/command.mrv"
start "$package" "$moravel"
if drive wait-window Moravel 60; then
    drive click Moravel 1001 \; wait-window "フォルダーの参照" 30 || fail "the folder picker did not appear"
    loaded=$(markers "$package")
    [ -z "$loaded" ] || fail "Moravel with the folder picker open loaded planted DLLs: $loaded"
    drive click "フォルダーの参照" 2 \; wait-gone "フォルダーの参照" 30 \; click Moravel 2 || fail "Moravel did not take Cancel"
    wait_end Moravel
else
    fail "Moravel's dialog did not appear: $(cat "$package/out.txt")"
    stop_program
fi
loaded=$(markers "$package")
[ -z "$loaded" ] || fail "Moravel loaded planted DLLs: $loaded"

echo "--- Tesslin: start, file-open dialog (the input cannot be opened), cancel"
folder=$work/tesslin
plant "$folder" "$tesslin"
start "$folder" "$tesslin" 'C:\no such folder\INPUT.NC'
if drive wait-window Tesslin 60; then
    drive click Tesslin 1 \; wait-window "開く" 30 || fail "the file-open dialog did not appear"
    loaded=$(markers "$folder")
    [ -z "$loaded" ] || fail "Tesslin with the file-open dialog open loaded planted DLLs: $loaded"
    drive click "開く" 2 || fail "the file-open dialog did not take Cancel"
    wait_end Tesslin
else
    fail "Tesslin's dialog did not appear: $(cat "$folder/out.txt")"
    stop_program
fi
loaded=$(markers "$folder")
[ -z "$loaded" ] || fail "Tesslin loaded planted DLLs: $loaded"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "no planted DLL was loaded"
