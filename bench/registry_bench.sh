#!/usr/bin/env bash
# Registry benchmark: Moravel's whole silent run (plan, saving, journal, registry step) on a
# package whose command file holds N ":REG_ENTRY" blocks, against the Linux registry store, for
# N = 1000, 4000 and 10000, beside the floor: the registry step alone on the same command file
# (bench/moravel's moravel_registry_store_bench: the values written to the store in one batch).
#   bench/registry_bench.sh [N ...]                (default: 1000 4000 10000)
# Environment: REGISTRY_BENCH_BUILD (build folder, default <repo>/build/registry-bench),
#              REGISTRY_BENCH_BEFORE (a commit of this repository: its Moravel is built too and
#              timed on the same packages, for a before/after figure; it runs only up to
#              REGISTRY_BENCH_BEFORE_MAX entries, default 4000, as it may take minutes beyond),
#              REGISTRY_BENCH_EXE (a moravel to use instead of building one).
# Half the entries go to keys of their own, half share one key, so both key and value lookups
# grow. Prints wall and CPU seconds (user + system) per run; a slow machine never makes it fail.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${REGISTRY_BENCH_BUILD:-$repo/build/registry-bench}
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1000 4000 10000)

# build_moravel SOURCE_FOLDER BUILD_FOLDER: a Release moravel, its path on stdout.
build_moravel() {
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMT_BUILD_TESTS=OFF >/dev/null || return 1
    cmake --build "$2" --target moravel -j2 >/dev/null || return 1
    echo "$2/bin/moravel"
}

cmake -S "$repo/bench/moravel" -B "$build/floor" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$build/floor" --target moravel_registry_store_bench -j2 >/dev/null || { echo "build of the floor failed"; exit 1; }
floor=$build/floor/moravel_registry_store_bench

declare -a labels exes
if [ -n "${REGISTRY_BENCH_EXE:-}" ]; then
    labels+=(given); exes+=("$REGISTRY_BENCH_EXE")
else
    labels+=(now); exes+=("$(build_moravel "$repo" "$build/now")") || { echo "build failed"; exit 1; }
fi
if [ -n "${REGISTRY_BENCH_BEFORE:-}" ]; then
    before_src=$build/before-src
    rm -rf "$before_src" && mkdir -p "$before_src"
    git -C "$repo" archive "$REGISTRY_BENCH_BEFORE" | tar -x -C "$before_src" || exit 1
    labels+=("before ($REGISTRY_BENCH_BEFORE)")
    exes+=("$(build_moravel "$before_src" "$build/before")") || { echo "build of the old commit failed"; exit 1; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/registry-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# package N: a package folder with an empty release and N registry entries.
package() {
    local pkg=$work/pkg-$1
    rm -rf "$pkg" && mkdir -p "$pkg/files"
    awk -v n="$1" 'BEGIN {
        printf ":WIN32\r\n"
        for (i = 0; i < n; i++) {
            key = (i % 2) ? "Software\\Bench\\Shared" : "Software\\Bench\\Key" i
            printf ":REG_ENTRY\r\nHKEY_CURRENT_USER\r\n%s\r\nValue%d\r\n[TARGETDIR]bin\\tool%d.exe\r\n", key, i, i
        }
    }' >"$pkg/command.mrv"
    echo "$pkg"
}

# timed OUTPUT COMMAND...: runs it, writes "wall user+system status" to OUTPUT.
timed() {
    local output=$1
    shift
    /usr/bin/time -f '%e %U %S' -o "$output.time" "$@" >"$output.log" 2>&1 </dev/null
    local status=$?
    awk -v status="$status" '{ printf "%.2f %.2f %s\n", $1, $2 + $3, status }' "$output.time" >"$output"
}

# stored FOLDER: how many of the bench's values the store in FOLDER holds.
stored() {
    local count
    count=$(grep -c '^"Value' "$1/HKEY_CURRENT_USER.reg" 2>/dev/null)
    echo "${count:-0}"
}

printf '%-28s %8s %10s %10s %10s %12s\n' "moravel" "entries" "wall s" "CPU s" "floor CPU" "CPU / floor"
for n in "${counts[@]}"; do
    pkg=$(package "$n")
    # The floor, once per count: the same values written to an empty store.
    mkdir -p "$work/floor-$n/target"
    MORAVEL_REGISTRY_DIR=$work/floor-$n/registry timed "$work/floor-$n/figures" "$floor" "$pkg/command.mrv" "$work/floor-$n/target"
    read -r _ floor_cpu floor_status <"$work/floor-$n/figures"
    [ "$floor_status" -ne 0 ] && echo "the floor failed at $n entries (exit status $floor_status)"
    [ "$(stored "$work/floor-$n/registry")" -ne "$n" ] && echo "the floor stored $(stored "$work/floor-$n/registry") of $n values"
    rm -rf "$work/floor-$n"
    for i in "${!exes[@]}"; do
        if [ "${labels[$i]}" != now ] && [ "${labels[$i]}" != given ] && [ "$n" -gt "${REGISTRY_BENCH_BEFORE_MAX:-4000}" ]; then
            printf '%-28s %8s %10s\n' "${labels[$i]}" "$n" "skipped"
            continue
        fi
        run=$work/run-$i-$n
        mkdir -p "$run/target"
        cp "${exes[$i]}" "$pkg/moravel"
        # A silent run into an empty target, with its journal and saving, in a state folder of its own.
        (cd "$run" && MORAVEL_REGISTRY_DIR=$run/registry XDG_STATE_HOME=$run/state \
            timed "$run/figures" "$pkg/moravel" /silent "/dir=$run/target")
        read -r wall cpu status <"$run/figures"
        printf '%-28s %8s %10s %10s %10s %12s' "${labels[$i]}" "$n" "$wall" "$cpu" "$floor_cpu" \
            "$(awk -v a="$cpu" -v b="$floor_cpu" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else printf "-" }')"
        [ "$status" -ne 0 ] && printf '  (exit status %s)' "$status"
        [ "$(stored "$run/registry")" -ne "$n" ] && printf '  (%s of %s values stored)' "$(stored "$run/registry")" "$n"
        printf '\n'
        rm -rf "$run"
    done
done
