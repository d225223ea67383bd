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

. "$repo/tests/lib/wine_gui.sh"

planted_names=(comctl32 uxtheme dwmapi)
export WINDRIVER_TIMEOUT=30

wine_gui_begin
. "$repo/scripts/wine-env.sh" "$prefix" || exit 1
overrides="mscoree,mshtml=;$(IFS=,; echo "${planted_names[*]}")=n,b"
# The programs' folders inside the prefix's C: drive.
rm -rf "$work"
work=$(mktemp -d "$WINEPREFIX/drive_c/dll_planting.XXXXXX")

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
    app_start -C "$folder" -o "$folder/out.txt" env PLANTED_DLL_MARKERS="$(winepath -w "$folder/markers" 2>/dev/null)" \
        WINEDLLOVERRIDES="$overrides" DIALOG_SCRIPT= wine "$folder/$(basename "$program")" "$@"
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
    app_wait_exit Moravel 1 30
else
    fail "Moravel's dialog did not appear: $(cat "$package/out.txt")"
    app_stop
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
    app_wait_exit Tesslin 1 30
else
    fail "Tesslin's dialog did not appear: $(cat "$folder/out.txt")"
    app_stop
fi
loaded=$(markers "$folder")
[ -z "$loaded" ] || fail "Tesslin loaded planted DLLs: $loaded"

[ "$failures" -eq 0 ] && echo "no planted DLL was loaded"
wine_gui_end
