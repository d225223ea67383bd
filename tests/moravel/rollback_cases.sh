# Moravel's saved generation end to end: a failed copy puts the target back, a killed run is put
# back by the next start, and an undo goes back one release. Each compares the whole target tree
# (names, sizes, modes, write times, bytes) and the registry values with what they were before.

# A release over an installed one with every kind of change: files replaced (one read-only), new
# files and folders, a protected file, the toolbar layout merged, a registry value written over an
# earlier one, a listed file deleted, the folder remembered.
rollback_package() {
    release_package
    put pkg/NoUpdateFiles/user/new.ini "package ini"
    # A file that holds the package's bytes already: the copy rewrites it, so it is saved too.
    put pkg/files/same.txt "same bytes"
    put target/same.txt "same bytes"
    put target/obsolete.dll "obsolete"
    put target/bin/old.txt "old bin"
    touch -d '2001-02-03 04:05:06' "$target/app.exe" "$target/obsolete.dll" "$target/bin" "$target"
}
# The registry key of this case (a Wine prefix is shared by the cases).
reg_key="Software\\MoravelTests\\rollback-$$-$RANDOM"
rollback_command_file() {
    command_file ":WIN32" ":END_MESSAGE_OFF" ":VELM_TOOLBAR" ":DIR" "$reg_key" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Path" "[TARGETDIR]bin" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Fresh" "fresh" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key\\Made\\Deeper" "Made" "made" \
        ":DEL_START" "obsolete.dll" ":DEL_END"
}
# An earlier release's registry value, written by an upgrade into another folder.
seed_registry_value() {
    local first=$work/first
    mkdir -p "$first"
    put pkg/files/first.txt "first"
    command_file ":WIN32" ":END_MESSAGE_OFF" ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Path" "old path"
    run_moravel 0 <<EOS
click 1001
folder $(native "$first")
click 1
EOS
    expect_registry_value "$reg_key" Path "old path"
    rm -rf "$pkg/files"
}
expect_registry_as_before() {
    expect_registry_value "$reg_key" Path "old path"
    expect_registry_value "$reg_key" Fresh ""
}
expect_no_generation() { expect_absent "target.moravel-saved"; }
# A file stands where the package brings a folder: the plan blocks the run before any change.
block_the_copy() { put pkg/files/blocked/x.txt "new x"; put target/blocked "a file"; }
# The message of the blocked copy: the folder the plan found taken by a file.
blocked_copy_failed() { error_box "$T_COPY_FAILED" "blocked: a file where the package has a folder" "$T_DETAILS"; }

# fail_the_copy: the next runs' main copy fails on big.dat in a way no plan foresees, as on a
# full disk: on Linux a file-size limit cuts the file short (RUN_PREFIX), under Wine the stand-in
# xcopy takes it away again (XCOPY_FAIL). unfail_the_copy ends that.
fail_the_copy() {
    head -c 300000 /dev/zero >"$pkg/files/big.dat"
    if [ "$wine_mode" = 1 ]; then
        export XCOPY_FAIL=big.dat
    else
        printf '#!/bin/bash\ntrap "" XFSZ\nulimit -f 64\nexec "$@"\n' >"$work/limited.sh"
        chmod +x "$work/limited.sh"
        export RUN_PREFIX=$work/limited.sh
    fi
}
unfail_the_copy() { rm -f "$pkg/files/big.dat"; unset XCOPY_FAIL RUN_PREFIX; }
# The message of the failed copy: the file as the copy (Linux) or the check after it found it.
failed_copy_message() {
    local why='File too large'
    [ "$wine_mode" = 1 ] && why='missing after the copy'
    error_box "$T_COPY_FAILED" "big.dat: $why" "$T_DETAILS"
}
# With the copy failing, the upgrade of the picked target fails and is put back exactly, with no
# saved generation left.
expect_failed_copy_put_back() {
    fail_the_copy
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(failed_copy_message)" "$T_ROLLED_BACK" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
    unfail_the_copy
}

# The main copy fails for one file (the disk is full): everything the copy and the protected
# files did is put back, none of the later steps runs, the folder is not remembered. A copy the
# plan knows will fail (a file stands where a folder belongs) changes nothing at all.
case_copy_failure() {
    seed_registry_value
    rollback_command_file
    rollback_package
    expect_failed_copy_put_back
    expect_registry_as_before
    expect_registry_value "$reg_key" DIR ""
    block_the_copy
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(blocked_copy_failed)" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
    expect_registry_as_before
}

# A protected file that cannot be installed (a file stands where its folder belongs; another is
# passed over because its folder is a link out of the target) fails the copy before any change.
case_protected_copy_failure() {
    command_file ":WIN32"
    rollback_package
    put pkg/NoUpdateFiles/blocked/y.ini "y"
    put target/blocked "a file"
    if [ "$wine_mode" != 1 ]; then
        put pkg/NoUpdateFiles/conf/user.ini "package user"
        mkdir -p "$work/outside"
        ln -s "$work/outside" "$target/conf"
    fi
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_COPY_FAILED" "blocked$(sep)y.ini: a file where the package has a folder (blocked)" "$T_DETAILS")" \
        'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_absent outside/user.ini
    expect_no_generation
}

# A disk that fills up during the copy (a file-size limit, writes then fail): put back as well.
case_copy_failure_full_disk() {
    [ "$wine_mode" = 1 ] && skip "the size limit is a Linux matter"
    rollback_command_file
    rollback_package
    head -c 300000 /dev/zero >"$pkg/files/big.dat"
    printf '#!/bin/bash\ntrap "" XFSZ\nulimit -f 64\nexec "$@"\n' >"$work/limited.sh"
    chmod +x "$work/limited.sh"
    tree_state "$target" >"$work/before"
    RUN_PREFIX=$work/limited.sh pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(error_box "$T_COPY_FAILED" "big.dat: File too large" "$T_DETAILS")" \
        "$T_ROLLED_BACK" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
}

# Skips a case that needs the kill library where there is none.
need_kill_library() {
    [ "$wine_mode" = 1 ] && skip "the kill library preloads into Linux programs"
    [ -n "${MORAVEL_KILL_LIBRARY:-}" ] || skip "no kill library built"
}
# kill_prefix POINT: writes $work/killed.sh, which runs a program with the kill library preloaded
# (KILL_AT=POINT; see tests/lib/kill_after.c) and, when LOG is set, every call logged there; when
# HOLD_AT and HOLD_FOLDER are set, held there as well.
# The library goes in front of the sanitizer's runtime, which must then not insist on being first.
kill_prefix() {
    printf '#!/bin/bash\nexport LD_PRELOAD=%q KILL_AT=%q KILL_LOG=%q HOLD_AT=%q HOLD_FOLDER=%q ASAN_OPTIONS=%q\nexec "$@"\n' \
        "$MORAVEL_KILL_LIBRARY" "$1" "${LOG:-}" "${HOLD_AT:-}" "${HOLD_FOLDER:-}" \
        "${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" >"$work/killed.sh"
    chmod +x "$work/killed.sh"
}
# killed_start POINT STATUS [script]: the usual run (target picked, Start), or the dialog script on
# stdin when a third word is given, killed at POINT; STATUS 137 when the kill must come.
killed_start() {
    kill_prefix "$1"
    local prefix="$work/killed.sh ${RUN_PREFIX:-}"
    if [ $# -ge 3 ]; then RUN_PREFIX=$prefix run_moravel "$2"; else RUN_PREFIX=$prefix pick_target_and_start "$2"; fi
}
# A fresh target with the release over it, its state in $work/before.
fresh_rollback_target() {
    rm -rf "$target" "$work/target.moravel-saved"
    mkdir -p "$target"
    rollback_command_file
    rollback_package
    tree_state "$target" >"$work/before"
}
# The next start of Moravel, from another package and cancelled at once, puts the target back
# before it shows anything and says so in its journal; the registry is as before the run, the
# remembered folder included.
expect_put_back_at_next_start() {
    [ -f "$work/target.moravel-saved/state.txt" ] || fail "$1: no saved state left by the killed run"
    command_file ":X64"
    local logs
    logs=$(state_folder)/logs
    rm -rf "$logs"
    run_moravel 1 <<<""
    expect_transcript "$T_OPEN" 'dialog 102 end 2'  # the script ran out: nothing else was shown
    expect_same_tree "$work/before" "$target"
    grep -Fxq "recovered $(native "$target"): a run killed before it ended was put back as before it" \
        "$logs"/*.log || fail "$1: no journal says the run was put back"
    expect_registry_as_before
    expect_registry_value "$reg_key" DIR ""  # the run's folder is not remembered
    expect_no_registry_key "$reg_key\\Made"
    expect_no_generation
}

# A run killed from outside at each moment that leaves a mix of releases: while the replaced files
# are moved away (after the first and the second), in the middle of the copy (two of its four
# files arrived), after the copy before the later steps (the first file kept before a step changes
# it set aside, before its copy is back in place), and after the last step before the run is marked done (its finished state written, not yet
# in place). The next start puts the target and the registry back.
case_killed_runs() {
    need_kill_library
    seed_registry_value
    local point
    for point in "after:rename:1:.moravel-saved/files/" "after:rename:2:.moravel-saved/files/" \
        "after:create:2:$target/" "after:rename:1:.moravel-saved/files/obsolete.dll" "before:rename:2:/state.txt"; do
        echo "=== killed at $point"
        fresh_rollback_target
        killed_start "$point" 137
        expect_put_back_at_next_start "$point"
    done
}

# Under Wine: the stand-in copy program ends Moravel once the copy is done (XCOPY_END_CALLER), as
# a kill or a power loss would while it waits for the copy; the next start puts the target back.
case_killed_after_copy_windows() {
    [ "$wine_mode" = 1 ] || skip "the stand-in copy program runs only under Wine"
    seed_registry_value
    fresh_rollback_target
    XCOPY_END_CALLER=1 pick_target_and_start 137
    expect_put_back_at_next_start "after the copy"
}

# A rollback of a failed copy killed after it put back its first file, and a start killed after
# its recovery put back its first file: the start after each finishes putting the target back.
case_killed_while_putting_back() {
    need_kill_library
    seed_registry_value
    echo "=== rollback killed"
    fresh_rollback_target
    fail_the_copy
    tree_state "$target" >"$work/before"
    killed_start "after:rename:1:-> $target/" 137
    unfail_the_copy
    expect_put_back_at_next_start "rollback"

    echo "=== recovery killed"
    fresh_rollback_target
    killed_start "after:rename:2:.moravel-saved/files/" 137
    command_file ":X64"
    killed_start "after:rename:1:-> $target/" 137 script <<<""
    [ -e "$target/app.exe" ] && [ -e "$target/same.txt" ] && fail "the killed recovery put back more than one file"
    rollback_command_file
    expect_put_back_at_next_start "recovery"
}

# The state of a run and the note of a pending run are on the disk before anything they describe
# happens: each written beside, synced, renamed into place, and its folder synced after the rename.
case_state_written_durably() {
    need_kill_library
    rollback_command_file
    rollback_package
    LOG=$work/calls.log killed_start "" 0
    local saved state
    saved=$(realpath "$work/target.moravel-saved")
    state=$(realpath "$XDG_STATE_HOME/moravel")
    expect_durable_write "$saved/state.txt"
    expect_durable_write "$state/pending-run"
}
# expect_durable_write FILE: the calls log has "fsync FILE.new", then its rename over FILE, then
# "fsync" of FILE's folder.
expect_durable_write() {
    FILE=$1 FOLDER=$(dirname "$1") awk '
        BEGIN { file = ENVIRON["FILE"]; folder = ENVIRON["FOLDER"] }
        step == 0 && $0 == "fsync " file ".new" { step = 1; next }
        step == 1 && $0 == "rename " file ".new -> " file { step = 2; next }
        step == 2 && $0 == "fsync " folder { step = 3 }
        END { exit step != 3 }' "$work/calls.log" || fail "$1 is not written durably"
}

# Undo after a successful upgrade gives back the previous tree and registry values, also after a
# later upgrade failed and was put back; the keys the upgrade made go, the remembered folder stays;
# a second undo finds nothing.
case_undo() {
    seed_registry_value
    rollback_command_file
    rollback_package
    tree_state "$target" >"$work/before"
    pick_target_and_start 0
    expect_file target/app.exe "new app"
    expect_absent target/obsolete.dll
    expect_registry_value "$reg_key" Fresh "fresh"
    expect_registry_value "$reg_key\\Made\\Deeper" Made "made"
    local dir
    dir=$(native "$target")
    # A later upgrade that fails is put back and leaves this one's undo as it was.
    fail_the_copy
    run_moravel 4 <<<"click 1"  # the remembered folder
    expect_line "$T_ROLLED_BACK"
    unfail_the_copy
    # The preview says what the undo will do and changes nothing.
    tree_state "$target" >"$work/upgraded"
    run_preview 0 /preview /undo "/dir=$dir"
    local s
    s=$(sep)
    expect_line "undo remove bin${s}tool.dll"
    expect_line "undo remove data${s}deep"
    expect_line "undo restore app.exe"
    expect_line "undo restore TOOLBARS${s}BarInfo.txt"
    expect_line "undo restore obsolete.dll"
    expect_line "undo registry delete HKEY_CURRENT_USER\\$reg_key\\Fresh"
    expect_line "undo registry HKEY_CURRENT_USER\\$reg_key\\Path = old path"
    expect_line "undo registry remove HKEY_CURRENT_USER\\$reg_key\\Made\\Deeper (when empty)"
    expect_line "undo registry remove HKEY_CURRENT_USER\\$reg_key\\Made (when empty)"
    expect_same_tree "$work/upgraded" "$target"
    if [ "$wine_mode" = 1 ]; then run_preview 0 /undo "/dir=$dir"; else run_preview 0 --undo "--dir=$dir"; fi
    expect_transcript "undone: $dir"
    expect_same_tree "$work/before" "$target"
    expect_registry_as_before
    expect_registry_value "$reg_key" DIR "$dir$(sep)"
    # The keys the upgrade made are gone; the one it wrote into (and remembers the folder in) stays.
    expect_no_registry_key "$reg_key\\Made"
    expect_registry_key "$reg_key"
    expect_no_generation
    run_preview 2 /undo "/dir=$dir"
    expect_line "nothing to undo in $dir"
}

# A folder stands where the package has a file: it is never moved aside to make room (it may hold
# the user's files); the plan blocks that file and the run fails before any change.
case_copy_failure_folder_for_file() {
    rollback_command_file
    rollback_package
    put pkg/files/conf.ini "new conf"
    put target/conf.ini/mine.txt "the user's"
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_COPY_FAILED" "conf.ini: a folder where the package has a file" "$T_DETAILS")" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
}

# last_journal_lines N: the last N lines of the only journal in the default place.
last_journal_lines() {
    local journals
    journals=$(find "$(state_folder)/logs" -name '*.log' 2>/dev/null)
    [ "$(printf '%s\n' "$journals" | grep -c .)" -eq 1 ] || { echo "(not one journal: $journals)"; return; }
    tail -n "$1" "$journals"
}
# A killed run's journal ends with what the run had done when it was killed: killed in the middle
# of its copy it says the copy began and nothing after; killed after its deletion (just before the
# remembered folder is stored) it ends with that deletion's line and the phase that began.
case_killed_run_journal() {
    need_kill_library
    seed_registry_value
    local point expected
    while IFS='|' read -r point expected; do
        echo "=== killed at $point"
        fresh_rollback_target
        rm -rf "$(state_folder)/logs"
        killed_start "$point" 137
        diff -u <(printf '%b\n' "$expected") <(last_journal_lines "$(printf '%b\n' "$expected" | wc -l)") ||
            fail "$point: the journal does not end where the run stopped"
        expect_put_back_at_next_start "$point"
    done <<EOT
after:create:2:$target/|begin copy
before:rename:2:HKEY_CURRENT_USER.reg|delete obsolete.dll: done\nbegin remember
EOT
}

# A second run of the same package over its own result changes nothing: every file is "copy
# same", nothing is copied or saved, and the undo point stays the first run's: /undo still gives
# back the release before it.
case_second_run_changes_nothing() {
    seed_registry_value
    rollback_command_file
    rollback_package
    tree_state "$target" >"$work/before"
    pick_target_and_start 0
    tree_state "$target" >"$work/upgraded"
    cp "$work/target.moravel-saved/state.txt" "$work/first-state.txt"
    local dir
    dir=$(native "$target")
    run_preview 0 /preview "/dir=$dir"
    expect_line "copy same app.exe"
    expect_line "copy same bin$(sep)tool.dll"
    if grep -Eq '^copy (new|replace|folder) ' "$work/out.txt"; then fail "the second run plans a copy"; fi
    run_moravel 0 <<<"click 1"  # the remembered folder
    expect_same_tree "$work/upgraded" "$target"
    cmp -s "$work/first-state.txt" "$work/target.moravel-saved/state.txt" || fail "the second run replaced the undo point"
    run_preview 0 /undo "/dir=$dir"
    expect_transcript "undone: $dir"
    expect_same_tree "$work/before" "$target"
    expect_registry_as_before
}

# A file the package brings and the deletion list deletes is not saved: after the run and after
# its undo it is absent.
case_brought_and_deleted() {
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DEL_START" "brought.dll" "obsolete.dll" ":DEL_END"
    rollback_package
    put pkg/files/brought.dll "brought"
    tree_state "$target" >"$work/before"
    pick_target_and_start 0
    expect_absent target/brought.dll
    expect_absent target/obsolete.dll
    [ ! -e "$work/target.moravel-saved/files/brought.dll" ] || fail "the brought file was saved"
    run_preview 0 /undo "/dir=$(native "$target")"
    expect_same_tree "$work/before" "$target"
    expect_absent target/brought.dll
}
