# Moravel's unattended runs and the journal every run writes; run_case.sh runs one by name.

# The journals in the default place (Linux; under Wine the cases name the file).
default_journals() { find "$work/state" -name '*.log' 2>/dev/null | sort; }

# One package, upgraded by the dialog in one target and silently in a copy of it: the same tree,
# registry values naming each run's own folder, and a journal of each run.
case_silent_like_dialog() {
    local key="Software\\MoravelTests\\silent-$$-$RANDOM"
    command_file ":WIN32" ":VELM_TOOLBAR" ":DIR" "$key" ":REG_ENTRY" "HKEY_CURRENT_USER" "$key" "Path" "[TARGETDIR]bin" \
        ":DEL_START" 'old.dll' ":DEL_END"
    release_package
    put target/old.dll "old"
    cp -a "$target" "$work/target2"
    pick_target_and_start 0
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_FINISHED" 'dialog 102 end 1'
    expect_registry_value "$key" Path "$(native "$target")$(sep)bin"

    run_silent 0 /silent "/dir=$(native "$work/target2")" "/log=$(native "$work/silent.log")"
    expect_transcript "終了しました"
    diff -u <(tree_state "$work/target" content) <(tree_state "$work/target2" content) || fail "the silent run left another tree than the dialog"
    expect_registry_value "$key" Path "$(native "$work/target2")$(sep)bin"
    expect_registry_value "$key" DIR "$(native "$work/target2")$(sep)"
    expect_journal_line "$work/silent.log" "target $(native "$work/target2")"
    expect_journal_line "$work/silent.log" "copy replace app.exe: done"
    expect_journal_line "$work/silent.log" "delete old.dll: done"
    expect_journal_line "$work/silent.log" "message 終了しました"
    expect_journal_line "$work/silent.log" "outcome done, exit code 0"
    # Each phase that has something to do begins with its line, in the run's order.
    diff -u <(printf '%s\n' "begin copy" "begin toolbar" "begin registry" "begin delete" "begin remember") \
        <(grep '^begin ' "$work/silent.log") || fail "the journal's phases are not the run's"
    grep -q '^start [0-9-]*T[0-9:]*Z$' "$work/silent.log" || fail "the journal has no start time"
    grep -q '^end [0-9-]*T[0-9:]*Z$' "$work/silent.log" || fail "the journal has no end time"
    if [ "$wine_mode" = 0 ]; then
        # The dialog's run went to the default place, by its start time.
        local journals
        journals=$(default_journals)
        [ "$(printf '%s\n' "$journals" | grep -c .)" -eq 1 ] || fail "expected one journal in the default place: $journals"
        expect_journal_line "$journals" "target $target"
        expect_journal_line "$journals" "outcome done, exit code 0"
        # A run without a window: its remembered folder is the target now.
        run_silent 0 --silent
        expect_transcript "終了しました"
        [ "$(default_journals | grep -c .)" -eq 2 ] || fail "a second run in the default place did not get its own journal"
    fi
}

# The exit codes of silent runs, each with what it prints and what its journal says.
case_silent_exit_codes() {
    local case_name status check_file printed outcome
    while IFS='|' read -r case_name status check_file printed outcome; do
        echo "=== $case_name"
        rm -rf "$target" "$pkg/files" "$pkg/NoUpdateFiles"
        mkdir -p "$target"
        put pkg/files/app.exe "new app"
        put target/app.exe "old app"
        command_file ":WIN32" ${check_file:+":CHECK_FILE" "$check_file"}
        # "/wait=0": another run's lock is not waited for; none is there.
        local args=(/silent "/dir=$(native "$target")" "/log=$(native "$work/$case_name.log")" /wait=0)
        case $case_name in
            no_target) args=(/silent "/log=$(native "$work/$case_name.log")") ;;
            no_command_file) rm "$pkg/command.mrv" ;;
            copy_failure) put pkg/files/blocked/x.txt "x"; put target/blocked "a file" ;;
        esac
        run_silent "$status" "${args[@]}"
        local lines
        mapfile -t lines < <(printf '%b\n' "$(spelled "$printed")")  # "\n" between lines printed; '@' a switch
        # {target}, {sep} and {log}: the target folder, the separator and the journal, as the program names them.
        local shown_target shown_sep shown_log
        shown_target=$(native "$target") shown_sep=$(sep) shown_log=$(native "$work/$case_name.log")
        lines=("${lines[@]//\{target\}/"$shown_target"}")
        lines=("${lines[@]//\{sep\}/"$shown_sep"}")
        lines=("${lines[@]//\{log\}/"$shown_log"}")
        expect_transcript "${lines[@]}"
        if [ -n "$outcome" ]; then expect_journal_line "$work/$case_name.log" "outcome $outcome, exit code $status"; fi
        # A refused run changed nothing; a failed copy was put back.
        if [ "$status" -ne 0 ]; then expect_file target/app.exe "old app"; fi
    done <<'EOT'
done|0||終了しました|done
no_target|2||no target folder: give @dir=FOLDER|no target
check_file_missing|3|bin\app.exe|error: エラー： 指定フォルダに旧バージョンが有りません\nerror: {target}{sep}bin\\app.exe|refused
no_command_file|3||エラー： コマンドファイルが有りません|refused
copy_failure|4||error: エラー： ファイルのコピーに失敗しました\nerror: blocked: a file where the package has a folder\nerror: 詳細: {log}|failed
EOT
    # The journal has the refusal as an error, with the file looked for.
    expect_journal_line "$work/check_file_missing.log" "message error エラー： 指定フォルダに旧バージョンが有りません"
    # The journal names what the plan found blocked, and that nothing else was done.
    expect_journal_line "$work/copy_failure.log" "begin copy"
    expect_journal_line "$work/copy_failure.log" "blocked blocked: a file where the package has a folder: failed"
    expect_journal_line "$work/copy_failure.log" "copy replace app.exe: skipped: the copy failed"
}

# A journal that cannot be written stops nothing; the console says so.
case_journal_unwritable() {
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    put target/app.exe "old app"
    put not-a-folder "file"
    local journal
    journal=$(native "$work/not-a-folder/run.log")
    run_silent 0 /silent "/dir=$(native "$target")" "/log=$journal"
    expect_transcript "the journal cannot be written: $journal" "終了しました"
    expect_file target/app.exe "new app"
}

# The journal gives each action's result: a file that stayed and a layout that could not be
# written with the system's reason, a registry value that was written.
case_journal_results() {
    local key="Software\\MoravelTests\\journal-$$-$RANDOM"
    command_file ":WIN32" ":VELM_TOOLBAR" ":REG_ENTRY" "HKEY_CURRENT_USER" "$key" "Path" "[TARGETDIR]bin" \
        ":DEL_START" 'old\locked.dll' 'old\gone.dll' 'missing.dll' ":DEL_END"
    put pkg/files/app.exe "new app"
    put target/old/locked.dll "locked"
    put target/old/gone.dll "gone"
    chmod a-w "$target/old/locked.dll"
    put target/TOOLBARS/BarInfo.txt "Curve = 48, 15, Curve.bmp"
    chmod a-w "$target/TOOLBARS/BarInfo.txt"
    local log=$work/run.log
    run_silent 4 /silent "/dir=$(native "$target")" "/log=$(native "$log")"
    expect_journal_line "$log" "copy new app.exe: done"
    # The system's words for a read-only file: the C library's on Linux, FormatMessage's under Wine
    # (in the prefix's language).
    local denied='Permission denied'
    if [ "$wine_mode" = 1 ]; then denied='(Access (is )?denied\.|アクセスが拒否されました。)'; fi
    grep -Eq "^delete old.locked\.dll: failed: $denied\$" "$log" ||
        fail "the journal does not give the system's reason for the file that stayed"
    expect_journal_line "$log" "delete old$(sep)gone.dll: done"
    expect_journal_line "$log" "delete missing missing.dll: skipped: nothing to delete"
    expect_journal_line "$log" "registry HKEY_CURRENT_USER\\$key Path = $(native "$target")$(sep)bin (new): done"
    grep -Eq "^toolbar add .*: failed: TOOLBARS.BarInfo\.txt: $denied\$" "$log" ||
        fail "the journal does not fail the toolbar lines with the layout and the system's reason"
    expect_journal_line "$log" "message error エラー： ツールバー設定ファイルを更新できませんでした"
    expect_journal_line "$log" "outcome failed, exit code 4"
}

# A state folder that cannot take the note of a run in progress (a file stands where it belongs)
# refuses the run before any change, with the reason: exit 3, on the console and in the journal.
case_state_folder_refused() {
    [ "$wine_mode" = 1 ] && skip "the Linux state folder is the one a case can spoil"
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    put target/app.exe "old app"
    mkdir -p "$XDG_STATE_HOME"
    printf 'a file' >"$XDG_STATE_HOME/moravel"
    tree_state "$target" >"$work/before"
    run_silent 3 /silent "/dir=$target" "/log=$work/run.log"
    expect_transcript "error: エラー： 状態を記録するフォルダを使用できません" "error: $XDG_STATE_HOME/moravel: not a folder"
    expect_journal_line "$work/run.log" "outcome refused, exit code 3"
    expect_same_tree "$work/before" "$target"
    expect_absent target.moravel-saved
    # The dialog says the same and ends with the same code.
    pick_target_and_start 3
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "エラー： 状態を記録するフォルダを使用できません" "$XDG_STATE_HOME/moravel: not a folder")" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
}

# A run reads the command file twice: when the package is opened (the deletion list with it, for
# the checks before the run), and once more just before the registry and deletion phases.
case_command_file_read_twice() {
    [ "$wine_mode" = 1 ] && skip "the system-call trace is a Linux matter"
    command -v strace >/dev/null || skip "no strace"
    put pkg/files/app.exe "new app"
    put target/app.exe "old app"
    put target/old.txt "old"
    command_file ":WIN32" ":DEL_START" "old.txt" ":DEL_END" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "Software\\MoravelTest\\ReadTwice" "Path" "[TARGETDIR]"
    # The leak check cannot run under a tracer.
    printf '#!/bin/bash\nexport ASAN_OPTIONS=%q\nexec strace -f -o %q -e trace=open,openat "$@"\n' \
        "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$work/trace.log" >"$work/traced.sh"
    chmod +x "$work/traced.sh"
    RUN_PREFIX=$work/traced.sh run_silent 0 --silent "--dir=$target" --wait=0
    grep -q 'open' "$work/trace.log" || skip "strace saw no call (no tracing here)"
    expect_absent target/old.txt
    local opened
    opened=$(grep -c 'command\.mrv"' "$work/trace.log")
    [ "$opened" -eq 2 ] || fail "the run opened command.mrv $opened times, not twice"
}

# The run's look at whether the state folder takes a file writes under a name nobody can plant: a
# link left in the folder under a fixed name leads nowhere the run writes.
case_state_folder_probe_planted() {
    [ "$wine_mode" = 1 ] && skip "the planted link is a Linux matter"
    put pkg/files/app.exe "new app"
    put target/app.exe "old app"
    put victim.txt "not the run's"
    command_file ":WIN32"
    mkdir -p "$XDG_STATE_HOME/moravel"
    ln -s "$work/victim.txt" "$XDG_STATE_HOME/moravel/write-test"
    ln "$work/victim.txt" "$XDG_STATE_HOME/moravel/write-test.new"
    run_silent 0 --silent "--dir=$target" --wait=0
    expect_file target/app.exe "new app"
    expect_file victim.txt "not the run's"
}
