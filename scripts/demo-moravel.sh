#!/usr/bin/env bash
# Moravel on the demo: upgrades a copy of an older release of the host application with the demo
# package, then shows what changed. In a terminal the real dialog appears (press Enter to start);
# otherwise it runs headless through a dialog script.
#
# Usage: scripts/demo-moravel.sh [WORK_FOLDER]   (environment: MORAVEL_EXE to use another build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

exe=${MORAVEL_EXE:-$root/build/linux/bin/moravel}
if [ ! -x "$exe" ]; then
    echo "== building moravel"
    (cd "$root" && cmake --preset linux >/dev/null && cmake --build --preset linux --target moravel -j2 >/dev/null)
fi

work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/moravel-demo.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
rm -rf "$work/package" "$work/Velm" "$work/before" "$work/registry"
cp -r "$root/demo/moravel/package" "$work/package"
cp "$exe" "$work/package/"
cp -r "$root/demo/moravel/previous-release" "$work/Velm"
cp -r "$work/Velm" "$work/before"
cp -r "$work/package" "$work/package-before"
trap 'rm -rf "$work/package-before"' EXIT

# The registry of this demo lives in the work folder. An earlier upgrade remembered the install
# folder, so Moravel proposes it.
export MORAVEL_REGISTRY_DIR=$work/registry
export XDG_STATE_HOME=$work/state
mkdir -p "$MORAVEL_REGISTRY_DIR"
# So do the run's journal and the files it saves for an undo.
export XDG_STATE_HOME=$work/state
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\VelmDemo\\Velm]\r\n"DIR"="%s/"\r\n\r\n' \
    "$work/Velm" >"$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg"

echo "== package:        $work/package"
echo "== install folder: $work/Velm (a copy of demo/moravel/previous-release)"
if [ -t 0 ] && [ -t 1 ]; then
    echo "   Moravel opens with the install folder proposed: press Enter to start,"
    echo "   Escape to choose another folder. Press Enter to go on."
    read -r _
    (cd "$work" && "$work/package/moravel")
else
    printf 'dump\nclick 1\n' >"$work/dialog-script.txt"
    echo "== headless run, dialog script: dump, click 1"
    (cd "$work" && DIALOG_SCRIPT="$work/dialog-script.txt" "$work/package/moravel") | sed 's/^/   /'
fi

echo
echo "== what changed in the install folder (diff -r before after)"
(cd "$work" && diff -r before Velm) | sed 's/^/   /' || true
echo
echo "== what changed in the package (the empty-folder block acts when Moravel starts)"
(cd "$work" && diff -r package-before package) | sed 's/^/   /' || true
echo
echo "== registry after the run ($MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg)"
tr -d '\r' <"$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg" | sed 's/^/   /'
