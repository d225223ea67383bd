# Moravel's /verify end to end: a folder an upgrade left is as the package leaves it (exit 0,
# nothing printed); each change by hand is one line (exit 4); and the check itself writes nothing:
# no byte of the case folder, no registry value, no journal, no saved generation.

# verify_changes_nothing STATUS ARGS...: /verify with ARGS ends with STATUS and leaves the case
# folder (package, target, saved generation, Linux registry store and state folder), the case's
# registry key and the program's state folder as they were.
verify_changes_nothing() {
    local status=$1
    shift
    verify_state >"$work/snap.before"
    run_preview "$status" "$@"
    verify_state >"$work/snap.after"
    diff -u "$work/snap.before" "$work/snap.after" || fail "/verify changed the files, the registry or the state folder"
}
verify_state() {
    tree_state "$work" untouched
    registry_snapshot "$key"
    local state
    state=$(state_folder)
    if [ -d "$state" ]; then tree_state "$state" untouched; fi
}

# expect_no_output: a folder as the package leaves it prints nothing.
expect_no_output() { [ ! -s "$work/out.txt" ] || fail "/verify printed differences"; }

# set_registry_text KEY NAME VALUE: the string value NAME under HKEY_CURRENT_USER\KEY made VALUE by
# hand (Linux: in the case's store, where the program wrote it; Windows: through reg add).
set_registry_text() {
    local key=$1 name=$2 value=$3
    if [ "$wine_mode" = 1 ]; then
        (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$MT_WINEPREFIX" &&
            "$MT_WINE_LOADER" reg add "HKCU\\$key" /v "$name" /d "$value" /f) </dev/null >/dev/null 2>&1 ||
            fail "the value $name could not be written"
    else
        local store=$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg
        SECTION="[HKEY_CURRENT_USER\\$key]" START="\"$name\"=\"" VALUE=$value awk '
            BEGIN { section = ENVIRON["SECTION"]; start = ENVIRON["START"] }
            { line = $0; sub(/\r$/, "", line) }
            /^\[/ { inside = (line == section) }
            inside && index(line, start) == 1 { printf "%s%s\"\r\n", start, ENVIRON["VALUE"]; next }
            { print }' "$store" >"$store.new" && mv "$store.new" "$store"
    fi
}

# A package with each part /verify looks at: files (one also in the deletion list), a protected
# file, the toolbar layout of the installed folder, a registry value written twice, deletions.
verify_package() {
    key="Software\\MoravelVerifyTests\\$$-$RANDOM"
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DIR" "$key" ":VELM_TOOLBAR" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$key\\Settings" "Path" "first" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$key\\Settings" "Path" "[TARGETDIR]bin" \
        ":DEL_START" 'old.dll' 'brought.log' 'gone.dll' ":DEL_END"
    put pkg/files/app.exe "new app"
    put pkg/files/bin/tool.dll "new tool"
    put pkg/files/brought.log "copied, then deleted"
    put pkg/NoUpdateFiles/conf/user.ini "default settings"
    put target/app.exe "old app"
    put target/old.dll "old"
    put target/TOOLBARS/BarInfo.txt $'FileCommand = 21, 21, FileCommand_New.bmp\r\n'
}

# Before the upgrade every part differs; after it nothing does, with /dir and with the remembered
# folder; then each change by hand is named, and nothing else.
case_verify_after_upgrade() {
    verify_package
    local s
    s=$(sep)
    verify_changes_nothing 4 /verify "/dir=$(native "$target")"
    expect_line "differs app.exe: bytes"
    expect_line "missing folder bin"
    expect_line "missing bin${s}tool.dll"
    expect_line "missing conf${s}user.ini"
    expect_line "toolbar missing ZoomPan"
    expect_line "registry HKEY_CURRENT_USER\\$key\\Settings Path = $(native "$target")${s}bin (missing)"
    expect_line "present old.dll (the deletion list removes it)"
    expect_no_line "missing brought.log"  # the run copies it and then deletes it
    expect_no_line "registry HKEY_CURRENT_USER\\$key\\Settings Path = first (missing)"  # the second line wins

    run_silent 0 /silent "/dir=$(native "$target")"
    verify_changes_nothing 0 /verify "/dir=$(native "$target")"
    expect_no_output
    verify_changes_nothing 0 /verify  # the remembered folder
    expect_no_output

    # By hand: a file changed, a listed file put back, a protected file removed, a toolbar line
    # dropped, the registry value changed. A protected file the user edited is no difference.
    put target/app.exe "patched app"
    put target/old.dll "old again"
    rm "$target/conf/user.ini"
    grep -v '^ZoomPan ' "$target/TOOLBARS/BarInfo.txt" >"$work/layout"
    mv "$work/layout" "$target/TOOLBARS/BarInfo.txt"
    set_registry_text "$key\\Settings" Path "elsewhere"
    verify_changes_nothing 4 /verify
    expect_transcript "differs app.exe: bytes" "missing conf${s}user.ini" "toolbar missing ZoomPan" \
        "registry HKEY_CURRENT_USER\\$key\\Settings Path = $(native "$target")${s}bin (holds elsewhere)" \
        "present old.dll (the deletion list removes it)"

    run_silent 0 /silent "/dir=$(native "$target")"
    put target/conf/user.ini "my own settings"
    verify_changes_nothing 0 /verify
    expect_no_output
}

# A layout the package brings is merged after the copy: the installed one is the package's with
# the toolbar entries, and only a change of it is a difference.
case_verify_merged_layout() {
    key="Software\\MoravelVerifyTests\\$$-$RANDOM"
    command_file ":WIN32" ":END_MESSAGE_OFF" ":VELM_TOOLBAR"
    put pkg/files/TOOLBARS/BarInfo.txt $'FileCommand = 21, 21, FileCommand_New.bmp\r\n'
    verify_changes_nothing 4 /verify "/dir=$(native "$target")"
    expect_transcript "missing folder TOOLBARS" "missing TOOLBARS$(sep)BarInfo.txt"
    run_silent 0 /silent "/dir=$(native "$target")"
    cmp -s "$pkg/files/TOOLBARS/BarInfo.txt" "$target/TOOLBARS/BarInfo.txt" && fail "the run merged no entries"
    verify_changes_nothing 0 /verify "/dir=$(native "$target")"
    expect_no_output
    cp "$pkg/files/TOOLBARS/BarInfo.txt" "$target/TOOLBARS/BarInfo.txt"
    verify_changes_nothing 4 /verify "/dir=$(native "$target")"
    expect_transcript "differs TOOLBARS$(sep)BarInfo.txt: lines (the package's layout with the toolbar entries)"
}

# The preview's refusals: no command file, a folder without the previous version (3), no target
# and bad usage (2); nothing changed.
case_verify_refusals() {
    key="Software\\MoravelVerifyTests\\$$-$RANDOM"
    verify_changes_nothing 3 /verify "/dir=$(native "$target")"
    expect_transcript "エラー： コマンドファイルが有りません"
    command_file ":WIN32" ":CHECK_FILE" 'app.exe'
    verify_changes_nothing 3 /verify "/dir=$(native "$target")"
    expect_transcript "エラー： 指定フォルダに旧バージョンが有りません"
    command_file ":WIN32" ":DIR" "$key"
    verify_changes_nothing 2 /verify
    expect_transcript "no target folder: none is remembered yet; give /dir=FOLDER"
    verify_changes_nothing 2 /verify stray "/dir=$(native "$target")"
    [ "$(head -1 "$work/out.txt")" = "unexpected word: stray" ] || fail "a stray word is no usage error"
}

# A run killed before it was marked done: whatever the folder holds, the next start puts the run
# back, and /verify says so first. On Linux the kill comes as the run remembers the folder, its last
# step (the rest as the package leaves it: that line is then the only one); under Wine the stand-in
# copy program ends Moravel once the copy is done.
case_verify_run_cut_short() {
    verify_package
    local recover="recover $(native "$target"): the next start puts back a run cut short"
    if [ "$wine_mode" = 1 ]; then
        XCOPY_END_CALLER=1 pick_target_and_start 137
    else
        need_kill_library
        killed_start "before:rename:2:HKEY_CURRENT_USER.reg" 137
    fi
    verify_changes_nothing 4 /verify "/dir=$(native "$target")"
    sed -i 's#[/\\]: the next start#: the next start#' "$work/out.txt"
    if [ "$wine_mode" = 1 ]; then
        [ "$(head -1 "$work/out.txt")" = "$recover" ] || fail "the run cut short is not the first difference"
    else
        expect_transcript "$recover"
    fi
    mkdir -p "$work/other"
    verify_changes_nothing 4 /verify "/dir=$(native "$work/other")"
    expect_no_line "$recover"
}
