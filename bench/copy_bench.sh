#!/usr/bin/env bash
# Copy benchmark: the platform layer's copy engine (moravel-xcopy, which does the installer's
# "xcopy SRC\*.* DST\*.* /e/c/q/y/r" on Linux) against cp -r --preserve=timestamps, on the same
# generated tree on the same disk, in one run.
#   bench/copy_bench.sh [WORK_FOLDER]
# The tree: COPY_BENCH_FILES small files (default 20000, 100 B to 8 KiB) in nested folders, a few
# empty folders, and COPY_BENCH_BIG files of COPY_BENCH_BIG_MIB MiB each (default 3 of 128).
# Then what the flush adds, that a run makes before it says it finished: the whole tree's copy
# alone against the copy followed by the platform layer's FlushFileSystemOf (syncfs) and by its
# FlushFiles of every copied file (bench/flush, built in COPY_BENCH_FLUSH_BUILD, default
# <repo>/build/flush-bench).
# Environment: COPY_BENCH_BUILD (build folder, default <repo>/build/copy-bench),
#              COPY_BENCH_XCOPY (a moravel-xcopy to use instead of building one),
#              COPY_BENCH_ROUNDS (timed rounds per tool and tree, default 3; best and median shown).
# The work folder defaults to <build folder>/data; it needs room for the tree twice. Prints
# figures and whether the goal (within 1.2x of cp) is met; a slow machine never makes it fail.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${COPY_BENCH_BUILD:-$repo/build/copy-bench}
work=${1:-$build/data}
rounds=${COPY_BENCH_ROUNDS:-3}
files=${COPY_BENCH_FILES:-20000}
big_count=${COPY_BENCH_BIG:-3}
big_mib=${COPY_BENCH_BIG_MIB:-128}

xcopy=${COPY_BENCH_XCOPY:-}
if [ -z "$xcopy" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMT_BUILD_TESTS=OFF >/dev/null || exit 1
    cmake --build "$build" --target moravel-xcopy -j2 >/dev/null || exit 1
    xcopy=$build/bin/moravel-xcopy
fi

flush_build=${COPY_BENCH_FLUSH_BUILD:-$repo/build/flush-bench}
cmake -S "$repo/bench/flush" -B "$flush_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$flush_build" -j2 >/dev/null || exit 1
flush=$flush_build/flush_bench

src=$work/source
dst=$work/copy
mkdir -p "$work"
cleanup() { rm -rf "$src" "$dst"; }
trap cleanup EXIT

source "$repo/bench/bench_tree.sh"
make_bench_tree "$src" "$files" "$big_count" "$big_mib" || exit 1

# Runs "$@" after sync and sets wall (seconds).
measure() {
    sync
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
}
best() { printf '%s\n' "$@" | sort -g | head -1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
within() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v != "n/a" && v + 0 <= goal + 0) ? "met" : "NOT met" }'; }

run_engine() { "$xcopy" "$1/*.*" "$2/*.*" /e/c/q/y/r; }
run_cp() { cp -r --preserve=timestamps "$1" "$2"; }
run_engine_then_flush() { run_engine "$2" "$3" && "$flush" "$1" "$3"; }

# Checks the engine's copy once: same bytes, same modification times, empty folders there.
verify() {
    rm -rf "$dst"
    run_engine "$src" "$dst" >/dev/null 2>&1
    local result=ok
    diff -rq "$src" "$dst" >/dev/null 2>&1 || result="CONTENT DIFFERS"
    [ "$(cd "$src" && find . -type f -printf '%P %T@\n' | sort)" = \
      "$(cd "$dst" && find . -type f -printf '%P %T@\n' | sort)" ] || result="$result; TIMES DIFFER"
    [ -d "$dst/small/empty/inner" ] || result="$result; EMPTY FOLDER MISSING"
    echo "Engine copy checked: $result"
    rm -rf "$dst"
}

# Times both tools on one tree, alternating which goes first.
compare() {
    local name=$1 tree=$2
    local engine_times=() cp_times=()
    for round in $(seq 1 "$rounds"); do
        for tool in engine cp; do
            [ $((round % 2)) -eq 0 ] && tool=$([ "$tool" = engine ] && echo cp || echo engine)
            rm -rf "$dst"
            if [ "$tool" = engine ]; then measure run_engine "$tree" "$dst"; engine_times+=("$wall")
            else measure run_cp "$tree" "$dst"; cp_times+=("$wall"); fi
        done
    done
    rm -rf "$dst"
    local eb cb em cm
    eb=$(best "${engine_times[@]}"); cb=$(best "${cp_times[@]}")
    em=$(median "${engine_times[@]}"); cm=$(median "${cp_times[@]}")
    printf '%-26s engine best %7ss median %7ss | cp best %7ss median %7ss | ratio best %s median %s\n' \
        "$name" "$eb" "$em" "$cb" "$cm" "$(ratio "$eb" "$cb")" "$(ratio "$em" "$cm")"
    last_ratio=$(ratio "$em" "$cm")
}

# The whole tree's copy alone, then with each flush after it; medians and their ratios to the copy alone.
flush_cost() {
    local alone=() filesystem=() files=()
    for round in $(seq 1 "$rounds"); do
        rm -rf "$dst"; measure run_engine "$src" "$dst"; alone+=("$wall")
        rm -rf "$dst"; measure run_engine_then_flush filesystem "$src" "$dst"; filesystem+=("$wall")
        rm -rf "$dst"; measure run_engine_then_flush files "$src" "$dst"; files+=("$wall")
    done
    rm -rf "$dst"
    local a f e
    a=$(median "${alone[@]}"); f=$(median "${filesystem[@]}"); e=$(median "${files[@]}")
    printf '%-26s copy alone median %7ss | + FlushFileSystemOf %7ss (%sx) | + FlushFiles of each file %7ss (%sx)\n' \
        "flush cost (whole tree)" "$a" "$f" "$(ratio "$f" "$a")" "$e" "$(ratio "$e" "$a")"
}

echo "moravel-xcopy: $xcopy"
echo "cp:            $(cp --version | head -1)"
echo "Work folder:   $work ($(df -T "$work" | awk 'NR == 2 { print $2 }'))"
echo "Rounds:        $rounds per tool and tree"
verify
compare "small files ($files)" "$src/small"
compare "big files ($big_count x ${big_mib} MiB)" "$src/big"
compare "whole tree" "$src"
echo "Goal (whole tree, median within 1.2x of cp): $(within "$last_ratio" 1.2) (ratio $last_ratio)"
flush_cost
exit 0
