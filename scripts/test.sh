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

# Wine runs 32-bit programs only where the kernel runs 32-bit code. Elsewhere the same sources
# are tested as 64-bit Windows programs (see tests/wine/README.md), and the 32-bit build is the
# product alone.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then wine_preset=windows; else wine_preset=windows-x64; fi

step "Windows build (MinGW-w64, 32-bit: the product)"
cmake --preset windows -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
if [ "$wine_preset" = windows ]; then
  cmake --build --preset windows -j"$jobs"
else
  cmake --build --preset windows -j"$jobs" --target moravel tesslin xcopy
fi
for exe in build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe; do
  file "$exe"
  file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "$exe is not a 32-bit Windows program" >&2; exit 1; }
done
# The product imports nothing but Known DLLs (everything else is loaded from the system folder).
bash tests/ui_win32/dll_planting/check_imports.sh i686-w64-mingw32-objdump build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe

if [ "$wine_preset" = windows-x64 ]; then
  step "This kernel runs no 32-bit code: the Windows tests as 64-bit programs"
  cmake --preset windows-x64 -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build --preset windows-x64 -j"$jobs"
fi
step "Windows tests under Wine ($wine_preset)"
ctest --preset "$wine_preset" --timeout 900

if [ -x scripts/fuzz.sh ]; then
  step "Fuzzing (short runs)"
  bash scripts/fuzz.sh 10
fi
step "All tests passed"
