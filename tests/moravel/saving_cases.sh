# Moravel's saving where the saved generation and the target lie on different file systems: the
# replaced files are then copied aside and back instead of renamed, and must still come back with
# their bytes, times and modes. (Uses the helpers of rollback_cases.sh.)

# A scratch folder on another file system than $work (tmpfs), removed when the case ends; skips
# when the host has none.
other_volume_folder() {
    [ -d /dev/shm ] && [ -w /dev/shm ] || skip "no /dev/shm to put the target on"
    [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$work")" ] || skip "/dev/shm is on the work folder's file system"
    OTHER_VOLUME=$(mktemp -d /dev/shm/moravel-saving.XXXXXX)
    # Global: the exit trap runs after this function has returned.
    trap 'chmod -R u+w "$OTHER_VOLUME"; rm -rf "$OTHER_VOLUME"; cleanup' EXIT
}

# Linux: the target folder is a link to a folder on tmpfs, its generation beside the link on the
# disk. A failed copy is put back exactly; an upgrade that succeeds is undone exactly.
case_saving_other_volume() {
    [ "$wine_mode" = 1 ] && skip "a Linux file-system matter (the Wine drive-root case covers Windows)"
    other_volume_folder
    rmdir "$target"
    ln -s "$OTHER_VOLUME" "$target"
    rollback_command_file
    rollback_package
    expect_failed_copy_put_back
    tree_state "$target" >"$work/before"
    pick_target_and_start 0
    expect_file target/app.exe "new app"
    [ -f "$work/target.moravel-saved/files/app.exe" ] || fail "the replaced app.exe was not saved beside the link"
    run_preview 0 --undo "--dir=$target"
    expect_transcript "undone: $target"
    expect_same_tree "$work/before" "$target"
    expect_no_generation
}

# tree_state without the files' execute bits: Wine marks the .exe files it creates (a copy
# across volumes) executable on the Unix side, a mode that Windows never sees.
windows_tree_state() {
    tree_state "$1" | awk '$2 == "f" && $4 ~ /^[0-7]+$/ {
        mode = ""
        for (i = 1; i <= length($4); i++) { d = substr($4, i, 1) + 0; mode = mode (d - d % 2) }
        $4 = mode
    } { print }'
}

# Windows: a drive root as the target (a drive letter of the test prefix mapped to a scratch
# folder, on tmpfs where there is one): it has no folder beside it, so its generation lives in the
# user's state folder, on another volume. A failed copy is put back exactly and leaves no
# generation; a successful upgrade is saved there and undone exactly.
case_saving_drive_root() {
    [ "$wine_mode" = 1 ] || skip "drive letters are a Windows matter"
    : "${MT_WINEPREFIX:?MT_WINEPREFIX must name the Wine prefix}"
    local letter
    DRIVE_LINK=
    for letter in m n o p q r s t u v w x y; do
        if [ ! -e "$MT_WINEPREFIX/dosdevices/$letter:" ] && [ ! -L "$MT_WINEPREFIX/dosdevices/$letter:" ]; then
            DRIVE_LINK=$MT_WINEPREFIX/dosdevices/$letter:
            break
        fi
    done
    [ -n "$DRIVE_LINK" ] || skip "no free drive letter in the prefix"
    local drive
    drive="$(printf '%s' "$letter" | tr a-z A-Z):\\"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        DRIVE_FOLDER=$(mktemp -d /dev/shm/moravel-drive.XXXXXX)
    else
        DRIVE_FOLDER=$work/drive
        mkdir -p "$DRIVE_FOLDER"
    fi
    # The prefix is shared by every Wine test: the letter and the folder go whatever happens.
    local state
    state=$(state_folder) || skip "no local application data folder in the prefix"
    ROOT_GENERATION=$state/root.moravel-saved
    local generation=$ROOT_GENERATION
    [ ! -e "$generation" ] || fail "a drive root's generation is there before the case"
    trap 'rm -f "$DRIVE_LINK"; chmod -R u+w "$DRIVE_FOLDER"; rm -rf "$DRIVE_FOLDER" "$ROOT_GENERATION"; cleanup' EXIT
    ln -s "$DRIVE_FOLDER" "$DRIVE_LINK"
    if [ "$(stat -c %d "$DRIVE_FOLDER")" != "$(stat -c %d "$state")" ]; then
        echo "(the drive and the state folder are on different file systems: saved by copying)"
    fi
    rmdir "$target"
    ln -s "$DRIVE_FOLDER" "$target"
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DEL_START" "obsolete.dll" ":DEL_END"
    rollback_package
    fail_the_copy
    windows_tree_state "$DRIVE_FOLDER" >"$work/before"
    run_moravel 4 <<EOS
click 1001
folder $drive
click 1
EOS
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(failed_copy_message)" "$T_ROLLED_BACK" 'dialog 102 end 1'
    if ! diff -u "$work/before" <(windows_tree_state "$DRIVE_FOLDER"); then fail "the drive is not as it was"; fi
    [ ! -e "$generation" ] || fail "a generation stayed after the failed copy was put back"

    unfail_the_copy
    windows_tree_state "$DRIVE_FOLDER" >"$work/before"
    run_moravel 0 <<EOS
click 1001
folder $drive
click 1
EOS
    expect_file target/app.exe "new app"
    expect_absent target/obsolete.dll
    [ -f "$generation/files/app.exe" ] || fail "the replaced app.exe is not in the state folder's generation"
    [ "$(cat "$generation/files/obsolete.dll" 2>/dev/null)" = obsolete ] || fail "the deleted obsolete.dll was not kept"
    run_preview 0 /undo "/dir=$drive"
    expect_transcript "undone: $drive"
    if ! diff -u "$work/before" <(windows_tree_state "$DRIVE_FOLDER"); then fail "the drive is not as it was"; fi
    [ ! -e "$generation" ] || fail "the generation stayed after the undo"
}
