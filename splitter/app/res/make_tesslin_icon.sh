#!/usr/bin/env bash
# Draws Tesslin's application icon with ImageMagick: a sheet of NC code split in two, the upper
# half to the left and the lower half shifted right, each half opened by its program line (red)
# and followed by lines of code (blue), with the cut between them. Writes Tesslin.ico with 48, 32
# and 16 pixel images, each drawn at its own size so the small ones stay sharp.
#
#   splitter/app/res/make_tesslin_icon.sh [output.ico]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/Tesslin.ico}
convert=${CONVERT:-convert}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

paper='#fbfbf4' edge='#3a4450' number='#c8321e' code='#2456a8'

# px SIZE FRACTION: a coordinate in pixels.
px() { awk -v s="$1" -v f="$2" 'BEGIN { printf "%d", s * f + 0.5 }'; }

args=()
rect() {  # rect FILL STROKE X0 Y0 X1 Y1
    args+=(-fill "$1" -stroke "$2" -draw "rectangle $3,$4 $5,$6")
}

# piece SIZE X0 Y0 X1 Y1: one half of the sheet (fractions of SIZE) with four lines of code.
piece() {
    local size=$1 l t r b
    l=$(px "$size" "$2") t=$(px "$size" "$3") r=$(($(px "$size" "$4") - 1)) b=$(($(px "$size" "$5") - 1))
    rect "$paper" "$edge" "$l" "$t" "$r" "$b"
    local thick=$((size / 20)) margin=$((size / 12)) i y end colour
    ((thick >= 1)) || thick=1
    ((margin >= 2)) || margin=2
    # A 16-pixel half has room for two lines only.
    local lengths=(45 75 55 70) rows=4
    ((size >= 32)) || rows=2
    for ((i = 0; i < rows; i++)); do
        y=$(awk -v t="$t" -v b="$b" -v i="$i" -v n="$rows" 'BEGIN { printf "%d", t + (b - t) * (i + 1) / (n + 1) + 0.5 }')
        ((rows > 2)) || y=$((t + 2 + 2 * i))
        end=$(awk -v l="$l" -v r="$r" -v m="$margin" -v p="${lengths[$i]}" \
            'BEGIN { e = l + m + (r - l - 2 * m) * p / 100; printf "%d", e }')
        colour=$code
        ((i == 0)) && colour=$number
        rect "$colour" none $((l + margin)) "$y" "$end" $((y + thick - 1))
    done
}

# cut SIZE: a dashed red line across the gap between the halves.
cut() {
    local size=$1 y l r dash x
    y=$(px "$size" 0.50)
    l=$(px "$size" 0.02) r=$(($(px "$size" 0.98) - 1))
    dash=$((size / 12))
    ((dash >= 1)) || dash=1
    for ((x = l; x <= r; x += 2 * dash)); do
        rect "$number" none "$x" "$y" $((x + dash - 1)) "$y"
    done
}

images=()
for size in 48 32 16; do
    args=()
    piece "$size" 0.06 0.04 0.72 0.45
    piece "$size" 0.28 0.55 0.94 0.96
    cut "$size"
    "$convert" -size "${size}x${size}" xc:none +antialias -strokewidth 1 "${args[@]}" "$tmp/icon$size.png"
    images+=("$tmp/icon$size.png")
done
"$convert" "${images[@]}" "$out"
echo "wrote $out"
