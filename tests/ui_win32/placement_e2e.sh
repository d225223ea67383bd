#!/usr/bin/env bash
# Where the Win32 backend opens its windows, under Wine: a modal dialog centred on its owner, else
# on the work area; a message box centred over the dialog that shows it; both kept inside the work
# area. ui_demo, and Moravel's dialog with its message, are read with windriver from outside.
# Usage: placement_e2e.sh WINE_RUN UI_DEMO_EXE MORAVEL_EXE WINDRIVER_EXE
#   WINE_RUN runs a Windows program in the build's Wine prefix (exit 77: the host cannot).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 demo=$2 moravel=$3 windriver=$4
. "$here/../lib/wine_gui.sh"

main_caption="UI Demo"
list_caption="一覧"
box_caption="ui_demo"
appear=60 leave=30
tolerance=2  # pixels: halving odd sizes, on both sides

# rect CAPTION / work_area CAPTION: "X Y WIDTH HEIGHT".
rect() { drive window-rect "$1"; }
work_area() { drive work-area "$1"; }

# check_centred WHAT "X Y W H" "X Y W H": the first rectangle's centre is the second's.
check_centred() {
    local x y w h ox oy ow oh
    read -r x y w h <<<"$2"
    read -r ox oy ow oh <<<"$3"
    if [ -z "$h" ] || [ -z "$oh" ]; then
        fail "$1: no rectangle (\"$2\", \"$3\")"
        return
    fi
    local dx=$(((2 * x + w) - (2 * ox + ow))) dy=$(((2 * y + h) - (2 * oy + oh)))
    if [ "${dx#-}" -gt $((2 * tolerance)) ] || [ "${dy#-}" -gt $((2 * tolerance)) ]; then
        fail "$1: $2 is not centred on $3"
    fi
}

# check_inside WHAT "X Y W H" "X Y W H": the first rectangle lies within the second.
check_inside() {
    local x y w h ox oy ow oh
    read -r x y w h <<<"$2"
    read -r ox oy ow oh <<<"$3"
    if [ -z "$h" ] || [ -z "$oh" ] || [ "$x" -lt "$ox" ] || [ "$y" -lt "$oy" ] ||
        [ $((x + w)) -gt $((ox + ow)) ] || [ $((y + h)) -gt $((oy + oh)) ]; then
        fail "$1: $2 is not inside $3"
    fi
}

# wait_control_text CAPTION ID TEXT: the topmost window of that caption has control ID showing
# TEXT within a minute (until then another window of the same caption may be on top).
wait_control_text() {
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$(drive get-text "$1" "$2" 2>/dev/null)" = "$3" ] && return 0
        sleep 0.5
    done
    return 1
}

# box_over CAPTION OWNER_RECT WHAT: the message box on top (CAPTION) is centred on OWNER_RECT; OK
# closes it.
box_over() {
    drive wait-window "$1" $appear >/dev/null || { fail "no message box for $3"; return; }
    check_centred "$3" "$(rect "$1")" "$2"
    drive click "$1" 1 || fail "cannot press OK on the message box for $3"
}

wine_gui_begin

echo "--- ui_demo: the main dialog on the work area, its message box over it"
app_start "$wine_run" "$demo"
drive wait-window "$main_caption" $appear >/dev/null || { fail "the main dialog did not appear"; exit 1; }
# The status text is set in the initialisation: the dialog is done with it and placed.
check_text "$main_caption" 1010 "準備完了"
area=$(work_area "$main_caption")
main=$(rect "$main_caption")
check_centred "the main dialog" "$main" "$area"
drive click "$main_caption" 1005
box_over "$box_caption" "$main" "the greeting"
drive wait-gone "$box_caption" $leave || fail "the message box did not close"

echo "--- moved by the user: the nested dialog and the message box follow their owner"
read -r ax ay aw ah <<<"$area"
drive move-window "$main_caption" $((ax + 16)) $((ay + 24)) || fail "cannot move the main dialog"
main=$(rect "$main_caption")
read -r mx my _ <<<"$main"
check_eq "the moved dialog's corner" "$((ax + 16)) $((ay + 24))" "$mx $my"
drive click "$main_caption" 1007 \; wait-window "$list_caption" $appear >/dev/null || fail "no list dialog"
check_centred "the list dialog over the moved main dialog" "$(rect "$list_caption")" "$main"
drive click "$list_caption" 1 \; wait-gone "$list_caption" $leave || fail "the list dialog did not close"
drive click "$main_caption" 1006
box_over "$box_caption" "$main" "the error over the moved dialog"
drive wait-gone "$box_caption" $leave || fail "the message box did not close"

echo "--- an owner mostly off the screen: the nested dialog stays on the work area"
drive move-window "$main_caption" $((ax + aw - 60)) $((ay + 24)) || fail "cannot move the main dialog"
drive click "$main_caption" 1007 \; wait-window "$list_caption" $appear >/dev/null || fail "no list dialog"
list=$(rect "$list_caption")
check_inside "the list dialog of an owner at the right edge" "$list" "$area"
read -r lx _ lw _ <<<"$list"
check_eq "the list dialog's right edge" "$((ax + aw))" "$((lx + lw))"
drive click "$list_caption" 1 \; wait-gone "$list_caption" $leave || fail "the list dialog did not close"
drive key "$main_caption" ESCAPE \; wait-gone "$main_caption" $leave || fail "Escape did not end the dialog"
app_wait_exit ui_demo 0

echo "--- Moravel: its dialog on the work area, the message of Start without a folder over it"
# The message box has the dialog's caption and comes on top of it: it is found instead once shown.
caption="Moravel"
pkg_unix="$prefix/drive_c/placement_e2e"
wine_gui_on_exit rm -rf "$pkg_unix"
rm -rf "$pkg_unix"
mkdir -p "$pkg_unix/files"
cp "$moravel" "$pkg_unix/Moravel.exe"
printf ':CHECK_FILE\r\nApp.exe\r\n' >"$pkg_unix/command.mrv"
app_start "$wine_run" "$pkg_unix/Moravel.exe"
drive wait-window "$caption" $appear >/dev/null || { fail "Moravel's dialog did not appear"; exit 1; }
check_text "$caption" 1000 "インストール先フォルダが選択されていません"
dialog=$(rect "$caption")
check_centred "Moravel's dialog" "$dialog" "$(work_area "$caption")"
drive click "$caption" 1
if wait_control_text "$caption" 0xFFFF "インストール先フォルダが選択されていません"; then
    check_centred "Moravel's message" "$(rect "$caption")" "$dialog"
    drive click "$caption" 1 || fail "cannot press OK on Moravel's message"
else
    fail "no message for Start without a folder"
fi
wait_control_text "$caption" 1000 "インストール先フォルダが選択されていません" ||
    fail "Moravel's dialog is not back on top"
drive key "$caption" ESCAPE
app_wait_exit Moravel 1 60

wine_gui_end
