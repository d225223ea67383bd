#!/usr/bin/env bash
# Moravel in the terminal, inside a private tmux server: the real dialog read with capture-pane
# and driven with send-keys (the browse button, the folder browser, the check-file refusal, Enter
# on the browse button, Start, the end message, Escape, a file another program holds, the
# processor-width notice).
# Usage: tmux_moravel_test.sh MORAVEL WORK_DIR
set -u
moravel=$1
work=$2
# shellcheck source=SCRIPTDIR/../lib/tmux_screen.sh
. "$(dirname "$0")/../lib/tmux_screen.sh"

# A short path, so that folder names fit the dialog's edit box whole.
tmux_begin moravel moravel-tmux

pkg=$tree/pkg
mkdir -p "$pkg/files/bin" "$tree/app" "$tree/wrong"
cp "$moravel" "$pkg/moravel"
printf ':WIN32\r\n:CHECK_FILE\r\napp.exe\r\n' >"$pkg/command.mrv"
printf 'new tool' >"$pkg/files/bin/tool.dll"
printf 'new app' >"$pkg/files/app.exe"
printf 'old app' >"$tree/app/app.exe"
export MORAVEL_REGISTRY_DIR=$tree/registry
export XDG_STATE_HOME=$tree/state  # journals and a killed run's note stay in the test's tree

pane_script "$pkg/moravel"

# wait_exit CODE: the program ends with that exit code (0 done, 1 cancelled, ...).
wait_exit() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "exit $1" ] || fail "exit status: '$(cat "$work/status" 2>/dev/null)', expected $1"
}
start() {
    scenario=$1
    tm kill-session -t test >/dev/null 2>&1
    rm -f "$work/status"
    tm new-session -d -s test -x 100 -y 30 "'$work/run.sh'" || fail "tmux did not start"
    wait_for "─ Moravel ─"
}
# pick FOLDER: from the browse button with the focus, through the path line of the browser.
pick() {
    keys Space
    wait_for "─ フォルダーの参照 ─"
    wait_for "インストール先のフォルダを選択して下さい。"
    keys Tab
    type_text "$1"
    keys Enter
    wait_for "フォルダー: $1"
    keys Tab Enter
    wait_gone "─ フォルダーの参照 ─"
}

# --- the dialog, a refused folder, then an upgrade -----------------------------------------
start "upgrade"
wait_for "インストール先フォルダ"
wait_for "インストール先フォルダが選択されていません"
wait_for "[ インストール先フォルダを選択する ]"
wait_for "< 開始 >"
wait_for "[キャンセル]"
# Start (the first tab stop), Cancel, the edit box, the browse button.
keys Tab Tab Tab
wait_for "< インストール先フォルダを選択する >"
pick "$tree/wrong"
wait_for "│  $tree/wrong "
# Enter on the browse button does nothing: once the Tab sent after it has taken the focus away
# (round to Start), no picker and no message came up.
keys Enter Tab
wait_for "[ インストール先フォルダを選択する ]"
lacks "─ フォルダーの参照 ─"
[ "$(lines_with "─ Moravel ─")" -eq 1 ] || fail "a message box came up"
# Start: the check file is missing there.
keys Enter
wait_for "エラー： 指定フォルダに旧バージョンが有りません"
keys Enter
wait_gone "エラー： 指定フォルダに旧バージョンが有りません"
wait_for "─ Moravel ─"
[ -e "$tree/wrong/bin" ] && fail "the refused folder was written to"
# The dialog stays: another folder, and Start.
keys BTab
wait_for "< インストール先フォルダを選択する >"
pick "$tree/app"
wait_for "│  $tree/app "
keys Tab Enter
wait_lines "─ Moravel ─" 2
wait_for "終了しました"
keys Enter
wait_exit 0
[ "$(cat "$tree/app/app.exe")" = "new app" ] || fail "app.exe was not upgraded"
[ "$(cat "$tree/app/bin/tool.dll" 2>/dev/null)" = "new tool" ] || fail "bin/tool.dll was not copied"

# --- Escape ends the dialog without a run ----------------------------------------------------
rm -rf "$tree/app/bin"
start "escape"
keys Escape
wait_exit 1
lacks "終了しました"
[ -e "$tree/app/bin" ] && fail "Escape ran the upgrade"

# --- a file another program holds: the box with 再試行 and キャンセル ----------------------------
# hold_app: another process holds app.exe with the platform's lock until $tree/go exists.
hold_app() {
    rm -f "$tree/go" "$tree/held"
    flock "$tree/app/app.exe" bash -c ': >"$1/held"; for ((i = 0; i < 600; i++)); do [ -e "$1/go" ] && exit; sleep 0.1; done' \
        _ "$tree" &
    holder=$!
    local i
    for ((i = 0; i < 100; i++)); do [ -e "$tree/held" ] && return; sleep 0.05; done
    fail "app.exe could not be held"
}
release_app() { : >"$tree/go"; wait "$holder"; }
printf 'old app' >"$tree/app/app.exe"
hold_app
start "files in use"
keys Tab Tab Tab
pick "$tree/app"
keys Tab Enter
wait_for "app.exe (flock"
wait_for "< 再試行 >  [ キャンセル ]"
# 再試行 while it is still held: the box comes again. Then キャンセル: nothing changed.
keys Enter
wait_for "< 再試行 >  [ キャンセル ]"
keys Right
wait_for "[ 再試行 ]  < キャンセル >"
keys Enter
wait_exit 1
[ "$(cat "$tree/app/app.exe")" = "old app" ] || fail "a cancelled run changed app.exe"
# Once the holder has ended, 再試行 goes on with the upgrade.
start "files in use, then free"
keys Tab Tab Tab
pick "$tree/app"
keys Tab Enter
wait_for "< 再試行 >  [ キャンセル ]"
release_app
keys Enter
wait_for "終了しました"
keys Enter
wait_exit 0
[ "$(cat "$tree/app/app.exe")" = "new app" ] || fail "app.exe was not upgraded after the retry"

# --- a package for 32-bit systems only: the processor-width notice is read whole -------------
printf ':CHECK_FILE\r\napp.exe\r\n' >"$pkg/command.mrv"
start "width notice"
wait_for "ご使用のＯＳは６４ビットですがインストールファイルは３２ビット対応です"
keys Escape
wait_exit 1

tmux_end "passed"
