#!/usr/bin/env bash
# What a split's proof costs: the engine splits the same generated input with the proof off and on
# (alternating, in one run), and the ratio of their best CPU times is printed, with the median of
# each round's own ratio beside it. Goal: at most 1.3.
#   bench/proof_bench.sh [SIZE_MIB]      (default 128; about one program per 50 KiB)
# Environment: PROOF_BENCH_BUILD (build folder, default <repo>/build/proof-bench),
#              PROOF_BENCH_DIR (work folder for input and outputs, default <build folder>/data),
#              PROOF_BENCH_ROUNDS (rounds per mode, default 5; the best of each is reported).
# A slow or busy machine never makes it fail; it fails only when a split with proof fails.
set -euo pipefail

size_mib=${1:-128}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${PROOF_BENCH_BUILD:-$repo/build/proof-bench}
work=${PROOF_BENCH_DIR:-$build/data}
rounds=${PROOF_BENCH_ROUNDS:-5}

cmake -S "$repo/bench/split" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tesslin_split_bench make_nc_input -j2 >/dev/null

mkdir -p "$work"
input="$work/PART.NC"
cleanup() { rm -rf "$work/out" "$input"; }
trap cleanup EXIT

echo "Generating ${size_mib} MiB of NC programs in $work ..."
"$build/make_nc_input" $((size_mib * 1024 * 1024)) "$input"

# One split in a fresh folder (the outputs lie beside the input: a hard link puts it there).
# Prints "cpu wall peak".
run() {
    rm -rf "$work/out"
    mkdir -p "$work/out"
    ln "$input" "$work/out/PART.NC"
    sync
    "$build/tesslin_split_bench" "$work/out/PART.NC" ${1#prove} |
        sed -E 's/.*cpu_s=([0-9.]+) wall_s=([0-9.]+) peak_kib=([0-9]+).*/\1 \2 \3/'
}

plain_cpu=(); plain_wall=(); proved_cpu=(); proved_wall=(); proved_peak=()
for round in $(seq 1 "$rounds"); do
    read -r cpu wall _ < <(run noprove)
    plain_cpu+=("$cpu"); plain_wall+=("$wall")
    read -r cpu wall peak < <(run prove)
    proved_cpu+=("$cpu"); proved_wall+=("$wall"); proved_peak+=("$peak")
    echo "round $round (cpu/wall s): split ${plain_cpu[-1]}/${plain_wall[-1]}, split with proof ${proved_cpu[-1]}/${proved_wall[-1]}"
done

best() { printf '%s\n' "$@" | sort -g | head -1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
at_most() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v != "n/a" && v + 0 <= goal + 0) ? "met" : "NOT met" }'; }

plain=$(best "${plain_cpu[@]}")
proved=$(best "${proved_cpu[@]}")
cpu_ratio=$(ratio "$proved" "$plain")
# Each round's two runs lie close in time: the median of their ratios shows how far a changing
# load moved the best of each.
round_ratios=()
for i in "${!plain_cpu[@]}"; do round_ratios+=("$(ratio "${proved_cpu[$i]}" "${plain_cpu[$i]}")"); done
wall_ratio=$(ratio "$(best "${proved_wall[@]}")" "$(best "${plain_wall[@]}")")
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')
echo
echo "Proof benchmark: ${size_mib} MiB input, $(grep -c '^O' "$input" || true) programs, best of $rounds rounds, load $load on $(nproc) CPUs"
echo "  split without proof: $plain s cpu"
echo "  split with proof:    $proved s cpu (peak $(best "${proved_peak[@]}") KiB)"
echo "  with / without:      $cpu_ratio cpu, $wall_ratio wall  (goal <= 1.3 cpu: $(at_most "$cpu_ratio" 1.3))"
echo "  median of the rounds' own ratios: $(median "${round_ratios[@]}") cpu"
