#!/usr/bin/env bash
# Saves a PNG of a Windows program's real dialogs, drawn by Wine on an X server without a window
# manager (Wine draws the captions itself). Builds nothing: takes a Windows build folder.
#
#   scripts/screenshots.sh [options] OUTPUT.png CAPTION PROGRAM.exe [ARGS...]
#
# Starts PROGRAM under Wine, waits for the window captioned CAPTION, runs the --step commands,
# waits for every --shot window and saves the screen cropped to those windows; then ends PROGRAM.
#   --build DIR      Windows build folder (default build/windows, or build/windows-x64 on a host
#                    that runs no 32-bit code); windriver is DIR/bin/windriver.exe
#   --prefix DIR     Wine prefix (default $MT_WINEPREFIX, else DIR/wineprefix; made when missing)
#   --step 'ARGS'    a windriver command before the shot, as shell words; repeatable, in order:
#                    --step 'click "UI Demo" 1005'
#   --shot CAPTION   a window the picture shows (repeatable; default CAPTION); the crop covers them all
#   --full           the whole screen, not cropped
#   --cwd DIR        the program's working folder (default: the current one)
# On a host whose kernel runs no 32-bit code, use a build made with -DMT_WINDOWS_ARCH=x86_64.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

# The shipped 32-bit build where this host runs 32-bit code, else the 64-bit test build.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then build=$root/build/windows; else build=$root/build/windows-x64; fi
prefix=${MT_WINEPREFIX:-}
steps=()
shots=()
full=0
cwd=$PWD
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --step) steps+=("$2"); shift 2 ;;
    --shot) shots+=("$2"); shift 2 ;;
    --full) full=1; shift ;;
    --cwd) cwd=$2; shift 2 ;;
    -h|--help) usage ;;
    --*) echo "screenshots.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 3 ] || usage
output=$1 caption=$2 program=$3
shift 3
[ ${#shots[@]} -gt 0 ] || shots=("$caption")
build=$(cd "$build" && pwd)
windriver=$build/bin/windriver.exe
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
prefix=${prefix:-$build/wineprefix}
for file in "$windriver" "$program"; do
  [ -f "$file" ] || { echo "screenshots.sh: $file is missing" >&2; exit 1; }
done
export MT_WINEPREFIX=$prefix
run() { "$root/scripts/wine-run.sh" "$@"; }

# shellcheck source=../tests/lib/xvfb.sh
. "$root/tests/lib/xvfb.sh"
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then
    kill -- -"$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  xvfb_stop
}
trap cleanup EXIT

# A prefix of our own when there is none yet: Managed=N, and Wine's Marlett font for the glyphs
# of the caption buttons and scroll bars (a prefix made before Debian's fonts-wine lacks it).
if [ ! -d "$prefix/drive_c/windows" ]; then
  echo "making the Wine prefix $prefix"
  ( . "$root/scripts/wine-env.sh" "$prefix" && unset DISPLAY &&
    wine wineboot -i </dev/null >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 &&
    wineserver -w )
fi
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$prefix/drive_c/windows/Fonts/marlett.ttf" ]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
fi

# Wine shows the windows on the prefix's X server when its test fixture runs one, else on ours.
if [ -s "$prefix.display" ]; then
  DISPLAY=$(cat "$prefix.display")
  export DISPLAY
  xdpyinfo >/dev/null 2>&1 || { echo "screenshots.sh: $prefix.display names a dead X server (scripts/wine-prefix.sh stop $prefix)" >&2; exit 1; }
else
  xvfb_start
fi

export WINDRIVER_TIMEOUT=${WINDRIVER_TIMEOUT:-30}
drive() { run "$windriver" "$@" </dev/null; }

( cd "$cwd" && exec setsid "$root/scripts/wine-run.sh" "$program" "$@" </dev/null >/dev/null 2>&1 ) &
program_pid=$!
drive wait-window "$caption" 60 || { echo "screenshots.sh: no window \"$caption\"" >&2; exit 1; }
for step in "${steps[@]}"; do
  eval "words=($step)"
  drive "${words[@]}" || { echo "screenshots.sh: step failed: $step" >&2; exit 1; }
done

# The union of the windows' rectangles, inside the screen.
left=100000 top=100000 right=0 bottom=0
for shot in "${shots[@]}"; do
  drive wait-window "$shot" 30 || { echo "screenshots.sh: no window \"$shot\"" >&2; exit 1; }
  read -r x y w h < <(drive window-rect "$shot")
  (( x < left )) && left=$x
  (( y < top )) && top=$y
  (( x + w > right )) && right=$((x + w))
  (( y + h > bottom )) && bottom=$((y + h))
done
(( left < 0 )) && left=0
(( top < 0 )) && top=0
sleep 1  # let the last paint reach the screen

if [ "$full" = 1 ]; then
  import -window root "$output"
else
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$output"
fi
echo "saved $output"
