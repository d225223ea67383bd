#!/usr/bin/env bash
# Cost of the saving: a whole Moravel upgrade (plan, the replaced files moved aside into the saved
# generation, the copy, the steps) against the copy alone (moravel-xcopy with the installer's
# switches), over the same target that holds every file of the package already (the worst case:
# every file is saved), on the copy benchmark's tree, in one run.
#   bench/rollback_bench.sh [WORK_FOLDER]
# Environment: COPY_BENCH_BUILD (Release build folder, default <repo>/build/copy-bench),
#              COPY_BENCH_FILES / COPY_BENCH_BIG / COPY_BENCH_BIG_MIB (the tree, defaults 20000, 3,
#              128), ROLLBACK_BENCH_ROUNDS (timed rounds each, default 3; medians compared).
# Prints both times, their ratio and whether the goal (at most 1.3x) is met; a slow machine never
# makes it fail.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${COPY_BENCH_BUILD:-$repo/build/copy-bench}
work=${1:-$build/rollback-data}
rounds=${ROLLBACK_BENCH_ROUNDS:-3}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMT_BUILD_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" --target moravel moravel-xcopy -j2 >/dev/null || exit 1
xcopy=$build/bin/moravel-xcopy
moravel=$(find "$build" -name moravel -type f -perm -u+x | head -1)
[ -x "$xcopy" ] && [ -n "$moravel" ] || { echo "no moravel or moravel-xcopy in $build"; exit 1; }

pkg=$work/pkg
target=$work/target
mkdir -p "$work"
cleanup() { rm -rf "$pkg" "$target" "$target.moravel-saved" "$work/state" "$work/registry"; }
trap cleanup EXIT

source "$repo/bench/bench_tree.sh"
make_bench_tree "$pkg/files" "${COPY_BENCH_FILES:-20000}" "${COPY_BENCH_BIG:-3}" "${COPY_BENCH_BIG_MIB:-128}" || exit 1
cp "$moravel" "$pkg/moravel"
printf ':WIN32\r\n:END_MESSAGE_OFF\r\n' >"$pkg/command.mrv"
printf 'click 1001\nfolder %s\nclick 1\n' "$target" >"$work/script.txt"
export MORAVEL_REGISTRY_DIR=$work/registry XDG_STATE_HOME=$work/state

# The previous release: the same names, other times (not timed).
prepare_target() {
    rm -rf "$target" "$target.moravel-saved"
    cp -r "$pkg/files" "$target"
    sync
}
run_copy() { "$xcopy" "$pkg/files/*.*" "$target/*.*" /e/c/q/y/r; }
run_upgrade() { DIALOG_SCRIPT=$work/script.txt "$pkg/moravel"; }

measure() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || echo "($1 failed)"
    sync
    end=$(date +%s.%N)
    wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

copy_times=() upgrade_times=()
for round in $(seq 1 "$rounds"); do
    for tool in copy upgrade; do
        [ $((round % 2)) -eq 0 ] && tool=$([ "$tool" = copy ] && echo upgrade || echo copy)
        prepare_target
        if [ "$tool" = copy ]; then measure run_copy; copy_times+=("$wall")
        else measure run_upgrade; upgrade_times+=("$wall"); fi
    done
done
saved=$(find "$target.moravel-saved/files" -type f 2>/dev/null | wc -l)
without=$(median "${copy_times[@]}")
with=$(median "${upgrade_times[@]}")
ratio=$(awk -v a="$with" -v b="$without" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
echo "Work folder:           $work ($(df -T "$work" | awk 'NR == 2 { print $2 }'))"
echo "Copy alone:            median ${without}s (${copy_times[*]})"
echo "Upgrade with saving:   median ${with}s (${upgrade_times[*]}), $saved files saved in the last run"
echo "Goal (at most 1.3x):   $(awk -v r="$ratio" 'BEGIN { print (r != "n/a" && r + 0 <= 1.3) ? "met" : "NOT met" }') (ratio $ratio)"
exit 0
