# Moravel's saved state read back as input, and undo exact or refused. (Uses the helpers of
# rollback_cases.sh.)

generation=$work/target.moravel-saved
state_file=$generation/state.txt

# undo_switches: "/undo /dir=TARGET" as the host spells it.
undo_switches() { printf '%s\n' "$(sw undo)" "$(sw dir)=$(native "$target")"; }
run_undo() { # STATUS
    local switches
    mapfile -t switches < <(undo_switches)
    run_preview "$1" "${switches[@]}"
}
run_undo_preview() { # STATUS
    local switches
    mapfile -t switches < <(undo_switches)
    run_preview "$1" "$(sw preview)" "${switches[@]}"
}

# The registry values of the case with types other than a string (Linux: written into the store
# the program reads; Windows: through reg add).
seed_typed_values() {
    if [ "$wine_mode" = 1 ]; then
        (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$MT_WINEPREFIX" &&
            "$MT_WINE_LOADER" reg add "HKCU\\$reg_key" /v Count /t REG_DWORD /d 42 /f &&
            "$MT_WINE_LOADER" reg add "HKCU\\$reg_key" /v Blob /t REG_BINARY /d 00ff0a0d /f &&
            "$MT_WINE_LOADER" reg add "HKCU\\$reg_key" /v Home /t REG_EXPAND_SZ /d '%HOMEDRIVE%\x' /f) \
            </dev/null >/dev/null 2>&1 || fail "the typed values could not be written"
    else
        mkdir -p "$MORAVEL_REGISTRY_DIR"
        printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' "[HKEY_CURRENT_USER\\$reg_key]" \
            '"Count"=dword:0000002a' '"Blob"=hex:00,ff,0a,0d' \
            '"Home"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00' \
            '"Line"=hex(1):6f,6c,64,0a,76,61,6c,75,65,00' '' >"$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg"
    fi
}
typed_values_command_file() {
    command_file ":WIN32" ":END_MESSAGE_OFF" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Count" "7" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Blob" "text" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Home" "[TARGETDIR]" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$reg_key" "Line" "one line" \
        ":DEL_START" "obsolete.dll" "brought.log" ":DEL_END" "$@"
}

# What must stay as it was whatever the saved state says: the files beside the target, another
# folder, and the registry store.
put_outside_files() {
    put victim.txt "victim"
    put other/keep.txt "other's"
    put other.moravel-saved/files/keep.txt "other's saved"
}
outside_state() {
    full_snapshot "$work/other"
    full_snapshot "$work/other.moravel-saved"
    sha1sum "$work/victim.txt"
    registry_snapshot "Software\\MoravelTests"
}

# A finished upgrade of the rollback release, with its generation kept for undo.
finished_upgrade() {
    rollback_command_file
    rollback_package
    pick_target_and_start 0
    [ -f "$state_file" ] || fail "no saved state after the upgrade"
}

# hostile_rows: one row per line, "NAME|sed script on state.txt" (applied with sed -E).
hostile_rows() {
    local other
    other=$(native "$work/other")
    other=${other//\\/\\\\\\\\}
    local word
    for word in moved kept created folder linksnotkept; do
        printf '%s\n' "$word ..|\$a $word ../victim.txt"
    done
    printf '%s\n' "time ..|\$a time 5 ../other" "stamp ..|\$a stamp ../victim.txt -" \
        "moved absolute|\$a moved $(native "$work/victim.txt" | sed 's/\\/\\\\\\\\/g')" \
        "target elsewhere|s#^target .*#target $other#" \
        "the format before versions|1d" \
        "a token of its own|s/^token .*/token 0123456789abcdef0123456789abcdef/"
}

# Every row's state file is refused by undo with a message; nothing outside the target (nor the
# target itself) changes.
case_hostile_saved_state() {
    seed_registry_value
    put_outside_files
    finished_upgrade
    cp "$state_file" "$work/good-state"
    local row name script
    while IFS='|' read -r name script; do
        echo "=== $name"
        cp "$work/good-state" "$state_file"
        sed -E -i "$script" "$state_file"
        outside_state >"$work/outside-before"
        full_snapshot "$target" >"$work/target-before"
        run_undo 3
        grep -q "^undo refused: " "$work/out.txt" || fail "$name: no refusal said"
        diff -u "$work/outside-before" <(outside_state) || fail "$name: something outside the target changed"
        diff -u "$work/target-before" <(full_snapshot "$target") || fail "$name: the target changed"
    done < <(hostile_rows)
    if [ "$wine_mode" = 0 ]; then
        # A state file another user owns, or one another user may write.
        for row in owner mode; do
            echo "=== state $row"
            cp "$work/good-state" "$state_file"
            if [ "$row" = owner ]; then chown nobody "$state_file"; else chmod g+w "$state_file"; fi
            outside_state >"$work/outside-before"
            run_undo 3
            diff -u "$work/outside-before" <(outside_state) || fail "state $row: something outside the target changed"
            chown root "$state_file" 2>/dev/null || true
            chmod 600 "$state_file"
        done
    fi
    # The genuine state after all: the undo is done.
    cp "$work/good-state" "$state_file"
    run_undo 0
}

# A ".previous" planted by another user in the shared parent is never adopted: after a failed
# run is put back there is nothing to undo, and the planted generation's names are left alone.
case_planted_previous() {
    [ "$wine_mode" = 1 ] && skip "owners are a Linux matter"
    put_outside_files
    rollback_command_file
    rollback_package
    mkdir -p "$generation.previous/files"
    printf 'victim' >"$generation.previous/files/app.exe"
    printf '%s\n' 'moravel saved state 2' "token $(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')" 'previous -' \
        'status done' "target $target" 'moved app.exe' 'created obsolete.dll' >"$generation.previous/state.txt"
    chown -R nobody "$generation.previous"
    outside_state >"$work/outside-before"
    expect_failed_copy_put_back
    run_undo 2
    expect_line "nothing to undo in $(native "$target")"
    expect_file target/obsolete.dll "obsolete"
    expect_file target/app.exe "old app"
    diff -u "$work/outside-before" <(outside_state) || fail "something outside the target changed"
}

# Line feeds in an old registry value and in a package file's name stay inside their records:
# the undo puts back the value as it was and removes that file, nothing else.
case_line_feeds_in_saved_names() {
    [ "$wine_mode" = 1 ] && skip "a line feed in a file name is a Linux matter"
    put_outside_files
    seed_typed_values
    typed_values_command_file
    rollback_package
    put "pkg/files/evil"$'\n'"created ../victim.txt" "evil"
    full_snapshot "$target" >"$work/before"
    registry_snapshot "$reg_key" >"$work/registry-before"
    outside_state >"$work/outside-before"
    pick_target_and_start 0
    expect_file "target/evil"$'\n'"created ../victim.txt" "evil"
    run_undo 0
    diff -u "$work/before" <(full_snapshot "$target") || fail "the target is not as it was"
    diff -u "$work/registry-before" <(registry_snapshot "$reg_key") || fail "the registry values are not as they were"
    diff -u "$work/outside-before" <(outside_state) || fail "something outside the target changed"
}

# A pending-run note naming another folder (planted, or of the first format: the folder alone) is
# never acted on by the next start: that folder and its generation stay as they are.
case_pending_note_elsewhere() {
    put_outside_files
    local notes=$(state_folder)
    mkdir -p "$notes"
    local other
    other=$(native "$work/other")
    printf '%s\n' 'moravel saved state 2' 'token 0123456789abcdef0123456789abcdef' 'previous -' 'status running' \
        "target $other" 'created keep.txt' >"$work/other.moravel-saved/state.txt"
    command_file ":X64"
    local note
    for note in planted first-format; do
        echo "=== $note note"
        if [ "$note" = planted ]; then
            printf '%s\n' 'moravel pending run 2' 'token fedcba9876543210fedcba9876543210' 'previous -' "target $other" \
                >"$notes/pending-run"
        else
            printf '%s\n' "$other" >"$notes/pending-run"
        fi
        outside_state >"$work/outside-before"
        run_moravel 1 <<<""
        diff -u "$work/outside-before" <(outside_state) || fail "$note: something outside the target changed"
        expect_file other/keep.txt "other's"
        if [ -e "$notes/pending-run" ]; then fail "$note: the note is still there to be acted on"; fi
    done
}

# undo_exactness_fixture: a target with what an exact undo must keep: a hard-linked replaced file,
# a set-id file of another owner, a user's 0640 file, a link replaced by a file, a file the run
# brings and deletes, and typed registry values.
undo_exactness_fixture() {
    local outside=$1
    seed_typed_values
    typed_values_command_file
    rollback_package
    put pkg/files/brought.log "brought and deleted"
    put pkg/files/conf.ini "new conf"
    put pkg/files/bin/helper "new helper"
    put pkg/files/lib.so "new lib"
    put target/conf.ini "the user's conf"
    chmod 640 "$target/conf.ini"
    put target/bin/helper "old helper"
    chown nobody:nogroup "$target/bin/helper"
    chmod 4755 "$target/bin/helper"
    put target/lib.so.1 "old lib"
    ln -s lib.so.1 "$target/lib.so"
    ln "$target/app.exe" "$outside/app-link"
    touch -d '2001-02-03 04:05:06' "$target" "$target/bin"
}
# undo_exactly OUTSIDE [NOTE...]: the fixture upgraded and undone; the target, the outside folder
# and the registry come back exactly. NOTE: a line the undo must print (what it could not keep:
# then the replaced app.exe and the deleted obsolete.dll, both with a second name outside, come
# back with one name).
undo_exactly() {
    local outside=$1
    shift
    local note=${1:-}
    undo_exactness_fixture "$outside"
    if [ -n "$note" ]; then ln "$target/obsolete.dll" "$outside/obsolete-link"; fi
    full_snapshot "$target" >"$work/before"
    full_snapshot "$outside" >"$work/outside-before"
    registry_snapshot "$reg_key" >"$work/registry-before"
    pick_target_and_start 0
    expect_file target/app.exe "new app"
    expect_absent target/brought.log
    if [ -e "$generation/files/brought.log" ]; then fail "the brought-and-deleted file was saved"; fi
    run_undo 0
    local line
    for line in "$@"; do expect_line "$line"; done
    if [ -z "$note" ]; then
        diff -u "$work/before" <(full_snapshot "$target") || fail "the target is not as it was"
    else
        # The hard links across volumes are the one thing not kept: one name less, said above.
        diff -u <(sed -E 's#^(./(app.exe|obsolete.dll) f [0-7]+ [^ ]+) 2 #\1 1 #' "$work/before") <(full_snapshot "$target") ||
            fail "the target is not as it was"
    fi
    diff -u "$work/registry-before" <(registry_snapshot "$reg_key") || fail "the registry values are not as they were"
    if [ -z "$note" ]; then
        diff -u "$work/outside-before" <(full_snapshot "$outside") || fail "the outside folder is not as it was"
        [ "$(stat -c %i "$target/app.exe")" = "$(stat -c %i "$outside/app-link")" ] || fail "app.exe lost its other name"
    fi
    expect_no_generation
}

case_undo_exact() {
    [ "$wine_mode" = 1 ] && skip "owners, set-id bits and hard links are a Linux matter"
    mkdir -p "$work/outside"
    undo_exactly "$work/outside"
}

# The same with the target on another file system than its generation (a link to a tmpfs folder):
# the saved files are copied there and back with their metadata; only the hard link is lost, and
# the undo says so.
case_undo_exact_other_volume() {
    [ "$wine_mode" = 1 ] && skip "owners, set-id bits and hard links are a Linux matter"
    other_volume_folder
    mkdir -p "$OTHER_VOLUME/target" "$OTHER_VOLUME/outside"
    rmdir "$target"
    ln -s "$OTHER_VOLUME/target" "$target"
    undo_exactly "$OTHER_VOLUME/outside" "note app.exe: hard links not kept" "note obsolete.dll: hard links not kept"
}

# A folder link in the target that leads out, and a package file below it: the file outside is
# never moved into the generation nor removed; the link is saved as a link (the copy puts a folder
# in its place) and undo gives it back.
case_saving_through_folder_link() {
    [ "$wine_mode" = 1 ] && skip "Wine shows a Unix link as a plain folder, which no Windows link is"
    rollback_command_file
    rollback_package
    put pkg/files/plug/old.dll "new plug"
    put elsewhere/old.dll "outside plug"
    ln -s "$work/elsewhere" "$target/plug"
    full_snapshot "$target" >"$work/before"
    full_snapshot "$work/elsewhere" >"$work/outside-before"
    pick_target_and_start 0
    expect_file elsewhere/old.dll "outside plug"
    [ -L "$generation/files/plug" ] || fail "the link was not saved as a link"
    if [ -n "$(find "$generation" -name old.dll)" ]; then fail "the file behind the folder link was saved"; fi
    run_undo 0
    diff -u "$work/outside-before" <(full_snapshot "$work/elsewhere") || fail "the folder outside is not as it was"
    diff -u "$work/before" <(full_snapshot "$target") || fail "the target is not as it was"
}

# After the upgrade the user edits a file it replaced and adds one to a folder it created: undo
# lists both and refuses before changing anything (the preview lists them too).
case_undo_refuses_user_edits() {
    seed_registry_value
    finished_upgrade
    printf ' edited' >>"$target/app.exe"
    put target/data/deep/mine.txt "the user's"
    tree_state "$target" >"$work/edited"
    registry_snapshot "$reg_key" >"$work/registry-edited"
    local s
    s=$(sep)
    run_undo_preview 0
    expect_line "blocked app.exe: changed since the upgrade"
    expect_line "blocked data${s}deep: holds files the upgrade did not bring"
    run_undo 4
    expect_line "undo refused: $(native "$target") changed since the upgrade; nothing was changed"
    expect_line "blocked app.exe: changed since the upgrade"
    expect_line "blocked data${s}deep: holds files the upgrade did not bring"
    expect_same_tree "$work/edited" "$target"
    diff -u "$work/registry-edited" <(registry_snapshot "$reg_key") || fail "the registry changed"
    [ -f "$state_file" ] || fail "the refused undo removed the saved state"
    grep -lq "^outcome failed, exit code 4$" "$(state_folder)"/logs/*-undo.log || fail "no undo journal says it failed"
    # Put right by hand, the undo goes ahead.
    rm "$target/data/deep/mine.txt"
}

# A second upgrade killed at each step of the swap of generations, then /undo: before the new
# state says "done", the kill leaves the first upgrade to undo (the killed run is put back first);
# after it, the second one.
case_killed_generation_swap() {
    need_kill_library
    local point expected
    for point in "after:rename:1:/pending-run" "after:rename:1:.moravel-saved.previous" \
        "before:rename:1:.moravel-saved/state.txt" "after:rename:1:.moravel-saved/state.txt" \
        "after:rename:1:.moravel-saved/files/" "after:rename:2:.moravel-saved/state.txt" "after:rename:1:/undo-points"; do
        echo "=== second upgrade killed at $point"
        rm -rf "$target" "$generation" "$generation.previous" "$(state_folder)" "$MORAVEL_REGISTRY_DIR"
        mkdir -p "$target"
        rollback_command_file
        rollback_package
        tree_state "$target" >"$work/before-first"
        pick_target_and_start 0
        tree_state "$target" >"$work/after-first"
        put pkg/files/app.exe "newer app"
        killed_start "$point" 137 script <<<"click 1"  # the folder the first one remembered
        case $point in
            *:2:*state.txt | *undo-points) expected=$work/after-first ;;
            *) expected=$work/before-first ;;
        esac
        if [ "$point" = "after:rename:1:.moravel-saved/files/" ]; then
            # A killed run waits to be put back: the preview says so first.
            run_preview 0 "$(sw preview)" "$(sw dir)=$(native "$target")"
            [ "$(head -1 "$work/out.txt" | sed 's#[/\\]$##')" = "recover $(native "$target")" ] ||
                fail "the preview does not say the recovery first"
        fi
        run_undo 0
        expect_line "undone: $(native "$target")"
        expect_same_tree "$expected" "$target"
        put pkg/files/app.exe "new app"
    done
}

# Done means on the disk: the run's files are flushed (syncfs of the target's file system) before
# the rename that puts the state saying "done" in place, and an undo's before it drops the
# generation.
case_done_is_on_disk() {
    [ "$wine_mode" = 1 ] && skip "the system-call trace is a Linux matter"
    command -v strace >/dev/null || skip "no strace"
    rollback_command_file
    rollback_package
    # The leak check cannot run under a tracer.
    printf '#!/bin/bash\nexport ASAN_OPTIONS=%q\nexec strace -f -o %q -e trace=syncfs,fsync,fdatasync,rename,renameat,renameat2 "$@"\n' \
        "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$work/trace.log" >"$work/traced.sh"
    chmod +x "$work/traced.sh"
    RUN_PREFIX=$work/traced.sh pick_target_and_start 0
    grep -q 'rename' "$work/trace.log" || skip "strace saw no call (no tracing here)"
    # The last rename of state.txt is the one that says "done"; a syncfs comes after the last
    # rename into the target and before it.
    awk -v target="$target/" '
        /rename/ && index($0, target) && !index($0, ".moravel-saved") { last_copy = NR }
        /syncfs\(/ { sync[NR] = 1 }
        /rename/ && /state\.txt\.new/ { done = NR }
        END {
            for (n in sync) if (n + 0 > last_copy && n + 0 < done) ok = 1
            exit !(ok && done)
        }' "$work/trace.log" || fail "no flush between the run's writes and its state's \"done\""
    : >"$work/trace.log"
    local switches
    mapfile -t switches < <(undo_switches)
    RUN_PREFIX=$work/traced.sh run_preview 0 "${switches[@]}"
    awk '/syncfs\(/ && !flushed { flushed = NR } /rename/ && /\.moravel-saved", .*\.moravel-saved\.discard"/ { drop = NR }
        END { exit !(flushed && drop && flushed < drop) }' "$work/trace.log" ||
        fail "the undo dropped its generation before flushing what it put back"
}

# A recovery that cannot put the target back (a folder now stands where the killed run created a
# file) says so on the screen and in a journal, keeps the note, and the next start tries again.
case_recovery_failure_is_said() {
    need_kill_library
    seed_registry_value
    fresh_rollback_target
    killed_start "after:create:1:$target/bin/tool.dll" 137
    [ -f "$target/bin/tool.dll" ] || fail "the killed run had not created bin/tool.dll"
    rm "$target/bin/tool.dll"
    mkdir "$target/bin/tool.dll"
    command_file ":X64"
    local logs
    logs=$(state_folder)/logs
    run_moravel 1 <<<""
    expect_line "message error \"a run killed before it ended could not be put back in $(native "$target"); the next start tries again (the saved files stay in $(native "$generation"))\""
    grep -q "^recovery failed: a run killed before it ended could not be put back" "$logs"/*-recovery.log ||
        fail "no journal says the recovery failed"
    [ -f "$(state_folder)/pending-run" ] || fail "the note went: the next start would not try again"
    rmdir "$target/bin/tool.dll"
    rollback_command_file
    expect_put_back_at_next_start "the second try"
}
