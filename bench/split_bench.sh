#!/usr/bin/env bash
# Split benchmark: Tesslin's engine (the split alone, and with the proof it runs by default) against the floor (a program that only reads the input in
# 256 KiB blocks and writes the same number of bytes into as many files, cut at the sizes of the
# split's outputs), GNU csplit cutting the same input at every program start, and an awk script
# doing the same split under mawk, all on the same generated input on the same disk, in one run.
#   bench/split_bench.sh [SIZE_MIB]      (default 256; about one program per 50 KiB)
# Environment: SPLIT_BENCH_BUILD (build folder, default <repo>/build/split-bench),
#              SPLIT_BENCH_DIR (work folder for input and outputs, default <build folder>/data),
#              SPLIT_BENCH_ROUNDS (timed rounds per tool, default 3; the best is reported).
# Prints figures and whether the goals are met; a slow machine never makes it fail.
set -euo pipefail

size_mib=${1:-256}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${SPLIT_BENCH_BUILD:-$repo/build/split-bench}
work=${SPLIT_BENCH_DIR:-$build/data}
rounds=${SPLIT_BENCH_ROUNDS:-3}

cmake -S "$repo/bench/split" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tesslin_split_bench make_nc_input floor_split timed_run -j2 >/dev/null

mkdir -p "$work"
input="$work/PART.NC"
small="$work/SMALL.NC"
cleanup() { rm -rf "$work/out-tesslin" "$work/out-alone" "$work/out-awk" "$work/out-floor" "$work/out-csplit" "$work/sizes" "$input" "$small"; }
trap cleanup EXIT

# Runs "$@" and sets wall and cpu (user + system) in seconds and peak (KiB), measured by
# timed_run to the millisecond (a 64 MiB split takes a few hundredths of a second). On a busy
# machine the CPU time is the steadier figure.
measure() {
    sync
    local report
    report=$( { "$build/timed_run" "$@"; } 2>&1 >/dev/null | grep '^TIME' | tail -1 )
    wall=$(echo "$report" | cut -d' ' -f2)
    peak=$(echo "$report" | cut -d' ' -f3)
    cpu=$(echo "$report" | awk '{ printf "%.3f", $4 + $5 }')
}

best() { printf '%s\n' "$@" | sort -g | head -1; }
fresh() { rm -rf "$1"; mkdir -p "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
below() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v != "n/a" && v + 0 < goal + 0) ? "met" : "NOT met" }'; }

echo "Generating ${size_mib} MiB of NC programs in $work ..."
"$build/make_nc_input" $((size_mib * 1024 * 1024)) "$input"
bytes=$(stat -c %s "$input")
programs=$(grep -c '^O' "$input" || true)

awk_program=$(command -v mawk || command -v awk)
floor_times=(); split_times=(); split_peaks=(); awk_times=(); awk_peaks=(); csplit_times=()
floor_cpus=(); split_cpus=(); awk_cpus=(); csplit_cpus=(); alone_times=(); alone_cpus=()
for round in $(seq 1 "$rounds"); do
    # The outputs lie beside the input: a hard link puts the input into a folder of its own.
    fresh "$work/out-tesslin"
    ln "$input" "$work/out-tesslin/PART.NC"
    measure "$build/tesslin_split_bench" "$work/out-tesslin/PART.NC"
    split_times+=("$wall"); split_peaks+=("${peak:-0}"); split_cpus+=("${cpu:-0}")

    # The split alone, without the proof that reads its files back (its own cost, measured by
    # bench/proof_bench.sh).
    fresh "$work/out-alone"
    ln "$input" "$work/out-alone/PART.NC"
    measure "$build/tesslin_split_bench" "$work/out-alone/PART.NC" noprove
    alone_times+=("$wall"); alone_cpus+=("${cpu:-0}")
    rm -rf "$work/out-alone"

    # The floor writes as many files of the same sizes as the split just wrote.
    find "$work/out-tesslin" -type f ! -name PART.NC -printf '%s\n' >"$work/sizes"
    fresh "$work/out-floor"
    measure "$build/floor_split" "$input" "$work/out-floor" "$work/sizes"
    floor_times+=("$wall"); floor_cpus+=("${cpu:-0}")

    fresh "$work/out-csplit"
    measure csplit -s -z -n 5 -f "$work/out-csplit/PART_" "$input" '/^[ \t]*O/' '{*}'
    csplit_times+=("$wall"); csplit_cpus+=("${cpu:-0}")

    fresh "$work/out-awk"
    measure "$awk_program" -v base="$work/out-awk/PART" -v ext=.NC -f "$repo/bench/split/split.awk" "$input"
    awk_times+=("$wall"); awk_peaks+=("${peak:-0}"); awk_cpus+=("${cpu:-0}")
    echo "round $round (wall/cpu s): floor ${floor_times[-1]}/${floor_cpus[-1]}, tesslin ${split_times[-1]}/${split_cpus[-1]}" \
        "(alone ${alone_times[-1]}/${alone_cpus[-1]})," \
        "csplit ${csplit_times[-1]}/${csplit_cpus[-1]}, awk ${awk_times[-1]}/${awk_cpus[-1]}"
done

# Both splits must have written the same files with the same bytes.
rm -f "$work/out-tesslin/PART.NC"
same=yes
diff -rq "$work/out-tesslin" "$work/out-awk" >/dev/null || same=no
files=$(find "$work/out-tesslin" -type f | wc -l)

# Peak memory for a ten times smaller input, measured by the run itself.
"$build/make_nc_input" $((size_mib * 1024 * 1024 / 10)) "$small"
fresh "$work/out-tesslin"
ln "$small" "$work/out-tesslin/PART.NC"
small_peak=$("$build/tesslin_split_bench" "$work/out-tesslin/PART.NC" | sed 's/.*peak_kib=//')

floor_best=$(best "${floor_times[@]}")
split_best=$(best "${split_times[@]}")
csplit_best=$(best "${csplit_times[@]}")
awk_best=$(best "${awk_times[@]}")
split_peak=$(best "${split_peaks[@]}")
awk_peak=$(best "${awk_peaks[@]}")
floor_cpu=$(best "${floor_cpus[@]}")
split_cpu=$(best "${split_cpus[@]}")
alone_best=$(best "${alone_times[@]}")
alone_cpu=$(best "${alone_cpus[@]}")
csplit_cpu=$(best "${csplit_cpus[@]}")
awk_cpu=$(best "${awk_cpus[@]}")
vs_floor_cpu=$(ratio "$alone_cpu" "$floor_cpu")
proved_vs_floor_cpu=$(ratio "$split_cpu" "$floor_cpu")
csplit_vs_cpu=$(ratio "$csplit_cpu" "$split_cpu")
awk_vs_cpu=$(ratio "$awk_cpu" "$split_cpu")
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')
worst_peak=$(printf '%s\n' "$split_peak" "$small_peak" | sort -g | tail -1)
awk_name=$(basename "$(readlink -f "$awk_program")")
above() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v != "n/a" && v + 0 > goal + 0) ? "met" : "NOT met" }'; }
at_most() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v != "n/a" && v + 0 <= goal + 0) ? "met" : "NOT met" }'; }

echo
echo "Split benchmark: ${size_mib} MiB input ($bytes bytes, $programs programs), best of $rounds rounds, load $load on $(nproc) CPUs"
printf '  %-22s %8s %8s %12s\n' "" "wall s" "cpu s" "peak KiB"
printf '  %-22s %8s %8s %12s\n' "floor (read + write)" "$floor_best" "$floor_cpu" "-"
printf '  %-22s %8s %8s %12s\n' "tesslin, split alone" "$alone_best" "$alone_cpu" "-"
printf '  %-22s %8s %8s %12s\n' "tesslin, with proof" "$split_best" "$split_cpu" "$split_peak"
printf '  %-22s %8s %8s %12s\n' "csplit" "$csplit_best" "$csplit_cpu" "-"
printf '  %-22s %8s %8s %12s\n' "awk script ($awk_name)" "$awk_best" "$awk_cpu" "$awk_peak"
echo "  split alone / floor: $vs_floor_cpu cpu  (goal <= 1.5: $(at_most "$vs_floor_cpu" 1.5)); with proof / floor: $proved_vs_floor_cpu cpu"
echo "  csplit / tesslin with proof: $csplit_vs_cpu cpu  (goal > 1: $(above "$csplit_vs_cpu" 1))"
echo "  awk / tesslin with proof:    $awk_vs_cpu cpu  (goal > 1: $(above "$awk_vs_cpu" 1))"
echo "  peak memory:   $split_peak KiB; $small_peak KiB at $(awk -v m="$size_mib" 'BEGIN { print m / 10 }') MiB  (goal < 16384 KiB: $(below "$worst_peak" 16384))"
echo "  outputs:       $files files; tesslin and awk identical: $same"
