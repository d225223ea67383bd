#!/usr/bin/env bash
# End-to-end test of the Win32 dialog backend: ui_demo runs under Wine on a private Xvfb, and
# windriver (run in the same prefix) reads its dialogs and message boxes, types and presses buttons.
# Usage: demo_e2e.sh WINE_RUN UI_DEMO_EXE WINDRIVER_EXE
#   WINE_RUN runs a Windows program in the build's Wine prefix (exit 77: the host cannot).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 demo=$2 windriver=$3
. "$here/../lib/wine_gui.sh"

main_caption="UI Demo"
box_caption="ui_demo"          # message boxes: the executable's name
# Waits for a window to come or go end as soon as it does; on a loaded machine (two Wine tests at
# once) a first message box has taken over 15 s.
appear=60 leave=30
picker_caption="フォルダーの参照"
open_caption="開く"

# control_state CAPTION ID: enabled|disabled, from the list of controls.
control_state() { drive list-texts "$1" | awk -v id="$2" '$1 == id { print $3; exit }'; }

# dismiss_box EXPECTED_TEXT: the message box on top shows EXPECTED_TEXT; OK closes it.
dismiss_box() {
  local text
  if ! text=$(drive wait-window "$box_caption" $appear \; get-text "$box_caption" 0xFFFF); then
    fail "no message box \"$1\""
    return
  fi
  check_eq "message box" "$1" "$text"
  drive click "$box_caption" 1 \; wait-gone "$box_caption" $leave || fail "message box did not close"
}

start_demo() { app_start "$wine_run" "$demo" "$@"; }
wait_demo_exit() { app_wait_exit ui_demo 0; }

wine_gui_begin

# Test folders inside the prefix's C: drive, away from busy folders such as /tmp, where the
# picker can lose its preselection.
data_unix="$prefix/drive_c/ui_win32_e2e"
data_win='C:\ui_win32_e2e'
wine_gui_on_exit rm -rf "$data_unix"
rm -rf "$data_unix"
mkdir -p "$data_unix"
printf 'G01\r\n' >"$data_unix/データ.nc"

echo "--- main dialog, message boxes, key-down hook"
start_demo テスト 太郎
drive wait-window "$main_caption" $appear || { fail "the main dialog did not appear"; exit 1; }
check_text "$main_caption" 1000 "テスト 太郎"
check_text "$main_caption" 1010 "準備完了"
texts=$(drive list-texts "$main_caption")
for expected in '1 Button enabled "OK"' '2 Button enabled "キャンセル"' '-1 Static enabled "名前"' \
                '-1 Button enabled "メッセージ"' '1009 Button disabled "対象"'; do
  grep -qxF -- "$expected" <<<"$texts" || fail "main dialog lacks: $expected"
done

drive click "$main_caption" 1005
dismiss_box "こんにちは、テスト 太郎さん"
drive click "$main_caption" 1006
dismiss_box "エラー： 何かが起きました"

# A click on a disabled button is refused; after the toggle the button works.
drive click "$main_caption" 1009 2>/dev/null && fail "a disabled button took a click"
drive click "$main_caption" 1008
check_eq "state of 1009 after the toggle" enabled "$(control_state "$main_caption" 1009)"
drive click "$main_caption" 1009
check_text "$main_caption" 1010 "対象が押されました"

# Every key-down passes the application first: X is swallowed, the others are typed.
drive set-text "$main_caption" 1000 "" \; focus "$main_caption" 1000 \; key "$main_caption" X \
  \; key "$main_caption" Y \; key "$main_caption" X \; key "$main_caption" Z
check_text "$main_caption" 1000 "yz"
# Multi-line upper-case memo: Enter starts a new line there instead of pressing OK.
drive focus "$main_caption" 1001 \; key "$main_caption" Q \; key "$main_caption" ENTER \; key "$main_caption" R
check_text "$main_caption" 1001 $'Q\r\nR'
check_eq "focus after typing in the memo" 1001 "$(drive get-focus "$main_caption")"

echo "--- nested dialogs: sorted list, About from the system menu"
drive click "$main_caption" 1007 \; wait-window "一覧" $appear || fail "no list dialog"
check_eq "list items" '"Apple.txt" "apricot.txt" "banana.txt" "cherry.txt" "日本語.txt"' \
  "$(drive list-items "一覧" 1011 | paste -sd' ')"
drive click "一覧" 1 \; wait-gone "一覧" $leave || fail "list dialog did not close"

about="バージョン情報 UI Demo"
drive sys-command "$main_caption" 16 \; wait-window "$about" $appear || fail "no About box"
drive list-texts "$about" | grep -qxF -- '-1 Static enabled "UI Demo, Version 1.0"' || fail "About box text"
drive key "$about" ESCAPE \; wait-gone "$about" $leave || fail "About box did not close on Escape"

echo "--- folder picker"
drive click "$main_caption" 1003 \; wait-window "$picker_caption" $appear || fail "no folder picker"
check_text "$picker_caption" 14146 "フォルダを選択してください"
drive click "$picker_caption" 2 \; wait-gone "$picker_caption" $leave || fail "picker did not close on Cancel"
check_text "$main_caption" 1010 "キャンセルされました"
check_text "$main_caption" 1002 ""

echo "--- file-open dialog"
drive click "$main_caption" 1004 \; wait-window "$open_caption" $appear || fail "no file-open dialog"
drive set-text "$open_caption" 0x47C "$data_win\\データ.nc" \; click "$open_caption" 1 \
  \; wait-gone "$open_caption" $leave || fail "file-open dialog did not close"
dismiss_box "ファイル: $data_win\\データ.nc"

echo "--- Enter on the default button ends with OK; the members hold the controls' texts"
drive set-text "$main_caption" 1000 "山田" \; focus "$main_caption" 1000 \; key "$main_caption" ENTER \
  \; wait-gone "$main_caption" $leave || fail "Enter did not end the dialog"
dismiss_box $'名前=山田\nメモ=Q\r\nR\nフォルダ='
wait_demo_exit

echo "--- Escape cancels: no message afterwards"
start_demo
drive wait-window "$main_caption" $appear || { fail "the main dialog did not appear"; exit 1; }
drive key "$main_caption" ESCAPE \; wait-gone "$main_caption" $leave || fail "Escape did not end the dialog"
wait_demo_exit
drive wait-window "$box_caption" 1 2>/dev/null && fail "a message box appeared after Cancel"

wine_gui_end
