# Moravel's preview end to end: what it prints, that it changes nothing, and that the real run
# then does exactly what it printed. Helpers first, then the cases.

# snapshot FILE: the case folder (package, target, registry store) as a run that changes nothing
# must leave it.
snapshot() { tree_state "$work" untouched >"$1"; }

# hide_free_figure FILE: the volume's free space in the preview's space line becomes "N": it
# changes with whatever else the machine writes.
hide_free_figure() { sed -i -E 's/^(space: [0-9]+ bytes to write, )[0-9]+ bytes free/\1N bytes free/' "$1"; }

# preview_changes_nothing ARGS...: the preview with ARGS exits 0 and leaves every byte, time and
# name of the case folder (package, target, registry store) as it was. Its free figure hidden.
preview_changes_nothing() {
    snapshot "$work/snap.before"
    run_preview 0 "$@"
    snapshot "$work/snap.after"
    diff -u "$work/snap.before" "$work/snap.after" || fail "the preview changed the files or the registry store"
    hide_free_figure "$work/out.txt"
    cp "$work/out.txt" "$work/preview.txt"
}

# The transcript with each run of "protected" lines sorted: they come in the order the folder
# lists them, as the run installs them, which no file system promises.
sort_protected() {
    awk '/^protected / { print | "sort"; next } { close("sort"); print } END { close("sort") }' "$1"
}

# The preview's paths with '/' between folders.
slashed() { printf '%s\n' "${1//\\//}"; }

# expect_run_as_previewed: after the real run, the target holds exactly what the preview in
# $work/preview.txt announced, compared with the copies in $work/before (target, package files).
expect_run_as_previewed() {
    local -A copied=() deleted=() registry=()
    local toolbar_changed=0 line path name n
    while IFS= read -r line; do
        case $line in "delete "*) path=$(slashed "${line#delete }"); deleted[${path#missing }]=1 ;; esac
    done <"$work/preview.txt"
    while IFS= read -r line; do
        case $line in
        "copy new "* | "copy replace "* | "copy same "*)
            path=$(slashed "${line#copy * }")
            copied[$path]=1
            if [ -z "${deleted[$path]:-}" ]; then
                cmp -s "$work/before/files/$path" "$target/$path" || fail "$line: the target does not hold the package's file"
            fi
            if [ "${line#copy new }" != "$line" ] && [ -e "$work/before/target/$path" ]; then fail "$line: it was there"; fi
            if [ "${line#copy replace }" != "$line" ] && [ ! -e "$work/before/target/$path" ]; then fail "$line: it was not there"; fi
            if [ "${line#copy same }" != "$line" ] && ! cmp -s "$work/before/files/$path" "$work/before/target/$path"; then
                fail "$line: the target did not hold the package's bytes"
            fi
            ;;
        "copy folder "*)
            path=$(slashed "${line#copy folder }")
            [ -d "$target/$path" ] || fail "$line: no such folder after the run"
            [ ! -d "$work/before/target/$path" ] || fail "$line: it was there"
            ;;
        "protected install "*)
            path=$(slashed "${line#protected install }")
            copied[$path]=1
            cmp -s "$pkg/NoUpdateFiles/$path" "$target/$path" || fail "$line: not installed"
            ;;
        "protected keep "*)
            path=$(slashed "${line#protected keep }")
            [ -e "$target/$path" ] || fail "$line: gone after the run"
            ;;
        "delete missing "* | "delete "*)
            path=$(slashed "${line#delete }")
            path=${path#missing }
            [ ! -e "$target/$path" ] || fail "$line: still there after the run"
            ;;
        "toolbar add "*)
            toolbar_changed=1
            grep -q "^${line#toolbar add } = " "$target/TOOLBARS/BarInfo.txt" || fail "$line: no such layout line"
            ;;
        "registry HKEY_CURRENT_USER\\"* | "remember HKEY_CURRENT_USER\\"*)
            line=${line#* HKEY_CURRENT_USER\\}
            local key=${line%% *} rest=${line#* }
            name=${rest%% = *}
            local value=${rest#* = }
            value=${value% (new)}
            value=${value% (was *}
            registry[$key|$name]=$value  # a later line for the same value wins
            ;;
        "empty "*)
            n=${line##*: }
            n=${n% files}
            path=$(slashed "${line#empty }")
            path=${path%: *}
            path=${path#"$(slashed "$(native "$pkg")")/files/"}
            [ "$(find "$work/before/files/$path" -maxdepth 1 -type f | wc -l)" -eq "$n" ] || fail "$line: the count is wrong"
            [ -z "$(find "$pkg/files/$path" -maxdepth 1 -type f)" ] || fail "$line: files left"
            ;;
        esac
    done <"$work/preview.txt"
    for name in "${!registry[@]}"; do
        expect_registry_value "${name%|*}" "${name#*|}" "${registry[$name]}"
    done
    # Nothing else: every file of the target is announced or as it was, and every file that went
    # was announced as deleted.
    while IFS= read -r path; do
        [ -n "${copied[$path]:-}" ] && continue
        [ "$path" = TOOLBARS/BarInfo.txt ] && [ "$toolbar_changed" = 1 ] && continue
        cmp -s "$work/before/target/$path" "$target/$path" || fail "$path changed without being announced"
    done < <(cd "$target" && find . -type f | sed 's|^\./||' | sort)
    while IFS= read -r path; do
        [ -e "$target/$path" ] || [ -n "${deleted[$path]:-}" ] || fail "$path went without being announced"
    done < <(cd "$work/before/target" && find . -type f | sed 's|^\./||' | sort)
}

# keep_before: copies of the target and the package's files as the preview saw them.
keep_before() {
    mkdir -p "$work/before"
    cp -a "$target" "$work/before/target"
    cp -a "$pkg/files" "$work/before/files"
}

# The registry key of this case, so that runs never see each other's values.
case_key() { printf 'Software\\MoravelPreviewTests\\%s-%s-%s' "$1" "$$" "$RANDOM"; }

# A package with every keyword, over an install that has a file of each kind the plan tells apart.
every_keyword_package() {
    key=$(case_key every)
    command_file ":WIN32" ":END_MESSAGE_OFF" ":DIR" "$key" ":CHECK_FILE" 'app.exe' ":VELM_TOOLBAR" \
        ":EMPTY_DIR_LIST_START" 'logs' '..\outside' ":EMPTY_DIR_LIST_END" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$key\\Settings" "Path" "[TARGETDIR]bin" \
        ":REG_ENTRY" "HKEY_CURRENT_USER" "$key\\Settings" "Path" "second" \
        ":REG_ENTRY" "hkey_current_user" "$key" "Lower" "x" \
        ":DEL_START" 'old.dll' 'gone.dll' 'bin\tool.dll' '..\outside.txt' 'user' ":DEL_END"
    put pkg/files/app.exe "new app"
    put pkg/files/bin/tool.dll "new tool"
    mkdir -p "$pkg/files/plugins/empty"
    put pkg/files/logs/build.log "package log"
    put pkg/files/TOOLBARS/Icons.txt "icons"
    put pkg/NoUpdateFiles/conf/user.ini "default settings"
    put pkg/NoUpdateFiles/conf/new.ini "new settings"
    put target/app.exe "old app"
    put target/old.dll "old"
    put target/conf/user.ini "my settings"
    put target/user/notes.txt "mine"
    put target/TOOLBARS/BarInfo.txt $'FileCommand = 21, 21, FileCommand_New.bmp\r\nCurve = 21, 21, Curve_New.bmp\r\n'
    put outside.txt "bait"
}

case_every_keyword() {
    every_keyword_package
    preview_changes_nothing /preview "/dir=$(native "$target")"
    local s
    s=$(sep)
    local toolbar_lines=()
    local k
    for k in EditCommand ViewOrient ZoomPan SnapMode LayerSelect CoordinateSystem Dimension Annotation \
        SolidModel SurfaceModel Transform Hatching Drilling Pocketing Contouring Facing Roughing Finishing \
        Engraving chamfer threadmill ToolLibrary ToolpathEdit ToolpathVerify PostProcess StockSetup MachineSim \
        NcEditor WorkOffset probing; do
        toolbar_lines+=("toolbar add $k")
    done
    sort_protected "$work/preview.txt" >"$work/out.txt"
    # The bytes: Icons.txt 5, app.exe 7, tool.dll 8, new.ini 12, the layout's kept copy 74 and
    # old.dll's 3 (tool.dll is the run's own: deleted without a copy).
    expect_transcript "package $(native "$pkg")" "target $(native "$target")" \
        "empty $(native "$pkg")${s}files${s}logs: 1 files" \
        "skip $(native "$pkg")${s}files${s}..${s}outside: leaves the files folder" \
        "copy new TOOLBARS${s}Icons.txt" "copy replace app.exe" "copy folder bin" "copy new bin${s}tool.dll" \
        "copy folder logs" "copy folder plugins" "copy folder plugins${s}empty" \
        "protected install conf${s}new.ini" "protected keep conf${s}user.ini" \
        "${toolbar_lines[@]}" \
        "registry HKEY_CURRENT_USER\\$key\\Settings Path = $(native "$target")${s}bin (new)" \
        "registry HKEY_CURRENT_USER\\$key\\Settings Path = second (was $(native "$target")${s}bin)" \
        "skip hkey_current_user: no root key in upper case in the line" \
        "delete old.dll" "delete missing gone.dll" "delete bin${s}tool.dll" \
        "skip ..${s}outside.txt: leaves the target folder" "skip user: a folder" \
        "remember HKEY_CURRENT_USER\\$key DIR = $(native "$target")${s}" \
        "space: 109 bytes to write, N bytes free"
    keep_before
    pick_target_and_start 4  # the lower-case root key fails the run, as the preview said
    expect_line "$T_REGISTRY_FAILED"
    expect_run_as_previewed
    expect_file outside.txt "bait"
}

# The demo package over the demo's previous release.
case_demo() {
    local demo
    demo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../demo/moravel" && pwd)"
    cp -R "$demo/package/." "$pkg/"
    cp -R "$demo/previous-release/." "$target/"
    # A registry key of this case's own, so that no other run's values show as "was".
    key=$(case_key demo)
    sed -i "s/^Software\\\\VelmDemo\\\\Velm/${key//\\/\\\\}/" "$pkg/command.mrv"
    preview_changes_nothing /preview "/dir=$(native "$target")"
    local s
    s=$(sep)
    for line in "empty $(native "$pkg")${s}files${s}logs: 1 files" "copy new readme_v42.txt" "copy replace Velm.exe" \
        "copy new bin${s}sim.dll" "protected install conf${s}shortcuts.ini" "protected keep conf${s}user.ini" \
        "toolbar add chamfer" "registry HKEY_CURRENT_USER\\$key\\Settings InstallPath = $(native "$target")${s} (new)" \
        "delete bin${s}old_kernel.dll" "delete readme_v41.txt" "remember HKEY_CURRENT_USER\\$key DIR = $(native "$target")${s}"; do
        expect_line "$line"
    done
    keep_before
    pick_target_and_start 0
    expect_run_as_previewed
}

# Where the target comes from: /dir, else the remembered folder, else an error (exit 2). The
# switches are case-insensitive; on Linux they also have the "--" form.
case_target_choice() {
    key=$(case_key target)
    command_file ":WIN32" ":DIR" "$key"
    put pkg/files/a.txt "a"
    preview_changes_nothing /preview "/dir=$(native "$target")"
    expect_transcript "package $(native "$pkg")" "target $(native "$target")" "copy new a.txt" \
        "remember HKEY_CURRENT_USER\\$key DIR = $(native "$target")$(sep)" "space: 1 bytes to write, N bytes free"
    snapshot "$work/snap.before"
    run_preview 2 /preview
    expect_transcript "no target folder: none is remembered yet; give /dir=FOLDER"
    snapshot "$work/snap.after"
    diff -u "$work/snap.before" "$work/snap.after" || fail "a refused preview changed something"

    pick_target_and_start 0  # remembers the target
    put pkg/files/b.txt "b"
    preview_changes_nothing /PREVIEW
    # a.txt holds the package's bytes already, yet the copy that brings b.txt rewrites it: both count.
    expect_transcript "package $(native "$pkg")" "target $(native "$target")$(sep)" "copy same a.txt" \
        "copy new b.txt" "remember HKEY_CURRENT_USER\\$key DIR = $(native "$target")$(sep)" \
        "space: 2 bytes to write, N bytes free"
    mkdir -p "$work/other"
    preview_changes_nothing /Preview "/DIR=$(native "$work/other")"
    expect_line "target $(native "$work/other")"
    expect_line "copy new a.txt"
    if [ "$wine_mode" != 1 ]; then
        preview_changes_nothing --preview "--dir=$work/other"
        expect_line "target $work/other"
    fi

    command_file ":WIN32"
    run_preview 2 /preview
    expect_transcript "no target folder: give /dir=FOLDER"
}

# The refusals the dialog would make, exit 3, and bad usage, exit 2: nothing changed.
case_refusals() {
    snapshot "$work/snap.before"
    run_preview 3 /preview "/dir=$(native "$target")"
    expect_transcript "エラー： コマンドファイルが有りません"
    snapshot "$work/snap.after"
    diff -u "$work/snap.before" "$work/snap.after" || fail "a refused preview changed something"
    command_file ":WIN32" ":CHECK_FILE" 'bin\app.exe'
    snapshot "$work/snap.before"
    run_preview 3 /preview "/dir=$(native "$target")"
    expect_transcript "エラー： 指定フォルダに旧バージョンが有りません"
    run_preview 2 /preview stray "/dir=$(native "$target")"
    [ "$(head -1 "$work/out.txt")" = "unexpected word: stray" ] || fail "a stray word is no usage error"
    snapshot "$work/snap.after"
    diff -u "$work/snap.before" "$work/snap.after" || fail "a refused preview changed something"
}

# /out writes the same text to a file and nothing to the console; a file that cannot be written
# ends with exit 2 and says so.
case_out_file() {
    command_file ":WIN32" ":DEL_START" 'old.txt' 'gone.txt' ":DEL_END"
    put pkg/files/a.txt "a"
    put target/old.txt "old"
    preview_changes_nothing /preview "/dir=$(native "$target")"
    run_preview 0 /preview "/dir=$(native "$target")" "/out=$(native "$work/plan.txt")"
    hide_free_figure "$work/plan.txt"
    [ ! -s "$work/out.txt" ] || fail "with /out the console got text"
    cmp -s "$work/preview.txt" "$work/plan.txt" || fail "the file differs from the console text"
    expect_file plan.txt "$(cat "$work/preview.txt")"
    grep -Fxq "delete missing gone.txt" "$work/plan.txt" || fail "missing deletion not in the file"
    run_preview 2 /preview "/dir=$(native "$target")" "/out=$(native "$work/no/such/folder/plan.txt")"
    expect_transcript "cannot write the preview to $(native "$work/no/such/folder/plan.txt")"
}

# What the copy cannot install is planned as blocked: the preview names it with the reason, and
# the run fails before it changes anything (no generation, the target as it was, exit 4), its
# message naming the file; a name past the system's path limit refuses the run (exit 3). Each
# row: a name, its reason, and how the case makes it.
case_blocked_names() {
    command_file ":WIN32"
    local long_folder name reason setup
    # A name that fits below the package's files but not below the (longer) target folder.
    long_folder=$(printf 'x%.0s' $(seq 1 100))
    while IFS='|' read -r name reason setup; do
        [ "$wine_mode" = 1 ] && [ "$setup" = fifo_file -o "$setup" = fifo_protected ] && continue
        echo "=== $setup"
        rm -rf "$target" "$pkg/files" "$pkg/NoUpdateFiles" "$work/target.moravel-saved"
        put pkg/files/app.exe "new app"
        put target/app.exe "old app"
        case $setup in
            folder_for_file) put pkg/files/conf.ini "new"; put target/conf.ini/mine.txt "the user's" ;;
            file_for_folder) put pkg/files/conf/a.ini "new"; put target/conf "a file" ;;
            fifo_file) mkdir -p "$pkg/files/run"; mkfifo "$pkg/files/run/pipe" ;;
            fifo_protected) mkdir -p "$pkg/NoUpdateFiles"; mkfifo "$pkg/NoUpdateFiles/pipe" ;;
            long_name)
                rm -rf "$target"
                target=$work/$long_folder
                put "$long_folder/app.exe" "old app"
                name=$(long_name "$pkg/files" "$target")
                mkdir -p "$pkg/files/$(dirname "$name")"
                printf 'deep' >"$pkg/files/$name"
                name=${name//\//$(sep)}
                reason="too long ($(($(path_limit) + 1)) characters)"
                ;;
        esac
        keep_before_state
        preview_changes_nothing /preview "/dir=$(native "$target")"
        expect_line "blocked $name: $reason"
        if [ "$setup" = long_name ]; then
            run_silent 3 /silent "/dir=$(native "$target")" "/log=$(native "$work/run.log")"
            expect_transcript "error: $T_PATH_TOO_LONG" "error: $name: $reason" "error: 詳細: $(native "$work/run.log")"
            expect_journal_line "$work/run.log" "blocked $name: $reason: refused"
            expect_journal_line "$work/run.log" "outcome refused, exit code 3"
        else
            run_silent 4 /silent "/dir=$(native "$target")" "/log=$(native "$work/run.log")"
            expect_transcript "error: $T_COPY_FAILED" "error: $name: $reason" "error: 詳細: $(native "$work/run.log")"
            expect_journal_line "$work/run.log" "blocked $name: $reason: failed"
            expect_journal_line "$work/run.log" "copy replace app.exe: skipped: the copy failed"
        fi
        expect_same_tree "$work/before" "$target"
        [ ! -e "$target.moravel-saved" ] || fail "$setup: a generation for a run that changed nothing"
        target=$work/target
    done <<'EOT'
conf.ini|a folder where the package has a file|folder_for_file
conf|a file where the package has a folder|file_for_folder
run/pipe|a special file (FIFO, device or socket)|fifo_file
pipe|a special file (FIFO, device or socket)|fifo_protected
(long)|(its length)|long_name
EOT
}
# The longest path the system takes: 4095 bytes on Linux (PATH_MAX less the terminator), 259
# characters under Wine.
path_limit() { if [ "$wine_mode" = 1 ]; then echo 259; else echo 4095; fi; }
# long_name PACKAGE_FILES TARGET: a relative name (folders of 50 characters, then a file) that
# fits below PACKAGE_FILES but is one character past the system's limit below the longer TARGET,
# its folders still within it.
long_name() {
    local limit from to name="" part file
    limit=$(path_limit)
    from=$(native "$1") to=$(native "$2")
    part=$(printf 'd%.0s' $(seq 1 49))
    while [ $((${#to} + 1 + ${#name} + 50 + 1)) -le "$limit" ]; do name+=$part/; done
    file=$(printf 'f%.0s' $(seq 1 $((limit - ${#to} - 1 - ${#name} + 1))))
    name+=$file
    [ $((${#from} + 1 + ${#name})) -le "$limit" ] || { echo "the package's path is too long for this case" >&2; return 1; }
    printf '%s\n' "$name"
}
# keep_before_state: the target's state for expect_same_tree.
keep_before_state() { tree_state "$target" >"$work/before"; }
