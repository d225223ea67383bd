#!/usr/bin/env bash
# Tesslin's real Win32 dialogs end to end: Tesslin.exe under Wine on an X server, driven by
# windriver in the same prefix. Reads the five edit boxes, types into one, runs Execute, reads the
# file list and checks the files; then the saved settings at the next start, the About box from
# the system menu, Enter in a one-line box, and the file-open dialog, which moves the current
# folder while the settings file stays where it was read.
# Usage: win32_e2e.sh WINE_RUN TESSLIN_EXE WINDRIVER_EXE
#   WINE_RUN runs a Windows program in the build's Wine prefix (exit 77: the host cannot).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 tesslin=$2 windriver=$3
. "$here/../lib/wine_gui.sh"

main="Tesslin"
list="Dialog"
about="バージョン情報 Tesslin"
open_caption="開く"

# items PATHS...: list-items' output for these entries, on one line.
items() {
  local path out=()
  for path in "$@"; do out+=("\"${path//\\/\\\\}\""); done
  echo "${out[*]}"
}
# expect_bytes FILE PRINTF_FORMAT: the file holds exactly these bytes.
expect_bytes() {
  # shellcheck disable=SC2059
  cmp -s "$1" <(printf "$2") || fail "$(basename "$1") holds: $(od -c "$1" 2>&1 | head -6)"
}

# start_tesslin ARGS...: Tesslin.exe in the working folder, in a process group of its own.
start_tesslin() {
  app_start -C "$data_unix" "$wine_run" "$tesslin" "$@"
  drive wait-window "$main" 60 || { fail "the main dialog did not appear"; exit 1; }
}
wait_tesslin_exit() { app_wait_exit Tesslin 0; }

wine_gui_begin

# The working folder (and so the settings file) inside the prefix's C: drive.
data_unix="$prefix/drive_c/tesslin_e2e"
data_win='C:\tesslin_e2e'
wine_gui_on_exit rm -rf "$data_unix"
rm -rf "$data_unix"
mkdir -p "$data_unix/other" "$data_unix/My NC"
cp "$here/data/PART.NC" "$data_unix/"
cp "$here/data/PART.NC" "$data_unix/other/"
cp "$here/data/PART.NC" "$data_unix/My NC/"
part10='%%\r\r\nNC\r\r\nO0010 (A)\r\nG90\r\nM30\r\n%%\r\r\n'
part20='%%\r\r\nNC\r\r\nO0020\r\nG91\r\nM30\r\n%%\r\r\n'
etc='%%\r\n( INSERT PROGRAM NUMBER = 0010 )\r\n( INSERT PROGRAM NUMBER = 0020 )\r\n%%\r\n'
settings='\r\n~~pm;edit-A\r\n%%\r\r\nNC\r\r\n\r\n~~pm;edit-B\r\n%%\r\r\n\r\n~~pm;edit-PrgNumAdrs\r\nO\r\n~~pm;edit-RetCode\r\nM98\r\n~~pm;edit-EndCode\r\nM30'

echo "--- the defaults in the five edit boxes; typing; Execute; the file list"
start_tesslin "$data_win\\PART.NC" "~e01b4l0a"
check_text "$main" 1000 $'%\r\n'
check_text "$main" 1002 $'%\r\n'
check_text "$main" 1001 "O"
check_text "$main" 1003 "M98"
check_text "$main" 1004 "M30"
texts=$(drive list-texts "$main")
for expected in '1 Button enabled "実 行"' '2 Button enabled "ｷｬﾝｾﾙ"' \
                '-1 Static enabled "プログラム番号ごとにファイルを分割します"' \
                '-1 Static enabled "ファイル前付加（改行注意）"' '-1 Static enabled "ファイル後付加（改行注意）"' \
                '-1 Static enabled "プログラム・アドレス"' '-1 Static enabled "復帰コード"' '-1 Static enabled "終了コード"'; do
  grep -qxF -- "$expected" <<<"$texts" || fail "main dialog lacks: $expected"
done
# Into the first box: down to its empty last line, then lower-case letters and Enter, which
# starts a new line there instead of running Execute.
drive focus "$main" 1000
for key in 0x28 n c ENTER; do drive key "$main" "$key"; done
check_text "$main" 1000 $'%\r\nNC\r\n'
check_eq "focus after Enter in the box" 1000 "$(drive get-focus "$main")"
drive click "$main" 1
drive wait-window "$list" 30 || fail "no file list"
check_eq "file list" "$(items "$data_win\\PART_O0010.NC" "$data_win\\PART_O0020.NC")" \
  "$(drive list-items "$list" 1004 | paste -sd' ')"
drive list-texts "$list" | grep -qxF -- '-1 Static enabled "新しく作成されたファイルリストです。"' || fail "file list text"
drive click "$list" 1
wait_tesslin_exit
expect_bytes "$data_unix/PART_O0010.NC" "$part10"
expect_bytes "$data_unix/PART_O0020.NC" "$part20"
expect_bytes "$data_unix/PART_etc.NC" "$etc"
expect_bytes "$data_unix/Tesslin.tbl" "$settings"

echo "--- the next start: saved settings, About from the system menu, Enter in a one-line box"
rm -f "$data_unix"/PART_*
start_tesslin "$data_win\\PART.NC" "~e01b4l0a"
check_text "$main" 1000 $'%\r\nNC\r\n'
drive sys-command "$main" 16
drive wait-window "$about" 15 || fail "no About box"
drive list-texts "$about" | grep -qxF -- '-1 Static enabled "Tesslin, Version 1.0"' || fail "About box text"
drive key "$about" ESCAPE
drive wait-gone "$about" 10 || fail "the About box did not close"
drive focus "$main" 1004
drive key "$main" ENTER
drive wait-window "$list" 30 || fail "Enter in a one-line box did not run Execute"
drive key "$list" ENTER
wait_tesslin_exit
expect_bytes "$data_unix/PART_O0010.NC" "$part10"
expect_bytes "$data_unix/Tesslin.tbl" "$settings"

# A path with a blank, given as one argument, reaches the program in quotes, which stay.
echo "--- a quoted path cannot be opened: the file-open dialog; the settings stay in the first folder"
rm -f "$data_unix"/PART_* "$data_unix/Tesslin.tbl"
start_tesslin "$data_win\\My NC\\PART.NC"
drive click "$main" 1
drive wait-window "$open_caption" 15 || fail "no file-open dialog"
# Into the folder first, then the file in it, as a user browses.
drive set-text "$open_caption" 0x47C "$data_win\\other"
drive click "$open_caption" 1
# In the folder, the dialog's folder box (0x471) names it.
drive wait-text "$open_caption" 0x471 "other" 10 ||
  { fail "the file-open dialog did not go into the folder"; drive list-texts "$open_caption" >&2; }
drive set-text "$open_caption" 0x47C "PART.NC"
drive click "$open_caption" 1
drive wait-window "$list" 30 || fail "no file list after the file-open dialog"
check_eq "file list" "$(items "$data_win\\other\\PART_O0010.NC" "$data_win\\other\\PART_O0020.NC")" \
  "$(drive list-items "$list" 1004 | paste -sd' ')"
drive click "$list" 1
wait_tesslin_exit
[ -f "$data_unix/other/PART_O0010.NC" ] || fail "no outputs beside the chosen file"
[ -f "$data_unix/Tesslin.tbl" ] || fail "the settings file is not in the starting folder"
[ -e "$data_unix/other/Tesslin.tbl" ] && fail "the settings file followed the file-open dialog"
[ -e "$data_unix/My NC/PART_O0010.NC" ] && fail "outputs beside the quoted path"

wine_gui_end
