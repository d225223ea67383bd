#!/usr/bin/env bash
# Tesslin in the terminal, inside a private tmux server: the real dialogs read with capture-pane
# and driven with send-keys (the texts in place, upper case in the multi-line boxes, Enter in a
# one-line box runs Execute, the file list, the outputs; the About box from the system menu and
# Escape, which writes nothing).
# An output that cannot be written shows the error box with the file's path, and no list.
# Usage: tmux_tesslin_test.sh TESSLIN WORK_DIR
set -u
tesslin=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../lib/tmux_screen.sh
. "$here/../lib/tmux_screen.sh"

# A short path, so that the created files' paths fit the list box whole.
tmux_begin tesslin tesslin-tmux

pane_script "$tesslin"

# wait_exit STATUS: the program ended with STATUS (0 split, 1 cancelled) and left the terminal sane.
wait_exit() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/status" ] && [ -s "$work/stty" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "exit $1" ] || fail "exit status: '$(cat "$work/status" 2>/dev/null)', expected $1"
    grep -qw -- '-icanon' "$work/stty" && fail "terminal left without canonical input"
    grep -qw -- '-echo' "$work/stty" && fail "terminal left without echo"
}
start() {
    scenario=$1
    shift
    tm kill-session -t test >/dev/null 2>&1
    rm -f "$work/status" "$work/stty" "$tree"/*
    cp "$here/data/PART.NC" "$tree/"
    tm new-session -d -s test -x 100 -y 40 "'$work/run.sh' $*" || fail "tmux did not start"
    wait_for "終了コード"
}
# expect_bytes FILE PRINTF_FORMAT: FILE (in the working folder) holds exactly these bytes.
expect_bytes() {
    # shellcheck disable=SC2059
    cmp -s "$tree/$1" <(printf "$2") || fail "$1 holds: $(od -c "$tree/$1" 2>&1 | head -5)"
}

# --- the main dialog as drawn: the defaults, typing, Enter, Execute, the file list --------------
start "execute" "$tree/PART.NC" "~e01b4l0a"
# 239 x 243 dialog units: 60 x 30 cells inside the frame, centred on 100 x 40.
has_line "                   ┌─ Tesslin ──────────────────────────────────────────────────┐"
has_line "                   │  │プログラム番号ごとにファイルを分   │      < 実 行 >      │"
has_line "                   │  └───────────────────────────────────┘      [ ｷｬﾝｾﾙ ]      │"
has_line "                   │  ファイル前付加（改行注意）                                │"
has_line "                   │  ファイル後付加（改行注意）                                │"
has_line "                   │  プログラム・アドレス    O                                 │"
has_line "                   │  復帰コード              M98                               │"
has_line "                   │  終了コード              M30                               │"
# Both multi-line boxes hold "%" and a line break.
[ "$(screen | grep -cxF "                   │  %                                                         │")" = 2 ] ||
    fail "the multi-line boxes do not show % twice"

# The focus starts on Execute; two Tabs reach the first multi-line box with its text selected.
# Letters come out upper case there, and Enter starts a new line.
keys Tab Tab
type_text "%"
keys Enter
type_text "(nc)"
keys Enter Tab
type_text "(end)"
keys Enter
type_text "%"
keys Enter
wait_for "(END)"
has_line "                   │  (NC)                                                      │"
has_line "                   │  (END)                                                     │"
# A one-line box keeps the case as typed; Enter there runs Execute.
keys Tab Tab
type_text "m99"
wait_for "m99"
has_line "                   │  復帰コード              m99                               │"
keys Enter
wait_for "─ Dialog ─"
wait_for "新しく作成されたファイルリストです。"
order=$(screen | grep -oE "$tree/PART_O00[0-9]+\.NC" | tr '\n' ' ')
[ "$order" = "$tree/PART_O0010.NC $tree/PART_O0020.NC " ] || fail "file list: $order"
wait_for "< OK >"
keys Enter
wait_exit 0
expect_bytes PART_O0010.NC '%%\r\r\n(NC)\r\r\nO0010 (A)\r\nG90\r\nM30\r\n(END)\r\r\n%%\r\r\n'
expect_bytes PART_O0020.NC '%%\r\r\n(NC)\r\r\nO0020\r\nG91\r\nM30\r\n(END)\r\r\n%%\r\r\n'
expect_bytes PART_etc.NC '%%\r\n( INSERT PROGRAM NUMBER = 0010 )\r\n( INSERT PROGRAM NUMBER = 0020 )\r\n%%\r\n'
expect_bytes Tesslin.tbl '\r\n~~pm;edit-A\r\n%%\r\r\n(NC)\r\r\n\r\n~~pm;edit-B\r\n(END)\r\r\n%%\r\r\n\r\n~~pm;edit-PrgNumAdrs\r\nO\r\n~~pm;edit-RetCode\r\nm99\r\n~~pm;edit-EndCode\r\nM30'

# --- the system menu's About entry, then Escape: nothing is written -----------------------------
start "about and escape" "$tree/PART.NC" "~e01b4l0a"
keys M-Space
wait_for "閉じる(C)"
wait_for "バージョン情報 Tesslin(A)..."
keys Down Enter
wait_for "─ バージョン情報 Tesslin ─"
wait_for "Tesslin, Version 1.0"
keys Enter
wait_gone "Tesslin, Version 1.0"
wait_for "終了コード"
keys Escape
wait_exit 1
files=$(cd "$tree" && ls | tr '\n' ' ')
[ "$files" = "PART.NC " ] || fail "files after Escape: $files"

# --- an output that cannot be written: the error box names the file on its second line ---------
start "write failure" "$tree/PART.NC" "~e01b4l0a"
mkdir "$tree/PART_O0020.NC"
keys Enter
wait_for "エラー： ファイルの書き込みに失敗しました"
wait_for "$tree/PART_O0020.NC"
screen | grep -F -A1 -- "エラー： ファイルの書き込みに失敗しました" | grep -qF -- "$tree/PART_O0020.NC" ||
    fail "the path is not on the line after the message"
lacks "新しく作成されたファイルリストです。"
keys Enter
wait_exit 4
rmdir "$tree/PART_O0020.NC"
[ -f "$tree/Tesslin.tbl" ] || fail "the settings were not saved after the write failure"

tmux_end "all terminal checks passed"
