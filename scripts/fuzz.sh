#!/usr/bin/env bash
# Runs the libFuzzer targets: scripts/fuzz.sh SECONDS [target...]
# Builds the fuzz preset when needed (or uses MT_FUZZ_BUILD_DIR), then runs each target for
# SECONDS on a copy of its seed corpus in a temporary folder, so the repository is not changed.
# Exits non-zero when a target crashes or breaks one of its checks; the crashing input is kept
# and named. FUZZ_LOG_DIR: keep each target's full log there (<target>.log).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:?usage: scripts/fuzz.sh SECONDS [target...]}
shift
all_targets=(command_file_fuzz toolbar_layout_fuzz split_engine_fuzz settings_file_fuzz registry_store_fuzz
             dialog_script_fuzz compiled_resources_fuzz seal_file_fuzz)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

build=${MT_FUZZ_BUILD_DIR:-$root/build/fuzz}
if [ -z "${MT_FUZZ_BUILD_DIR:-}" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake --preset fuzz >/dev/null
else
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMT_FUZZ=ON -DMT_BUILD_TESTS=OFF >/dev/null
fi
# FUZZ_NO_BUILD=1: use the targets as they are (another build may be running in that folder).
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  cmake --build "$build" --target "${targets[@]}" -j"${FUZZ_JOBS:-$(nproc)}" >"$build/fuzz-build.log" 2>&1 ||
    { tail -40 "$build/fuzz-build.log"; exit 1; }
fi

# Longest input per target: large enough for the readers' long-line paths, small enough to keep
# the executions per second up (the split target multiplies its input up to 128 times itself).
max_len() {
  case $1 in
    split_engine_fuzz) echo 16384 ;;
    command_file_fuzz|toolbar_layout_fuzz) echo 8192 ;;
    *) echo 65536 ;;
  esac
}

[ -z "${FUZZ_LOG_DIR:-}" ] || mkdir -p "$FUZZ_LOG_DIR"
work=$(mktemp -d "${TMPDIR:-/tmp}/mt-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus=$work/$name/corpus
  mkdir -p "$corpus" "$work/$name/scratch" "$work/$name/crash"
  cp -r fuzz/corpus/"$name"/. "$corpus"/ 2>/dev/null || true
  log=${FUZZ_LOG_DIR:+$FUZZ_LOG_DIR/$target.log}
  log=${log:-$work/$name/log}
  dict=()
  [ -f fuzz/dict/"$name".dict ] && dict=(-dict=fuzz/dict/"$name".dict)
  set +e
  FUZZ_SCRATCH=$work/$name/scratch "$build/bin/$target" "$corpus" "${dict[@]}" \
    -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$name/crash/" >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    printf '%-22s ok      %10s executions in %ss\n' "$target" "${runs:-?}" "$seconds"
  else
    failed=1
    printf '%-22s FAILED  (exit %d)\n' "$target" "$status"
    grep -E 'invariant broken|ERROR: |SUMMARY: |runtime error' "$log" | head -5 || true
    for crash in "$work/$name/crash"/*; do
      [ -f "$crash" ] || continue
      keep=${FUZZ_LOG_DIR:-$root/build}/$name-$(basename "$crash")
      mkdir -p "$(dirname "$keep")"
      cp "$crash" "$keep"
      echo "  input kept: $keep (repeat: $build/bin/$target $keep)"
    done
  fi
done
exit $failed
