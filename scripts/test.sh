#!/usr/bin/env bash
# Sets up what is missing and runs every test: the native build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows builds under Wine (the 32-bit product where this host runs
# 32-bit code), the end-to-end and fuzz runs.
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

# The Windows tests run under Wine on the 64-bit build of the same sources on every host (many
# kernels run no 32-bit code; see tests/wine/README.md), and also on the 32-bit build, the product,
# where this host runs 32-bit programs: only there do the 32-bit program's own paths run (WOW64 on a
# 64-bit Windows, and a 32-bit Windows).
windows_suites=()

step "Windows build (MinGW-w64, 32-bit: the product)"
cmake --preset windows -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j"$jobs" --target moravel tesslin xcopy
for exe in build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe; do
  file "$exe"
  file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "$exe is not a 32-bit Windows program" >&2; exit 1; }
  # Shipped without debug sections; the symbols are in the .debug file beside it.
  if i686-w64-mingw32-objdump -h "$exe" | grep -q ' \.debug_'; then echo "$exe carries debug sections" >&2; exit 1; fi
  [ -s "${exe%.exe}.debug" ] || { echo "${exe%.exe}.debug is missing" >&2; exit 1; }
done
# The product imports nothing but Known DLLs (everything else is loaded from the system folder).
bash tests/ui_win32/dll_planting/check_imports.sh i686-w64-mingw32-objdump build/windows/bin/Moravel.exe build/windows/bin/Tesslin.exe

step "Windows build as 64-bit programs, for the tests under Wine"
cmake --preset windows-x64 -DMT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows-x64 -j"$jobs"
step "Windows tests under Wine (windows-x64: 64-bit programs, Wine's 64-bit loader)"
MT_WINE_LOADER=/usr/lib/wine/wine64 ctest --preset windows-x64 --timeout 900
windows_suites+=("windows-x64 (64-bit build)")

step "Does this host run 32-bit Windows programs?"
if bash scripts/wine-runs-32bit.sh; then
  echo "yes: the Windows tests run on the 32-bit product too"
  cmake --build --preset windows -j"$jobs"
  step "Windows tests under Wine (windows: the 32-bit product, Wine's 32-bit loader)"
  MT_WINE_LOADER=/usr/bin/wine ctest --preset windows --timeout 900
  windows_suites+=("windows (32-bit product)")
else
  echo "no: the 32-bit product is built and checked, not run"
  windows_suites+=("not the 32-bit product (this host runs no 32-bit code)")
fi

if [ -x scripts/fuzz.sh ]; then
  step "Fuzzing (short runs)"
  bash scripts/fuzz.sh 10
fi
step "All tests passed"
printf 'Windows tests under Wine ran on:'; printf ' %s;' "${windows_suites[@]}"; echo
