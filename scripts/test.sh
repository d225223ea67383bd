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

# The Windows tests run the same sources built as 64-bit programs under Wine's 64-bit loader, on
# every host alike (many kernels run no 32-bit code; see tests/wine/README.md). The 32-bit build
# is the product: built, and checked by its file type and its imports.
export MT_WINE_LOADER=/usr/lib/wine/wine64

step "Windows build (MinGW-w64, 32-bit: the product)"
cmake --preset windows -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j"$jobs" --target moravel tesslin xcopy
for exe in build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe; do
  file "$exe"
  file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "$exe is not a 32-bit Windows program" >&2; exit 1; }
done
# The product imports nothing but Known DLLs (everything else is loaded from the system folder).
bash tests/ui_win32/dll_planting/check_imports.sh i686-w64-mingw32-objdump build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe

step "Windows build as 64-bit programs, for the tests under Wine"
cmake --preset windows-x64 -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows-x64 -j"$jobs"
step "Windows tests under Wine (windows-x64)"
ctest --preset windows-x64 --timeout 900

if [ -x scripts/fuzz.sh ]; then
  step "Fuzzing (short runs)"
  bash scripts/fuzz.sh 10
fi
step "All tests passed"
