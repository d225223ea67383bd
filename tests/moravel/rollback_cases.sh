# Moravel's saved generation end to end: a failed copy puts the target back, a killed run is put
# back by the next start, and an undo goes back one release. Each compares the whole target tree
# (names, sizes, modes, write times, bytes) and the registry values with what they were before.

# A release over an installed one with every kind of change: files replaced (one read-only), new
# files and folders, a protected file, the toolbar layout merged, a registry value written over an
# earlier one, a listed file deleted, the folder remembered.
rollback_package() {
    release_package
    put pkg/NoUpdateFiles/user/new.ini "package ini"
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

# The main copy fails for one file (a file stands where a folder belongs): everything the copy and
# the protected files did is put back, none of the later steps runs, the folder is not remembered.
case_copy_failure() {
    seed_registry_value
    rollback_command_file
    rollback_package
    put pkg/files/blocked/x.txt "new x"
    put target/blocked "a file"
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_COPY_FAILED" "$T_ROLLED_BACK" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_registry_as_before
    expect_registry_value "$reg_key" DIR ""
    expect_no_generation
}

# A protected file that cannot be installed (a file stands where its folder belongs; another is
# passed over because its folder is a link out of the target) is a failed copy too.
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
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_COPY_FAILED" "$T_ROLLED_BACK" 'dialog 102 end 1'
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
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_COPY_FAILED" "$T_ROLLED_BACK" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
}

# A run killed while it moves files away, after the copy, and after the last step: the next start
# of Moravel, from another package and before it shows anything, puts the target back.
case_killed_runs() {
    seed_registry_value
    local point
    for point in save:1 save:2 copy steps; do
        echo "=== killed at $point"
        rm -rf "$target" "$work/target.moravel-saved"
        mkdir -p "$target"
        rollback_command_file
        rollback_package
        tree_state "$target" >"$work/before"
        MORAVEL_TEST_KILL_AT=$point pick_target_and_start 137
        [ -f "$work/target.moravel-saved/state.txt" ] || fail "$point: no saved state left by the killed run"
        command_file ":X64"  # another package; the dialog is cancelled at once
        rm -rf "$XDG_STATE_HOME/moravel/logs"
        run_moravel 1 <<<""
        expect_same_tree "$work/before" "$target"
        # The start that put it back says so in a journal (Linux: the case's own state folder).
        if [ "$wine_mode" != 1 ]; then
            grep -Fxq "recovered $(native "$target"): a run killed before it ended was put back as before it" \
                "$XDG_STATE_HOME"/moravel/logs/*.log || fail "$point: no journal says the run was put back"
        fi
        expect_registry_as_before
        expect_no_generation
    done
}

# Undo after a successful upgrade gives back the previous tree and registry values, also after a
# later upgrade failed and was put back; the remembered folder stays; a second undo finds nothing.
case_undo() {
    seed_registry_value
    rollback_command_file
    rollback_package
    tree_state "$target" >"$work/before"
    pick_target_and_start 0
    expect_file target/app.exe "new app"
    expect_absent target/obsolete.dll
    expect_registry_value "$reg_key" Fresh "fresh"
    local dir
    dir=$(native "$target")
    # A later upgrade that fails is put back and leaves this one's undo as it was.
    put pkg/files/blocked/x.txt "new x"
    put target/blocked "a file"
    run_moravel 4 <<<"click 1"  # the remembered folder
    expect_line "$T_ROLLED_BACK"
    rm -r "$pkg/files/blocked" "$target/blocked"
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
    expect_same_tree "$work/upgraded" "$target"
    if [ "$wine_mode" = 1 ]; then run_preview 0 /undo "/dir=$dir"; else run_preview 0 --undo "--dir=$dir"; fi
    expect_transcript "undone: $dir"
    expect_same_tree "$work/before" "$target"
    expect_registry_as_before
    expect_registry_value "$reg_key" DIR "$dir$(sep)"
    expect_no_generation
    run_preview 2 /undo "/dir=$dir"
    expect_line "nothing to undo in $dir"
}

# A folder stands where the package has a file: it is never moved aside to make room (it may hold
# the user's files); the copy of that file fails and the target stays as it was.
case_copy_failure_folder_for_file() {
    rollback_command_file
    rollback_package
    put pkg/files/conf.ini "new conf"
    put target/conf.ini/mine.txt "the user's"
    tree_state "$target" >"$work/before"
    pick_target_and_start 4
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$T_COPY_FAILED" "$T_ROLLED_BACK" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_no_generation
}
