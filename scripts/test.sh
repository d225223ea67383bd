#!/usr/bin/env bash
# Sets up what is missing and runs every test: the native build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the 32-bit Windows build under Wine, the end-to-end and fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/setup.sh test

step() { printf '\n=== %s ===\n' "$*"; }

step "Linux build with sanitizers"
cmake --preset linux-asan -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset linux-asan -j"$jobs"
step "Linux tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset linux-asan -j"$jobs" --timeout 600

step "Windows build (MinGW-w64, 32-bit)"
cmake --preset windows -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j"$jobs"
file build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe 2>/dev/null || true
step "Windows tests under Wine"
ctest --preset windows --timeout 900

if [ -x scripts/fuzz.sh ]; then
  step "Fuzzing (short runs)"
  bash scripts/fuzz.sh 10
fi
step "All tests passed"
