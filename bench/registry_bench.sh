#!/usr/bin/env bash
# Registry benchmark: Moravel's whole run (headless dialog script) on a package whose command file
# holds N ":REG_ENTRY" blocks, against the Linux registry store, for N = 2000 and 10000.
#   bench/registry_bench.sh [N ...]                (default: 2000 10000)
# Environment: REGISTRY_BENCH_BUILD (build folder, default <repo>/build/registry-bench),
#              REGISTRY_BENCH_BEFORE (a commit of this repository: its Moravel is built too and
#              timed on the same packages, for a before/after figure; it runs only up to
#              REGISTRY_BENCH_BEFORE_MAX entries, default 2000, as it may take minutes beyond),
#              REGISTRY_BENCH_EXE (a moravel to use instead of building one).
# Half the entries go to keys of their own, half share one key, so both key and value lookups
# grow. Prints the wall time per run; a slow machine never makes it fail.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${REGISTRY_BENCH_BUILD:-$repo/build/registry-bench}
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(2000 10000)

# build_moravel SOURCE_FOLDER BUILD_FOLDER: a Release moravel, its path on stdout.
build_moravel() {
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMT_BUILD_TESTS=OFF >/dev/null || return 1
    cmake --build "$2" --target moravel -j2 >/dev/null || return 1
    echo "$2/bin/moravel"
}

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

printf '%-28s %8s %10s\n' "moravel" "entries" "seconds"
for n in "${counts[@]}"; do
    pkg=$(package "$n")
    for i in "${!exes[@]}"; do
        if [ "${labels[$i]}" != now ] && [ "${labels[$i]}" != given ] && [ "$n" -gt "${REGISTRY_BENCH_BEFORE_MAX:-2000}" ]; then
            printf '%-28s %8s %10s\n' "${labels[$i]}" "$n" "skipped"
            continue
        fi
        run=$work/run-$i-$n
        mkdir -p "$run/target"
        cp "${exes[$i]}" "$pkg/moravel"
        printf 'click 1001\nfolder %s\nclick 1\n' "$run/target" >"$run/script.txt"
        start=$(date +%s.%N)
        (cd "$run" && MORAVEL_REGISTRY_DIR=$run/registry DIALOG_SCRIPT=$run/script.txt "$pkg/moravel" \
            >"$run/out.txt" 2>&1 </dev/null)
        status=$?
        end=$(date +%s.%N)
        stored=$(grep -c '^"Value' "$run/registry/HKEY_CURRENT_USER.reg" 2>/dev/null)
        printf '%-28s %8s %10s' "${labels[$i]}" "$n" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')"
        [ "$status" -ne 0 ] && printf '  (exit status %s)' "$status"
        [ "${stored:-0}" -ne "$n" ] && printf '  (%s of %s values stored)' "${stored:-0}" "$n"
        printf '\n'
        rm -rf "$run"
    done
done
