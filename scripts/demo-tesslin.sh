#!/usr/bin/env bash
# Tesslin on the demo: splits a bundled NC file that holds three programs, in a work folder of its
# own, then shows the files it wrote. In a terminal the real dialog appears (press Enter to run
# Execute with the settings shown, then Enter again to close the file list); otherwise it runs
# headless through a dialog script.
#
# Usage: scripts/demo-tesslin.sh [WORK_FOLDER]   (environment: TESSLIN_EXE to use another build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

exe=${TESSLIN_EXE:-$root/build/linux/bin/tesslin}
if [ ! -x "$exe" ]; then
    echo "== building tesslin"
    (cd "$root" && cmake --preset linux >/dev/null && cmake --build --preset linux --target tesslin -j2 >/dev/null)
fi

work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/tesslin-demo.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
# A fresh start: the input alone, no outputs or settings of an earlier run.
rm -f "$work"/PARTS*.NC "$work/Tesslin.tbl" "$work/dialog-script.txt"
cp "$root/demo/tesslin/PARTS.NC" "$work/"

echo "== input:        $work/PARTS.NC (a copy of demo/tesslin/PARTS.NC: programs O1001, O1002, O1003)"
echo "== command line: tesslin $work/PARTS.NC ~e01b4l0a   (run in $work)"
if [ -t 0 ] && [ -t 1 ]; then
    echo "   Tesslin opens with its settings: press Enter to run Execute, then Enter to close the"
    echo "   list of created files (Escape leaves without splitting). Press Enter to go on."
    read -r _
    (cd "$work" && "$exe" "$work/PARTS.NC" "~e01b4l0a")
else
    printf 'dump\nclick 1\ndump\nclick 1\n' >"$work/dialog-script.txt"
    echo "== headless run, dialog script: dump, click 1 (Execute), dump, click 1 (OK)"
    (cd "$work" && DIALOG_SCRIPT="$work/dialog-script.txt" "$exe" "$work/PARTS.NC" "~e01b4l0a") | sed 's/^/   /'
fi

echo
echo "== files in $work (bytes, name)"
(cd "$work" && wc -c PARTS*.NC Tesslin.tbl 2>/dev/null | grep -v ' total$') | sed 's/^/   /' || true
# Line ends are shown as written: a CR as ^M, so "%^M^M" is the text "%\r\n" put before and after
# each program, with the CR LF written as CR CR LF.
for file in "$work"/PARTS_*.NC "$work/Tesslin.tbl"; do
    [ -f "$file" ] || continue
    echo
    lines=$(wc -l <"$file")
    if [ "$lines" -le 10 ] || [ "$(basename "$file")" = Tesslin.tbl ]; then
        echo "== $(basename "$file")"
        cat -v "$file" | sed 's/^/   /'
    else
        echo "== $(basename "$file"): head and tail of $lines lines"
        { head -n 6 "$file" | cat -v; echo "..."; tail -n 3 "$file" | cat -v; } | sed 's/^/   /'
    fi
done
echo
