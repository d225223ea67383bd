# End-to-end cases of Moravel's package check: the real program started with the check switch in a
# package folder, its console output and exit code compared. Sourced by run_case.sh.

# run_check STATUS SWITCH: runs the program with the one argument SWITCH (see moravel_run).
run_check() { moravel_run "${1:?run_check needs the expected exit code}" "" "${2:?run_check needs the switch}"; }

# The check's line about the seal of a package without one.
readonly NOT_SEALED="package.sha256: note: the package is not sealed"

# The switches that start the check: the Windows form in any case, and on Linux the long form too.
check_switches() {
    if [ "$wine_mode" = 1 ]; then printf '%s\n' /check /CHECK; else printf '%s\n' /check --check --Check; fi
}

# A package that uses every keyword as meant: nothing to report, and the check changes nothing
# (the empty-folder block empties folders only when the installer starts its dialog).
case_package_check_clean() {
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DIR" 'Software\MoravelTests\check' ":CHECK_FILE" 'bin\app.exe' \
        ":VELM_TOOLBAR" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END" ":REG_ENTRY" "HKEY_CURRENT_USER" \
        'Software\MoravelTests\check' "Path" "[TARGETDIR]bin" ":DEL_START" 'bin\old.dll' ":DEL_END"
    put pkg/files/bin/app.exe "new app"
    put pkg/files/logs/a.log "log"
    put pkg/NoUpdateFiles/conf/user.ini "defaults"
    local switch
    for switch in $(check_switches); do
        run_check 0 "$switch"
        expect_transcript "$NOT_SEALED" "0 warnings, 0 errors"
    done
    expect_file pkg/files/logs/a.log "log"
    [ ! -e "$MORAVEL_REGISTRY_DIR" ] || fail "the check wrote to the registry store"
}

# One trap of each kind, and the package's own problems: each on its line, the folders after them.
case_package_check_traps() {
    command_file $'\xEF\xBB\xBF:X64' ":CHECKFILE" 'bin\app.exe' ":X64 :WIN32" ":DIR" ":END_MESSAGE_OFF" ":REG_ENTRY" \
        "hkey_current_user" 'Software\A' "Name" ":DEL_START" 'bin\old.dll' ':del_end' '..\outside.txt' ":DEL_END" \
        ":EMPTY_DIR_LIST_START" "logs" ":CHECK_FILE"
    put pkg/files/app.exe "new app"
    put pkg/files/logs/a.log "log"
    put pkg/NoUpdateFiles/app.exe "user's app"
    run_check 4 /check
    local s
    s=$(sep)
    expect_transcript \
        "command.mrv:1: error: a byte-order mark hides :X64 on the first line: no reader sees it; save the file without the mark" \
        "command.mrv:2: error: ':CHECKFILE' is no keyword that Moravel knows; the line is ignored" \
        "command.mrv:4: error: ':X64 :WIN32' holds :WIN32 and :X64; only :WIN32 counts" \
        "command.mrv:6: error: ':END_MESSAGE_OFF' is taken as the registry location of :DIR on line 5, not as :END_MESSAGE_OFF" \
        "command.mrv:8: error: 'hkey_current_user' names no root key (such as HKEY_CURRENT_USER, in upper case): the value cannot be written" \
        "command.mrv:11: error: ':DEL_START' is the value text of :REG_ENTRY on line 7, and the deletion reader also takes it as :DEL_START" \
        "command.mrv:13: error: ':del_end' does not end the :DEL_START block of line 11 (only :DEL_END in upper case does); it is taken as a file to delete" \
        "command.mrv:14: error: '..\\outside.txt' leaves the target folder; the run passes it over" \
        "command.mrv:16: warning: the :EMPTY_DIR_LIST_START block has no :EMPTY_DIR_LIST_END line; it runs to the end of the file" \
        "command.mrv:18: error: ':CHECK_FILE' is taken as a folder to empty in the :EMPTY_DIR_LIST_START block of line 16, not as :CHECK_FILE" \
        "NoUpdateFiles${s}app.exe: error: the files folder brings this name too: the copy overwrites the target's file before the protected files are installed" \
        "$NOT_SEALED" "1 warnings, 10 errors"
}

# Without a command file the check refuses (as the dialog would), and says why.
case_package_check_no_command_file() {
    put pkg/files/app.exe "new app"
    run_check 3 /check
    expect_transcript "command.mrv: error: there is no command file in the package folder" "0 warnings, 1 errors"
}

# A package folder emptied for the next row of a table (the program itself stays).
fresh_package() { (cd "$pkg" && find . -mindepth 1 -maxdepth 1 ! -name "$exe_name" -exec rm -rf {} +); }

# What the check tells about the package, one row each: row_NAME builds the row's package and
# sets `expected` to the check's whole output (exit code 4); it returns 1 where this system cannot
# make the row's package.
row_target_dir_separator() {
    command_file ":WIN32" ":REG_ENTRY" "HKEY_CURRENT_USER" 'Software\MoravelTests\check' "Path" '[TARGETDIR]\bin'
    put pkg/files/app.exe "app"
    expected=("command.mrv:6: warning: '[TARGETDIR]\\bin': [TARGETDIR] already ends with a separator, so the value gets a doubled one; write '[TARGETDIR]bin'"
        "$NOT_SEALED" "1 warnings, 0 errors")
}
# NoUpdateFiles a link to a folder outside that a walk would find a clash in, and a link to the
# root in files: the check names the links and looks no further (it ends, and lists nothing of
# what lies behind them). Wine shows links to folders as links, but a link to a file as the file.
row_links() {
    command_file ":WIN32"
    put pkg/files/app.exe "app"
    put outside/app.exe "outside"
    put outside/deep/other.txt "outside"
    ln -s "$work/outside" "$pkg/NoUpdateFiles"
    ln -s / "$pkg/files/root"
    if [ "$wine_mode" = 1 ]; then
        expected=("NoUpdateFiles: error: a link to '$(native "$work/outside")', which leads out of the package"
            "files\\root: error: a link to 'Z:\\', which leads out of the package"
            "$NOT_SEALED" "0 warnings, 2 errors")
        return 0
    fi
    ln -s app.exe "$pkg/files/alias.exe"
    ln -s missing.txt "$pkg/files/dead.txt"
    expected=("NoUpdateFiles: error: a link to '$work/outside', which leads out of the package"
        "files/alias.exe: warning: a link to 'app.exe', inside the package"
        "files/dead.txt: error: a link to 'missing.txt', which leads nowhere"
        "files/root: error: a link to '/', which leads out of the package"
        "$NOT_SEALED" "1 warnings, 3 errors")
}
# Names that leave an install folder fewer than 60 of the 259 characters a Windows path takes
# (separator included): files' longest (198 characters) leaves 60 and is not told; NoUpdateFiles'
# longest of two (199 and 220) is, with their count.
row_name_room() {
    # Under Wine the case's package folder is too deep for such names: the file layer cannot reach them.
    [ "$wine_mode" = 1 ] && return 1
    command_file ":WIN32"
    local folder s
    folder=$(printf 'd%.0s' $(seq 1 100)) s=$(sep)
    put "pkg/files/$folder/$(printf 'f%.0s' $(seq 1 97))" "fits"
    put "pkg/NoUpdateFiles/$folder/$(printf 'g%.0s' $(seq 1 98))" "tight"
    put "pkg/NoUpdateFiles/$folder/$(printf 'h%.0s' $(seq 1 119))" "tighter"
    expected=("NoUpdateFiles$s$folder$s$(printf 'h%.0s' $(seq 1 119)): warning: the name has 220 characters: it leaves 38 for the install folder (fewer than 60); below a longer folder the path passes the 259 characters Windows takes and the run is refused (2 names leave fewer than 60)"
        "$NOT_SEALED" "1 warnings, 0 errors")
}
# FIFOs: Wine lists them in their folder and answers for none.
row_special_files() {
    command_file ":WIN32"
    put pkg/files/app.exe "app"
    mkdir -p "$pkg/NoUpdateFiles/conf"
    mkfifo "$pkg/files/pipe" "$pkg/NoUpdateFiles/conf/pipe"
    if [ "$wine_mode" = 1 ]; then
        local unreachable="the folder lists this name, but the file layer cannot reach it: the run cannot copy it"
        expected=("NoUpdateFiles\\conf\\pipe: error: $unreachable" "files\\pipe: error: $unreachable"
            "$NOT_SEALED" "0 warnings, 2 errors")
        return 0
    fi
    expected=("NoUpdateFiles/conf/pipe: error: a FIFO (named pipe), not a file: the run cannot copy it"
        "files/pipe: error: a FIFO (named pipe), not a file: the run cannot copy it"
        "$NOT_SEALED" "0 warnings, 2 errors")
}
case_package_check_tells() {
    local row expected
    for row in target_dir_separator links special_files name_room; do
        fresh_package
        expected=()
        "row_$row" || continue
        echo "--- row $row"
        run_check 4 /check
        expect_transcript "${expected[@]}"
    done
}
