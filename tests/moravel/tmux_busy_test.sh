#!/usr/bin/env bash
# Moravel in the terminal under tmux: while the main copy runs, the dialog's status line and the
# busy line at the bottom of the screen say so. The package brings one big file, so that the copy
# lasts; the lines count only when they are seen while that file is still incomplete in the
# target folder.
# Usage: tmux_busy_test.sh MORAVEL WORK_DIR [SIZE_MIB]
set -u
moravel=$1
work=$2
size_mib=${3:-384}
# shellcheck source=SCRIPTDIR/../lib/tmux_screen.sh
. "$(dirname "$0")/../lib/tmux_screen.sh"

tmux_begin moravel-busy moravel-busy

pkg=$tree/pkg
mkdir -p "$pkg/files" "$tree/app"
cp "$moravel" "$pkg/moravel"
printf ':WIN32\r\n:END_MESSAGE_OFF\r\n' >"$pkg/command.mrv"
head -c "$((size_mib * 1024 * 1024))" /dev/zero >"$pkg/files/big.bin"
full=$(stat -c %s "$pkg/files/big.bin")
export MORAVEL_REGISTRY_DIR=$tree/registry
export XDG_STATE_HOME=$tree/state  # journals and a killed run's note stay in the test's tree

pane_script "$pkg/moravel"

scenario="status during the copy"
tm new-session -d -s test -x 100 -y 30 "'$work/run.sh'" || fail "tmux did not start"
wait_for "─ Moravel ─"
# The browse button, the folder browser's path line, OK; then Start.
keys Tab Tab Tab
wait_for "< インストール先フォルダを選択する >"
keys Space
wait_for "─ フォルダーの参照 ─"
keys Tab
type_text "$tree/app"
keys Enter
wait_for "フォルダー: $tree/app"
keys Tab Enter
wait_gone "─ フォルダーの参照 ─"
keys Tab Enter

# The screen first, then the file: a size short of the full one proves that the copy was still
# running when the screen showed the two lines (the dialog's, and the busy line on the last row).
seen=0
while [ ! -s "$work/status" ]; do
    shown=$(screen)
    if [ "$(grep -cF "コピー中…" <<<"$shown")" -eq 2 ] && tail -n 1 <<<"$shown" | grep -qF "コピー中…"; then
        size=$(stat -c %s "$tree/app/big.bin" 2>/dev/null || echo 0)
        if [ "$size" -lt "$full" ]; then
            seen=1
            break
        fi
    fi
done
[ "$seen" = 1 ] || fail "no status line and busy line while the copy ran"
for ((i = 0; i < 600; i++)); do
    [ -s "$work/status" ] && break
    sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = "exit 0" ] || fail "exit status: '$(cat "$work/status" 2>/dev/null)'"
[ "$(stat -c %s "$tree/app/big.bin" 2>/dev/null)" = "$full" ] || fail "big.bin was not copied whole"

tmux_end "passed"
