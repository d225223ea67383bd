#!/usr/bin/env bash
# The real Win32 dialog of Moravel under Wine and Xvfb, driven by windriver in the same prefix:
# the texts, the picker, Start without a folder, a remembered folder taken through the picker,
# Start, "終了しました", the upgraded target folder, a run whose copy is held: the window answers,
# with its buttons disabled and the status line saying that it copies; and a target file that
# another program holds: the retry box, 再試行 while held and once free, キャンセル.
# Usage: win32_dialog_e2e.sh WINE_RUN MORAVEL_EXE WINDRIVER_EXE HOLD_FILE_EXE
#   WINE_RUN runs a Windows program in the build's Wine prefix (exit 77: the host cannot).
#   HOLD_FILE_EXE holds a file open without sharing, as another application would.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 moravel=$2 windriver=$3 hold_file=$4
. "$here/../lib/wine_gui.sh"

caption="Moravel"  # the dialog; message boxes carry the executable's name, the same word
picker_caption="フォルダーの参照"

# wait_box TEXT SECONDS: a message box showing TEXT is on top. It has the dialog's caption, so
# until it appears the dialog is found instead, without the box's text control.
wait_box() {
    local deadline=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$(drive get-text "$caption" 0xFFFF 2>/dev/null)" = "$1" ] && return 0
        sleep 0.5
    done
    return 1
}
# dismiss_box TEXT: the message box on top shows TEXT; OK closes it.
dismiss_box() {
    # The run's copies are separate Wine processes: give them time on a busy machine.
    if ! wait_box "$1" 90; then
        fail "no message box \"$1\""
        return
    fi
    drive click "$caption" 1 || fail "cannot press OK on the message box \"$1\""
}
# wait_focus ID: the control ID of the dialog has the focus within 10 s.
wait_focus() {
    local i
    for i in $(seq 100); do
        [ "$(drive get-focus "$caption" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
start_app() { app_start "$wine_run" "$pkg_unix/Moravel.exe"; }
wait_app_exit() { app_wait_exit Moravel "$1" 60; }

wine_gui_begin

# Test folders on the prefix's C: drive, away from busy folders where the picker can lose its
# preselection.
data_unix="$prefix/drive_c/moravel_e2e"
data_win='C:\moravel_e2e'
pkg_unix=$data_unix/pkg
# A holder of a target file (hold_app_exe) still running when the script ends lets go first.
holder_pid= holder_name=
# release_app_exe: the holder lets go and has ended.
release_app_exe() {
    [ -n "$holder_pid" ] || return 0
    touch "$data_unix/hold/$holder_name.free"
    wait "$holder_pid" || fail "the holder of App.exe ended with $?"
    holder_pid=
}
wine_gui_on_exit release_app_exe
wine_gui_on_exit rm -rf "$data_unix"
rm -rf "$data_unix"
mkdir -p "$pkg_unix/files/bin" "$data_unix/App"
cp "$moravel" "$pkg_unix/Moravel.exe"
printf 'new app' >"$pkg_unix/files/App.exe"
printf 'new tool' >"$pkg_unix/files/bin/tool.dll"
printf 'old app' >"$data_unix/App/App.exe"
key="Software\\MoravelE2E\\Win32Dialog$$"
notice="ご使用のＯＳは６４ビットですがインストールファイルは３２ビット対応です"

echo "--- the dialog as it starts; the picker; Start without a folder"
printf ':CHECK_FILE\r\nApp.exe\r\n' >"$pkg_unix/command.mrv"
start_app
drive wait-window "$caption" 60 >/dev/null || { fail "the dialog did not appear"; exit 1; }
check_text "$caption" 1000 "インストール先フォルダが選択されていません"
texts=$(drive list-texts "$caption")
for expected in '1 Button enabled "開始"' '2 Button enabled "キャンセル"' \
                '1000 Edit enabled "インストール先フォルダが選択されていません"' \
                '-1 Static enabled "インストール先フォルダ"' \
                '1001 Button enabled "インストール先フォルダを選択する"' "1002 Static enabled \"$notice\""; do
    grep -qxF -- "$expected" <<<"$texts" || fail "the dialog lacks: $expected"
done
drive click "$caption" 1001
drive wait-window "$picker_caption" 15 >/dev/null || fail "no folder picker"
check_text "$picker_caption" 14146 "インストール先のフォルダを選択して下さい。"
drive click "$picker_caption" 2
drive wait-gone "$picker_caption" 10 || fail "the picker did not close on Cancel"
check_text "$caption" 1000 "インストール先フォルダが選択されていません"
drive click "$caption" 1
dismiss_box "インストール先フォルダが選択されていません"
# Enter on the browse button does nothing: once the Tab posted after it has moved the focus on to
# Start, no picker is open. Escape ends the dialog.
drive focus "$caption" 1001
drive key "$caption" ENTER
drive key "$caption" TAB
wait_focus 1 || fail "the Tab after Enter on the browse button was not handled"
drive list-windows | grep -qF -- "$picker_caption" && fail "Enter pressed the browse button"
drive key "$caption" ESCAPE
wait_app_exit 1

echo "--- a remembered folder, taken through the picker; Start; the end message"
printf ':WIN32\r\n:DIR\r\n%s\r\n:CHECK_FILE\r\nApp.exe\r\n' "$key" >"$pkg_unix/command.mrv"
(. "$here/../../scripts/wine-env.sh" "$prefix" &&
    "$MT_WINE_LOADER" reg add "HKCU\\$key" /v DIR /d "$data_win\\App\\" /f </dev/null >/dev/null 2>&1) ||
    fail "cannot write the remembered folder"
start_app
drive wait-window "$caption" 60 >/dev/null || { fail "the dialog did not appear"; exit 1; }
check_text "$caption" 1000 "$data_win\\App\\"
texts=$(drive list-texts "$caption")
grep -qxF -- '1001 Button disabled "インストール先フォルダを選択する"' <<<"$texts" || fail "the browse button is not disabled"
grep -qxF -- '1002 Static enabled ""' <<<"$texts" || fail "a notice for a package declared :WIN32"
# Escape opens the picker on the remembered folder; Cancel leaves the folder as it was. (Wine's
# picker may miss the preselection the first time a process shows it.)
drive key "$caption" ESCAPE
drive wait-window "$picker_caption" 15 >/dev/null || fail "Escape did not open the picker"
drive click "$picker_caption" 2
drive wait-gone "$picker_caption" 10 || fail "the picker did not close on Cancel"
check_text "$caption" 1000 "$data_win\\App\\"
# Escape again, and OK takes the preselected folder.
drive key "$caption" ESCAPE
drive wait-window "$picker_caption" 15 >/dev/null || fail "Escape did not open the picker again"
drive wait-tree-selection "$picker_caption" 15 || fail "the picker did not select the remembered folder"
drive click "$picker_caption" 1
drive wait-gone "$picker_caption" 10 || fail "the picker did not close on OK"
check_text "$caption" 1000 "$data_win\\App"
drive click "$caption" 1
dismiss_box "終了しました"
wait_app_exit 0
check_eq "App.exe" "new app" "$(cat "$data_unix/App/App.exe" 2>/dev/null)"
check_eq "bin/tool.dll" "new tool" "$(cat "$data_unix/App/bin/tool.dll" 2>/dev/null)"

echo "--- a copy held on purpose: the window answers, its buttons are disabled, the status line"
# The stand-in xcopy waits for "go" in its hold folder (XCOPY_HOLD) before it copies. Reading a
# control's text goes through the window's own thread (WM_GETTEXT, given up after 5 s), so it
# answers only when the dialog keeps handling its messages during the run.
mkdir -p "$data_unix/hold"
release_unix=$data_unix/hold/go
printf ':WIN32\r\n:DIR\r\n%s\r\n:END_MESSAGE_OFF\r\n' "$key" >"$pkg_unix/command.mrv"
printf 'held app' >"$pkg_unix/files/App.exe"
rm -f "$release_unix"
XCOPY_HOLD="$data_win\\hold" start_app
drive wait-window "$caption" 60 >/dev/null || { fail "the dialog did not appear"; exit 1; }
check_text "$caption" 1003 ""
drive click "$caption" 1
drive wait-text "$caption" 1003 "コピー中…" 60 >/dev/null || fail "no status line while the copy is held"
texts=$(drive list-texts "$caption")
for expected in '1 Button disabled "開始"' '2 Button disabled "キャンセル"' \
                '1001 Button disabled "インストール先フォルダを選択する"' '1003 Static enabled "コピー中…"'; do
    grep -qxF -- "$expected" <<<"$texts" || fail "while the copy is held the dialog lacks: $expected"
done
drive click "$caption" 2 2>/dev/null && fail "Cancel could be pressed during the run"
# Keys are dropped meanwhile: Escape cancels nothing (no run can be cancelled).
drive key "$caption" ESCAPE || fail "cannot send Escape during the run"
sleep 1
check_text "$caption" 1003 "コピー中…"
[ "$(cat "$data_unix/App/App.exe" 2>/dev/null)" = "held app" ] && fail "the copy was not held"
touch "$release_unix"
wait_app_exit 0
check_eq "App.exe after the held copy" "held app" "$(cat "$data_unix/App/App.exe" 2>/dev/null)"

echo "--- a target file held by another program: the retry box; 再試行 while held, then once free"
in_use="エラー： 次のファイルが他のプログラムで使用中です。プログラムを終了してから再試行してください"
# hold_app_exe NAME: another program holds the target's App.exe until hold/NAME.free exists;
# returns once it is held.
hold_app_exe() {
    local ready=$data_unix/hold/$1.ready i
    holder_name=$1
    rm -f "$ready" "$data_unix/hold/$1.free"
    "$wine_run" "$hold_file" "$data_win\\App\\App.exe" "$data_win\\hold\\$1.ready" "$data_win\\hold\\$1.free" \
        </dev/null >/dev/null 2>&1 &
    holder_pid=$!
    for i in $(seq 600); do
        [ -e "$ready" ] && return 0
        kill -0 "$holder_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "App.exe could not be held"
    return 1
}
# check_retry_box: the box on top names App.exe under the message and offers 再試行 and キャンセル only.
# (Under Wine no Restart Manager names the holder: the file stands alone on its line.)
check_retry_box() {
    local box
    box=$(drive list-texts "$caption")
    grep -qxF -- "65535 Static enabled \"$in_use\\nApp.exe\"" <<<"$box" || fail "the retry box reads: $box"
    grep -qxF -- '4 Button enabled "再試行"' <<<"$box" || fail "the retry box lacks 再試行: $box"
    grep -qxF -- '2 Button enabled "キャンセル"' <<<"$box" || fail "the retry box lacks キャンセル: $box"
    [ "$(grep -c ' Button ' <<<"$box")" = 2 ] || fail "the retry box has other buttons: $box"
}
printf ':WIN32\r\n:DIR\r\n%s\r\n:CHECK_FILE\r\nApp.exe\r\n' "$key" >"$pkg_unix/command.mrv"
printf 'retried app' >"$pkg_unix/files/App.exe"
hold_app_exe first
start_app
drive wait-window "$caption" 60 >/dev/null || { fail "the dialog did not appear"; exit 1; }
check_text "$caption" 1000 "$data_win\\App\\"
drive click "$caption" 1
if wait_box "$in_use"$'\n'"App.exe" 90; then
    check_retry_box
    # 再試行 while it is still held: this box closes, and the check brings another.
    drive click-closes "$caption" 4 30 || fail "再試行 did not close the retry box"
    wait_box "$in_use"$'\n'"App.exe" 90 || fail "no second retry box while App.exe is held"
    check_retry_box
    check_eq "App.exe while held" "held app" "$(cat "$data_unix/App/App.exe" 2>/dev/null)"
    release_app_exe
    drive click-closes "$caption" 4 30 || fail "再試行 did not close the retry box once App.exe was free"
    dismiss_box "終了しました"
    wait_app_exit 0
    check_eq "App.exe after 再試行" "retried app" "$(cat "$data_unix/App/App.exe" 2>/dev/null)"
else
    fail "no retry box for the held App.exe: $(drive get-text "$caption" 0xFFFF 2>&1)"
    release_app_exe
    app_stop
fi

echo "--- a held target file and キャンセル: exit 1, nothing changed"
printf 'cancelled app' >"$pkg_unix/files/App.exe"
before=$(cd "$data_unix/App" && find . -printf '%p %s %T@\n' | sort && cat App.exe)
hold_app_exe second
start_app
drive wait-window "$caption" 60 >/dev/null || { fail "the dialog did not appear"; exit 1; }
drive click "$caption" 1
if wait_box "$in_use"$'\n'"App.exe" 90; then
    check_retry_box
    drive click-closes "$caption" 2 30 || fail "キャンセル did not close the retry box"
    wait_app_exit 1
else
    fail "no retry box for the held App.exe: $(drive get-text "$caption" 0xFFFF 2>&1)"
    app_stop
fi
release_app_exe
check_eq "the target after キャンセル" "$before" "$(cd "$data_unix/App" && find . -printf '%p %s %T@\n' | sort && cat App.exe)"

wine_gui_end
