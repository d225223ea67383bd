#!/usr/bin/env bash
# Fails when a program imports a DLL that is not one of Windows' Known DLLs. The loader takes a
# Known DLL from the system folder; any other import is looked for in the program's folder first,
# before any of the program's code runs, so a DLL dropped there under that name would run
# elevated inside the installer. Such a DLL must be loaded at run time from the system folder.
#   check_imports.sh OBJDUMP PROGRAM.exe...
# OBJDUMP: a MinGW objdump (either one reads 32- and 64-bit programs).
set -uo pipefail
objdump=$1
shift

# The KnownDLLs of Windows 7 to 11 that a program may import (compared without case), and the
# C runtime that MinGW links (msvcrt.dll, itself a Known DLL).
allowed=" advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll \
gdiplus.dll imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll \
oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll \
user32.dll wldap32.dll ws2_32.dll ntdll.dll "

failures=0
for program in "$@"; do
    if ! imports=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }'); then
        echo "FAIL: cannot read the imports of $program"
        failures=$((failures + 1))
        continue
    fi
    if [ -z "$imports" ]; then
        echo "FAIL: no imports found in $program"
        failures=$((failures + 1))
        continue
    fi
    for dll in $imports; do
        case "$allowed" in
            *" $dll "*) ;;
            *) echo "FAIL: $(basename "$program") imports $dll, which is not a Known DLL"
               failures=$((failures + 1)) ;;
        esac
    done
    echo "$(basename "$program"): $(echo $imports)"
done
[ "$failures" -eq 0 ]
