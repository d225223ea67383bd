# Moravel's end-to-end cases; run_case.sh runs one of them by name.

# A package that brings a tree: nested folders, an empty folder, a file over a read-only one.
release_package() {
    put pkg/files/app.exe "new app"
    put pkg/files/bin/tool.dll "new tool"
    put pkg/files/data/deep/er/table.dat "new table"
    mkdir -p "$pkg/files/plugins/empty"
    put pkg/files/settings.cfg "new settings"
    put target/app.exe "old app"
    put target/settings.cfg "old settings"
    chmod a-w "$target/settings.cfg"
    put target/user/notes.txt "user data"
    put target/TOOLBARS/BarInfo.txt "$LAYOUT"
}
# A toolbar layout that lacks every row but its first.
LAYOUT=$'FileCommand = 16, 15, FileCommand.bmp\r\n'

expect_upgraded() {
    expect_file target/app.exe "new app"
    expect_file target/bin/tool.dll "new tool"
    expect_file target/data/deep/er/table.dat "new table"
    expect_folder target/plugins/empty
    expect_file target/settings.cfg "new settings"
    expect_file target/user/notes.txt "user data"
    # Without ":VELM_TOOLBAR" the layout keeps every byte.
    cmp -s <(printf '%s' "$LAYOUT") "$target/TOOLBARS/BarInfo.txt" || fail "the toolbar layout was changed"
}

expect_untouched() {
    expect_file target/app.exe "old app"
    expect_absent target/bin
}

# Upgrade of a target folder given without, then with, its trailing separator.
case_upgrade() { upgrade_into "$(native "$target")"; }
case_upgrade_trailing_separator() { upgrade_into "$(native "$target")$(sep)"; }
upgrade_into() {
    command_file ":WIN32"
    release_package
    run_moravel 0 <<EOS
click 1001
folder $1
dump
click 1
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(dialog_dump "$1" enabled "")" "$T_FINISHED" \
        'dialog 102 end 1'
    expect_upgraded
}

# Every step of a run in its order: the copy, the toolbar layout, a registry value naming the
# target folder, then the deletion of a file the copy has just brought.
case_whole_run() {
    local key="Software\\MoravelTests\\wholerun-$$-$RANDOM"
    command_file ":WIN32" ":VELM_TOOLBAR" ":REG_ENTRY" "HKEY_CURRENT_USER" "$key" "Path" "[TARGETDIR]bin" \
        ":DEL_START" 'bin\tool.dll' ":DEL_END"
    release_package
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_file target/app.exe "new app"
    expect_file target/data/deep/er/table.dat "new table"
    expect_absent target/bin/tool.dll
    expect_registry_value "$key" Path "$(native "$target")$(sep)bin"
    # The layout's first row decides group 0's style; group 1 has none, so it takes the new one.
    local layout
    layout=$(tr -d '\r' <"$target/TOOLBARS/BarInfo.txt")
    [ "$(printf '%s\n' "$layout" | wc -l)" -eq 32 ] || fail "the toolbar layout does not hold 32 lines"
    [ "$(printf '%s\n' "$layout" | sed -n '1p;2p;8p;32p')" = "$(printf '%s\n' "FileCommand = 16, 15, FileCommand.bmp" \
        "EditCommand = 16, 15, EditCommand.bmp" "Curve = 21, 21, Curve_New.bmp" "probing = 21, 21, Probing_New.bmp")" ] ||
        fail "the toolbar layout was not merged"
}

# The check file refuses a folder without the previous version; the dialog stays and takes another.
case_check_file() {
    command_file ":WIN32" ":CHECK_FILE" 'bin\app.exe'
    put pkg/files/new.txt "new"
    mkdir -p "$work/wrong"
    put target/bin/app.exe "old"
    local wrong right
    wrong=$(native "$work/wrong")
    right=$(native "$target")
    run_moravel 0 <<EOS
click 1001
folder $wrong
click 1
dump
click 1001
folder $right
click 1
EOS
    # The refusal names the file it looked for, as the command file gives it.
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(error_box "$T_NO_PREVIOUS" "$wrong$(sep)bin\\app.exe")" \
        "$(dialog_dump "$wrong" enabled "")" \
        "$T_PICKER initial $(quoted "$wrong")" "$T_FINISHED" 'dialog 102 end 1'
    expect_absent wrong/new.txt
    expect_file target/new.txt "new"
}

# A check file that names a folder lets the run start.
case_check_file_folder() {
    command_file ":WIN32" ":CHECK_FILE" 'bin'
    put pkg/files/new.txt "new"
    mkdir -p "$target/bin"
    pick_target_and_start 0
    expect_line "$T_FINISHED"
    expect_file target/new.txt "new"
}

# Start without a folder: the message, the dialog stays; then a folder and Start run normally.
case_no_folder() {
    command_file ":WIN32"
    release_package
    run_moravel 0 <<EOS
click 1
dump
click 1001
folder cancel
click 1
click 1001
folder $(native "$target")
click 1
EOS
    expect_transcript "$T_OPEN" "$T_NO_FOLDER" "$(dialog_dump "$NO_FOLDER_TEXT" enabled "")" \
        "$T_PICKER initial \"\"" "$T_NO_FOLDER" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_upgraded
}

# The processor-width notice on a 64-bit system, by what the package declares.
case_width_notice() {
    if [ "$wine_mode" != 1 ]; then
        case $(uname -m) in *64*) ;; *) skip "this machine is not a 64-bit one" ;; esac
    fi
    local lines declared expected
    for declared in "none" ":WIN32" ":X64" ":WIN32 :X64"; do
        if [ "$declared" = none ]; then command_file ":END_MESSAGE_OFF"; else command_file "$declared"; fi
        run_moravel 1 <<<"dump"
        expected=""
        [ "$declared" = none ] && expected=$T_NOTICE
        lines=$(dialog_dump "$NO_FOLDER_TEXT" enabled "$expected")
        expect_transcript "$T_OPEN" "$lines" 'dialog 102 end 2'
    done
}

# On a 32-bit system (Linux: a 32-bit personality makes uname report i686; Wine: a 32-bit prefix)
# a package for 64-bit systems is refused after the empty-folder block has acted; other packages
# get no notice.
case_width_refusal() {
    if [ "$wine_mode" = 1 ]; then
        use_32bit_windows
    else
        command -v setarch >/dev/null || skip "setarch is missing"
        export RUN_PREFIX="setarch i686"
    fi
    put pkg/files/logs/a.log "a"
    command_file ":X64" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END"
    run_moravel 3 <<<"dump"
    expect_transcript "$T_OPEN" "$T_OS_32BIT" 'dialog 102 end 1'
    expect_absent pkg/files/logs/a.log
    local declared
    for declared in ":WIN32" ":END_MESSAGE_OFF"; do
        command_file "$declared"
        run_moravel 1 <<<"dump"
        expect_transcript "$T_OPEN" "$(dialog_dump "$NO_FOLDER_TEXT" enabled "")" 'dialog 102 end 2'
    done
}

# Enter only presses Start or Cancel; Escape cancels while no folder was remembered.
case_keys() {
    command_file ":WIN32"
    release_package
    local folder
    folder=$(native "$target")
    # Enter on the edit box and on the browse button does nothing; Escape ends the dialog.
    run_moravel 1 <<EOS
click 1001
folder $folder
focus 1000
key ENTER
focus 1001
key ENTER
dump
key ESCAPE
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(dialog_dump "$folder" enabled "")" 'dialog 102 end 2'
    expect_untouched
    # Enter on Cancel ends the dialog without a run.
    run_moravel 1 <<EOS
click 1001
folder $folder
focus 2
key ENTER
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" 'dialog 102 end 2'
    expect_untouched
    # Enter on Start runs.
    run_moravel 0 <<EOS
click 1001
folder $folder
focus 1
key ENTER
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_upgraded
}

# A remembered folder disables the browse button; Escape then opens the picker instead of ending.
case_remembered_folder() {
    local key="Software\\MoravelTests\\remembered-$$-$RANDOM"
    command_file ":WIN32" ":DIR" "$key"
    put pkg/files/new.txt "new"
    mkdir -p "$work/other"
    local first other
    first=$(native "$target")
    other=$(native "$work/other")
    run_moravel 0 <<EOS
click 1001
folder $first
click 1
EOS
    expect_line "$T_FINISHED"
    # The folder is remembered with its trailing separator.
    local remembered="$first$(sep)"
    run_moravel 0 <<EOS
dump
click 1001
key ESCAPE
folder cancel
dump
key ESCAPE
folder $other
dump
click 1
EOS
    expect_transcript "$T_OPEN" "$(dialog_dump "$remembered" disabled "")" "$T_PICKER initial $(quoted "$remembered")" \
        "$(dialog_dump "$remembered" disabled "")" "$T_PICKER initial $(quoted "$remembered")" \
        "$(dialog_dump "$other" disabled "")" "$T_FINISHED" 'dialog 102 end 1'
    expect_file other/new.txt "new"
}

# Protected files: installed only where the target has nothing of that name.
case_protected_files() {
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    put pkg/NoUpdateFiles/top.ini "package top"
    put pkg/NoUpdateFiles/conf/user.ini "package user"
    put pkg/NoUpdateFiles/conf/fresh.ini "package fresh"
    put pkg/NoUpdateFiles/deep/er/x.dat "package x"
    put pkg/NoUpdateFiles/taken "package file"
    mkdir -p "$pkg/NoUpdateFiles/empty"
    put target/conf/user.ini "user's own"
    mkdir -p "$target/taken"
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_file target/app.exe "new app"
    expect_file target/top.ini "package top"
    expect_file target/conf/user.ini "user's own"
    expect_file target/conf/fresh.ini "package fresh"
    expect_file target/deep/er/x.dat "package x"
    expect_folder target/taken
    expect_absent target/empty
}

case_end_message_off() {
    command_file ":WIN32" ":end_message_off"
    release_package
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" 'dialog 102 end 1'
    expect_upgraded
}

# A copy that reports success yet leaves a file other than the package's: two names of the
# target share one file (a hard link), so the second file copied overwrites the first. Moving the
# replaced files aside for a rollback defeats that trap, so the target is one the saving cannot
# name (on Linux a folder name that holds a backslash): upgraded without saving, the check after
# the copy must still see the difference.
case_copy_verified() {
    [ "$wine_mode" = 1 ] && skip "no Windows folder name holds a backslash, and with the saving the trap cannot happen"
    command_file ":WIN32"
    put pkg/files/a.txt "new a"
    put pkg/files/b.txt "new bbb"
    target="$work/odd\\name"
    put 'odd\name/a.txt' "old"
    ln "$target/a.txt" "$target/b.txt"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_COPY_FAILED" "a.txt: missing after the copy" "b.txt: missing after the copy" "$T_DETAILS")" \
        'dialog 102 end 1'
}

case_no_command_file() {
    put pkg/files/app.exe "new app"
    run_moravel 3 </dev/null
    expect_transcript "$T_OPEN" "$T_NO_COMMAND_FILE" 'dialog 102 end 1'
}

# The empty-folder block acts while the dialog starts, even when the user then cancels; lines
# that leave the files folder are passed over.
case_empty_folder_block() {
    command_file ":WIN32" ":EMPTY_DIR_LIST_START" "logs" '..\outside' "" ":EMPTY_DIR_LIST_END"
    put pkg/files/logs/a.log "a"
    put pkg/files/logs/keep/b.log "b"
    put pkg/files/top.txt "top"
    put pkg/outside/precious.txt "mine"
    run_moravel 1 <<<"key ESCAPE"
    expect_transcript "$T_OPEN" 'dialog 102 end 2'
    expect_absent pkg/files/logs/a.log
    expect_file pkg/files/logs/keep/b.log "b"
    expect_file pkg/files/top.txt "top"
    expect_file pkg/outside/precious.txt "mine"
}

# A program named xcopy in the package folder (first in the search order of a command started by
# name) is never run: the copy is the system's.
case_planted_xcopy() {
    command_file ":WIN32"
    release_package
    if [ "$wine_mode" = 1 ]; then
        # Any other program will do; run as xcopy it would fail the copy.
        [ -n "${MORAVEL_PLANT_EXE:-}" ] || skip "no program to plant"
        cp "$MORAVEL_PLANT_EXE" "$pkg/xcopy.exe"
    else
        printf '#!/bin/sh\ntouch "%s/planted-xcopy-ran"\n' "$work" >"$pkg/xcopy"
        chmod +x "$pkg/xcopy"
        export PATH="$pkg:$PATH"
    fi
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_upgraded
    expect_absent planted-xcopy-ran
}

# Windows: the copy program cannot be started (the prefix's xcopy.exe hidden for this run):
# its own message, no step of the run acts, and the target is exactly as before.
case_copy_not_started() {
    [ "$wine_mode" = 1 ] || skip "the Linux copy runs inside the program"
    : "${MT_WINEPREFIX:?MT_WINEPREFIX must name the Wine prefix}"
    local tool
    # Global: the exit trap that puts them back runs after this function has returned.
    HIDDEN_XCOPY=()
    for tool in "$MT_WINEPREFIX"/drive_c/windows/{system32,syswow64}/xcopy.exe; do
        if [ -f "$tool" ]; then HIDDEN_XCOPY+=("$tool"); fi
    done
    [ "${#HIDDEN_XCOPY[@]}" -gt 0 ] || fail "the prefix has no xcopy.exe to hide"
    # Put back whatever happens: the prefix is shared by every Wine test.
    trap 'for tool in "${HIDDEN_XCOPY[@]}"; do mv -f "$tool.hidden" "$tool"; done; cleanup' EXIT
    for tool in "${HIDDEN_XCOPY[@]}"; do mv "$tool" "$tool.hidden"; done
    command_file ":WIN32" ":DEL_START" 'old.dll' ":DEL_END"
    release_package
    put target/old.dll "old"
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" 'message "エラー：更新できませんでした"' 'dialog 102 end 1'
    # The files the saving had moved aside are back, read-only mark and times included.
    expect_same_tree "$work/before" "$target"
    expect_absent target.moravel-saved
}

# Linux: names found in files are taken whole, a backslash is part of a name, and target folders
# whose names hold a quote or a backslash receive the copy themselves.
case_copy_literal_names() {
    [ "$wine_mode" = 1 ] && skip "names with a backslash are a Linux matter"
    command_file ":WIN32" ":END_MESSAGE_OFF"
    put 'pkg/files/..\escape.txt' "escape"
    put 'pkg/files/a\b/c.txt' "c"
    local name
    for name in 'target' 'q"t' 'b\s' 'end\'; do
        mkdir -p "$work/$name"
        run_moravel 0 <<EOS
click 1001
folder $work/$name
click 1
EOS
        expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" 'dialog 102 end 1'
        expect_file "$name/..\\escape.txt" "escape"
        expect_file "$name/a\\b/c.txt" "c"
    done
    expect_absent escape.txt
    expect_absent target/a
    expect_absent q
    expect_absent b
    expect_absent end
}

# Linux: links in the target are replaced, never written through; links in files are copied
# as links, so one that points above files cannot make the copy go round without end.
case_copy_links() {
    [ "$wine_mode" = 1 ] && skip "links are a Linux matter here"
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    put pkg/files/bin/tool.dll "new tool"
    ln -s .. "$pkg/files/up"
    put outside/keep.txt "outside"
    put outside.exe "not ours"
    ln -s "$work/outside" "$target/bin"
    ln -s "$work/outside.exe" "$target/app.exe"
    run_moravel 0 <<EOS
click 1001
folder $target
click 1
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_file target/app.exe "new app"
    expect_file target/bin/tool.dll "new tool"
    [ -L "$target/bin" ] && fail "target/bin is still a link"
    [ "$(readlink "$target/up")" = ".." ] || fail "target/up is not the link '..'"
    expect_file outside.exe "not ours"
    expect_absent outside/tool.dll
}

# A listed file that cannot be deleted fails the run: one error message with its name takes the
# place of the end message. Missing names and folders are no failure.
case_deletion_failure() {
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DEL_START" 'old\locked.dll' 'old\gone.dll' 'missing.dll' 'old' ":DEL_END"
    put pkg/files/app.exe "new app"
    put target/old/locked.dll "locked"
    put target/old/gone.dll "gone"
    chmod a-w "$target/old/locked.dll"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_UNDELETED" "old$(sep)locked.dll: $(denied)" "$T_DETAILS")" 'dialog 102 end 1'
    expect_file target/old/locked.dll "locked"
    expect_absent target/old/gone.dll
    expect_file target/app.exe "new app"
    # Only missing names left: the run finishes.
    chmod u+w "$target/old/locked.dll"
    rm "$target/old/locked.dll"
    command_file ":WIN32" ":DEL_START" 'old\locked.dll' 'old\gone.dll' ":DEL_END"
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
}

# An existing toolbar layout that cannot be written fails the run; a missing one does not. Its
# message names the layout with the system's reason, and the journal the command line named.
case_toolbar_failure() {
    command_file ":WIN32" ":VELM_TOOLBAR"
    put pkg/files/app.exe "new app"
    put target/TOOLBARS/BarInfo.txt "Curve = 48, 15, Curve.bmp"
    chmod a-w "$target/TOOLBARS/BarInfo.txt"
    local log
    log=$(native "$work/run.log")
    printf 'click 1001\nfolder %s\nclick 1\n' "$(native "$target")" >"$work/script.txt"
    moravel_run 4 "$work/script.txt" "/log=$log"
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_TOOLBAR_FAILED" "TOOLBARS$(sep)BarInfo.txt: $(denied)" "詳細: $log")" 'dialog 102 end 1'
    expect_journal_line "$work/run.log" "outcome failed, exit code 4"
    expect_file target/TOOLBARS/BarInfo.txt "Curve = 48, 15, Curve.bmp"
    expect_file target/app.exe "new app"
    chmod u+w "$target/TOOLBARS/BarInfo.txt"
    rm -r "$target/TOOLBARS"
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_absent target/TOOLBARS
}

# A registry value that cannot be written shows its own message and fails the run.
case_registry_failure() {
    command_file ":WIN32" ":REG_ENTRY" "HKEY_NOWHERE" 'Software\MoravelTests\never' "Name" "value"
    put pkg/files/app.exe "new app"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_REGISTRY_FAILED" 'dialog 102 end 1'
    expect_file target/app.exe "new app"
}

# Without a terminal the dialog cannot be shown: refused, and nothing was changed (the
# empty-folder block acts only once the dialog starts).
case_no_terminal() {
    [ "$wine_mode" = 1 ] && skip "the Windows program always has its own windows"
    command_file ":WIN32" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END"
    put pkg/files/logs/a.log "a"
    local status=0
    (cd "$work" && TERM=moravel-no-such-terminal setsid "$pkg/$exe_name" </dev/null >"$work/out.txt" 2>"$work/err.txt") ||
        status=$?
    [ "$status" -eq 3 ] || fail "the program exited with status $status, expected 3"
    expect_file pkg/files/logs/a.log "a"
}

# Folder links in the target (symbolic links; Wine shows them as reparse points): one that leads
# out of the target is never written or deleted through, one that stays inside is followed.
case_folder_links() {
    command_file ":WIN32" ":VELM_TOOLBAR" ":DEL_START" 'conf\victim.dll' 'near\old.dll' ":DEL_END"
    put pkg/files/app.exe "new app"
    put pkg/NoUpdateFiles/near/fresh.ini "package fresh"
    put outside/victim.dll "victim"
    put outside/toolbars/BarInfo.txt "Curve = 48, 15, Curve.bmp"
    put target/real/old.dll "old"
    ln -s "$work/outside" "$target/conf"
    ln -s "$work/outside/toolbars" "$target/TOOLBARS"
    ln -s "$target/real" "$target/near"
    pick_target_and_start 4
    expect_no_error_box "$T_COPY_FAILED"
    expect_line "$(error_box "$T_TOOLBAR_FAILED" "TOOLBARS$(sep)BarInfo.txt: a link leads out of the target folder" "$T_DETAILS")"
    expect_line "$(error_box "$T_UNDELETED" "conf$(sep)victim.dll: a link" "$T_DETAILS")"
    expect_no_line "$T_FINISHED"
    expect_file outside/victim.dll "victim"
    expect_file outside/toolbars/BarInfo.txt "Curve = 48, 15, Curve.bmp"
    expect_file target/real/fresh.ini "package fresh"
    expect_absent target/real/old.dll
    expect_file target/app.exe "new app"
}
