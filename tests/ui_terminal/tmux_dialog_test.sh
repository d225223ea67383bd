#!/usr/bin/env bash
# Runs ui_demo on the terminal backend inside a private tmux server: reads the drawn dialog with
# capture-pane and drives it with send-keys, then checks what the program reports and that the
# terminal is left as it was found.
# Usage: tmux_dialog_test.sh UI_DEMO WORK_DIR
set -u
demo=$1
work=$2
# shellcheck source=SCRIPTDIR/../lib/tmux_screen.sh
. "$(dirname "$0")/../lib/tmux_screen.sh"

# The folders to browse, under a short path so that it fits the demo's folder box whole.
tmux_begin ui-terminal ui-terminal
mkdir -p "$tree/alpha/inner" "$tree/beta"

# The pane runs the demo through this script: it records the exit status and the terminal
# settings afterwards, then keeps the pane open so the screen can still be read.
pane_script "$demo" "trap 'echo interrupted >>\"$work/log\"' INT"

# The demo has ended: its exit status and that the terminal is back in its usual mode.
wait_exit() {
    local expected=$1 i
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/status" ] && [ -s "$work/stty" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "exit $expected" ] ||
        fail "exit status: wanted $expected, got '$(cat "$work/status" 2>/dev/null)'"
    grep -qw -- '-icanon' "$work/stty" && fail "terminal left without canonical input"
    grep -qw -- '-echo' "$work/stty" && fail "terminal left without echo"
    grep -qw -- 'icanon' "$work/stty" || fail "no terminal settings recorded"
}
# start SCENARIO ARGS...: the demo on a 100 x 40 xterm; ROWS and PANE_TERM change the screen.
start() {
    scenario=$1
    shift
    tm kill-session -t test >/dev/null 2>&1
    rm -f "$work/status" "$work/stty" "$work/log"
    tm new-session -d -s test -x 100 -y "${ROWS:-40}" "PANE_TERM=${PANE_TERM:-} '$work/run.sh' $*" ||
        fail "tmux did not start"
    wait_for "${READY:-準備完了}"
}

# --- the dialog as drawn; focus, typing, the default button, the result -------------------
start "main dialog" Taro
# 262 x 196 dialog units: 66 x 25 cells inside the frame, centred on 100 x 40.
has_line "                ┌─ UI Demo ────────────────────────────────────────────────────────┐"
has_line "                │  名前       Taro                                     < OK >      │"
has_line "                │  メモ（大文字）                                   [キャンセル]   │"
has_line "                │  [ フォルダを選択... ]   [ ファイルを開く... ]                   │"
has_line "                │  ┌ メッセージ ────────────────────────────────┐                  │"
has_line "                │  │ [こんにちは]    [ エラー ]    [ 一覧... ]  │                  │"
has_line "                │   [ 切り替え ]    [ 対象 ]                                       │"
has_line "                │  準備完了                                                        │"
has_line "                └──────────────────────────────────────────────────────────────────┘"
# The disabled button is drawn dim.
tm capture-pane -p -e -t test | grep '対象' | grep -qF $'\e[2m' || fail "the disabled button is not dim"

# Tab, Tab: the name box, its text selected; typing replaces it.
keys Tab Tab
type_text "Hanako"
wait_for "Hanako"
has_line "                │  名前       Hanako                                   < OK >      │"
# The memo: upper case, Enter starts a new line, and the program's hook swallows X.
keys Tab
type_text "axb"
keys Enter
type_text "def"
wait_for "DEF"
has_line "                │  AB                                                              │"
has_line "                │  DEF                                                             │"
# Shift-Tab back to the name box; Enter there presses the default button OK.
keys BTab Enter
wait_for "名前=Hanako"
wait_for "メモ=AB"
has_line "                                          │ DEF         │"
wait_for "─ ui_demo ─"  # after the main dialog has ended: the executable's name
keys Enter
wait_exit 0
lacks "UI Demo"

# --- buttons, disabled controls, the list, the system menu, Escape -------------------------
start "buttons and menus"
# Ten Tabs from OK reach 切り替え; Enter presses the focused button: 対象 becomes enabled.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter Tab
wait_for "< 対象 >"
keys Enter
wait_for "対象が押されました"
# Disabled again, 対象 is skipped: Tab from 切り替え goes round to OK.
keys BTab Enter Tab
wait_for "< OK >"
has_line "                │   [ 切り替え ]    [ 対象 ]                                       │"
# The sorted list box of the list dialog.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter
wait_for "─ 一覧 ─"
order=$(screen | grep -oE 'Apple\.txt|apricot\.txt|banana\.txt|cherry\.txt|日本語\.txt' | tr '\n' ' ')
[ "$order" = "Apple.txt apricot.txt banana.txt cherry.txt 日本語.txt " ] || fail "list order: $order"
keys Escape
wait_gone "─ 一覧 ─"
# Alt+Space (ESC, space): the system menu with the program's About entry.
keys M-Space
wait_for "閉じる(C)"
wait_for "バージョン情報 UI Demo(A)..."
keys Down Enter
wait_for "UI Demo, Version 1.0"
wait_for "[*]"
keys Enter
wait_gone "UI Demo, Version 1.0"
# Escape cancels the main dialog: no result message.
keys Escape
wait_exit 0
lacks "名前="

# --- the folder picker: arrows, Enter, "..", a typed path ----------------------------------
start "folder picker"
keys Tab Tab Tab Tab Tab Enter
wait_for "─ フォルダーの参照 ─"
wait_for "フォルダを選択してください"
wait_for "フォルダー: $tree"
wait_for "│beta/"
keys Tab
type_text "alpha"
keys Enter
wait_for "フォルダー: $tree/alpha"
wait_for "│inner/"
keys BTab Down Enter
wait_for "フォルダー: $tree/alpha/inner"
keys Home Enter
wait_for "フォルダー: $tree/alpha"
lacks "フォルダー: $tree/alpha/inner"
keys Tab Tab Enter
wait_for "フォルダを選択しました"
wait_for "│  $tree/alpha "
keys Escape
wait_exit 0

# --- a resize redraws; Ctrl-C leaves the terminal restored ---------------------------------
start "resize and Ctrl-C"
tm resize-window -t test -x 80 -y 30
wait_for "      ┌─ UI Demo ───"
has_line "      │  名前                                                < OK >      │"
keys C-c
wait_exit 130
grep -q interrupted "$work/log" 2>/dev/null || fail "Ctrl-C did not reach the program"
lacks "UI Demo"

# --- arrows on a button walk its group (OK and Cancel), not the tab stops ------------------
start "arrows in a group"
keys Up
wait_for "<キャンセル>"
lacks "< 切り替え >"
keys Down
wait_for "< OK >"
keys Down
wait_for "<キャンセル>"
keys Escape
wait_exit 0

# --- a dialog taller than the terminal scrolls to the focused control ----------------------
# 10 rows: the dialog needs 15 even at half scale; its top shows first, the status line not.
ROWS=10 READY="< OK >" start "taller than the screen" Taro
lacks "準備完了"
lacks "切り替え"
# Shift-Tab from OK: the last tab stop, 切り替え, at the bottom; the dialog scrolls up to it.
keys BTab
wait_for "< 切り替え >"
lacks "UI Demo"
# Tab round to OK: back to the top.
keys Tab
wait_for "< OK >"
lacks "切り替え"
keys Escape
wait_exit 0

# --- a terminal without colours: the disabled button marked in its text, edit boxes framed ---
for term in vt100 xterm-mono; do
    PANE_TERM=$term start "disabled on $term"
    wait_for "( 対象 )"
    lacks "[ 対象 ]"
    # The multi-line memo box is framed: rows of underlined blanks do not read as a box.
    wait_for "│  ┌────────────────────────────────────────────┐"
    keys Tab Tab Tab
    type_text "ab"
    wait_for "│  │AB "
    keys Escape
    wait_exit 0
done

tmux_end "all terminal dialog checks passed"
