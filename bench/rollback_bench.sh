#!/usr/bin/env bash
# Cost of the saving: the same Moravel upgrade (plan, copy, verification, steps) with its saving
# (the replaced files moved aside into the saved generation, the state written, the generation
# kept for undo) and without it, on the copy benchmark's tree, in one run, alternating:
#   (a) the target holds every file of the package already: every file is saved (the worst case);
#   (b) the target is empty: nothing to save, only the plan and the state.
# The bare copy (moravel-xcopy with the installer's switches) over the full target is shown as a
# reference.
#   bench/rollback_bench.sh [WORK_FOLDER]
# Environment: COPY_BENCH_BUILD (Release build of the project for moravel-xcopy, default
#              <repo>/build/copy-bench), ROLLBACK_BENCH_BUILD (Release build of bench/moravel,
#              default <repo>/build/rollback-bench), COPY_BENCH_FILES / COPY_BENCH_BIG /
#              COPY_BENCH_BIG_MIB (the tree, defaults 20000, 3, 128), ROLLBACK_BENCH_ROUNDS (timed
#              rounds each, default 3; medians compared).
# Each timing includes the flush of the disk (sync). Prints wall and CPU medians, the ratio of
# the upgrade with its saving to the one without, and whether the goal (at most 1.3x) is met; a
# slow machine never makes it fail.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${COPY_BENCH_BUILD:-$repo/build/copy-bench}
bench_build=${ROLLBACK_BENCH_BUILD:-$repo/build/rollback-bench}
work=${1:-$bench_build/data}
rounds=${ROLLBACK_BENCH_ROUNDS:-3}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMT_BUILD_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" --target moravel-xcopy -j2 >/dev/null || exit 1
cmake -S "$repo/bench/moravel" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$bench_build" -j2 >/dev/null || exit 1
xcopy=$build/bin/moravel-xcopy
upgrade=$bench_build/moravel_upgrade_bench
[ -x "$xcopy" ] && [ -x "$upgrade" ] || { echo "no moravel-xcopy in $build or moravel_upgrade_bench in $bench_build"; exit 1; }

pkg=$work/pkg
target=$work/target
mkdir -p "$work"
cleanup() { rm -rf "$pkg" "$target" "$target.moravel-saved" "$work/state" "$work/registry" "$work/times"; }
trap cleanup EXIT

source "$repo/bench/bench_tree.sh"
make_bench_tree "$pkg/files" "${COPY_BENCH_FILES:-20000}" "${COPY_BENCH_BIG:-3}" "${COPY_BENCH_BIG_MIB:-128}" || exit 1
printf ':WIN32\r\n:END_MESSAGE_OFF\r\n' >"$pkg/command.mrv"
export MORAVEL_REGISTRY_DIR=$work/registry XDG_STATE_HOME=$work/state

# The target before each timing (not timed): full holds the previous release (the same names,
# other times), empty holds nothing.
prepare_target() {
    rm -rf "$target" "$target.moravel-saved" "$work/state"
    if [ "$1" = full ]; then cp -r "$pkg/files" "$target"; else mkdir -p "$target"; fi
    sync
}
run_copy() { "$xcopy" "$pkg/files/*.*" "$target/*.*" /e/c/q/y/r; }
run_upgrade() { "$upgrade" "$pkg" "$target" "$1"; }

# measure COMMAND...: sets wall and cpu (user + system, seconds) of COMMAND and the flush after it.
measure() {
    local real user sys
    { TIMEFORMAT='%R %U %S'; time { "$@" >/dev/null 2>&1 || echo "($* failed)" >&2; sync; }; } 2>"$work/times"
    grep -v '^[0-9.]* [0-9.]* [0-9.]*$' "$work/times"
    read -r real user sys < <(grep '^[0-9.]* [0-9.]* [0-9.]*$' "$work/times")
    wall=$real
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v r="$1" 'BEGIN { print (r != "n/a" && r + 0 <= 1.3) ? "met" : "NOT met" }'; }

# compare full|empty: the upgrade without and with its saving, alternating which goes first.
compare() {
    local kind=$1 round mode
    local nosave_wall=() nosave_cpu=() save_wall=() save_cpu=()
    for round in $(seq 1 "$rounds"); do
        for mode in nosave save; do
            [ $((round % 2)) -eq 0 ] && mode=$([ "$mode" = nosave ] && echo save || echo nosave)
            prepare_target "$kind"
            measure run_upgrade "$mode"
            if [ "$mode" = save ]; then save_wall+=("$wall") save_cpu+=("$cpu")
            else nosave_wall+=("$wall") nosave_cpu+=("$cpu"); fi
        done
    done
    local saved
    saved=$(find "$target.moravel-saved/files" -type f 2>/dev/null | wc -l)
    local w0 w1 c0 c1
    w0=$(median "${nosave_wall[@]}") w1=$(median "${save_wall[@]}")
    c0=$(median "${nosave_cpu[@]}") c1=$(median "${save_cpu[@]}")
    echo "Target $kind ($saved files saved by the last run with saving):"
    echo "  without saving:      wall median ${w0}s (${nosave_wall[*]}), CPU median ${c0}s (${nosave_cpu[*]})"
    echo "  with saving:         wall median ${w1}s (${save_wall[*]}), CPU median ${c1}s (${save_cpu[*]})"
    echo "  goal (at most 1.3x): wall $(verdict "$(ratio "$w1" "$w0")") (ratio $(ratio "$w1" "$w0")), CPU $(verdict "$(ratio "$c1" "$c0")") (ratio $(ratio "$c1" "$c0"))"
}

echo "Work folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $rounds rounds each"
compare full
compare empty
copy_walls=() copy_cpus=()
for round in $(seq 1 "$rounds"); do
    prepare_target full
    measure run_copy
    copy_walls+=("$wall") copy_cpus+=("$cpu")
done
echo "Reference, the bare copy over the full target: wall median $(median "${copy_walls[@]}")s (${copy_walls[*]}), CPU median $(median "${copy_cpus[@]}")s"
exit 0
