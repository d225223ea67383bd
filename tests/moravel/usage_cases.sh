# Moravel's command lines that end without a window; run_case.sh runs one by name.

# Help, the version and usage errors print, exit, and leave the package alone: its empty-folder
# block, which the dialog acts on as it opens, stays, and no journal is begun. Each row: where
# (all|linux|wine) | the words ('@' the system's switch prefix, PATH a folder) | exit status |
# the first line printed (USAGE: the usage's first line, VERSION: name and version).
case_command_line_usage() {
    command_file ":WIN32" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END"
    put pkg/files/logs/a.log "a"
    local platform=linux title=${exe_name%.exe}
    [ "$wine_mode" = 1 ] && platform=wine
    local usage="usage: $title [$(sw log)=FILE]"
    local version
    version="Moravel $(rc_file_version "$here/../../installer/app/Moravel.rc")"
    local silent_usage="       $title $(sw silent) [$(sw dir)=FOLDER] [$(sw log)=FILE] [$(sw wait)=SECONDS]"
    local where line status first words word before
    while IFS='|' read -r where line status first; do
        [ "$where" = all ] || [ "$where" = "$platform" ] || continue
        echo "=== $line"
        read -ra words <<<"$(spelled "$line")"
        for word in "${!words[@]}"; do [ "${words[$word]}" = PATH ] && words[$word]=$(native "$target"); done
        first=$(spelled "$first")
        first=${first/#USAGE/$usage}
        first=${first/#VERSION/$version}
        before=$(tree_state "$pkg" untouched)
        run_silent "$status" "${words[@]}"
        expect_answer "$work/out.txt" "$line" "$status" "$first" "$usage"
        case $first in usage:*) expect_line "$silent_usage" ;; esac
        [ "$before" = "$(tree_state "$pkg" untouched)" ] || fail "$line: the package changed"
        if [ "$wine_mode" = 0 ] && [ -e "$work/state" ]; then fail "$line: a journal was begun"; fi
    done <<'EOT'
all|/?|0|USAGE
all|/HELP|0|USAGE
linux|--help|0|USAGE
linux|-h|0|USAGE
wine|--help|2|unknown switch: --help (use /help)
wine|-h|2|unknown switch: -h
all|/version|0|VERSION
linux|--version|0|VERSION
all|/S /D=C:\App|2|unknown switch: /S
all|/slient|2|unknown switch: /slient
linux|--silent --bogus|2|unknown switch: --bogus
wine|--silent --bogus|2|unknown switch: --silent (use /silent)
linux|--dir PATH|2|--dir takes a value: use --dir=FOLDER
wine|--dir PATH|2|unknown switch: --dir (use /dir=FOLDER)
all|@silent @dir PATH|2|@dir takes a value: use @dir=FOLDER
all|@silent @wait=soon|2|@wait=soon needs a whole number: use @wait=SECONDS
all|@silent stray|2|unexpected word: stray
all|@log=x.log @preview|2|@log=x.log cannot be used with @preview
all|@verify @out=x.txt|2|@out=x.txt cannot be used with @verify
all|@verify @undo|2|@verify cannot be used with @undo
EOT

    # The dialog still takes "/log=FILE", and opening it acts on the block the lines above left.
    printf 'key ESCAPE\n' >"$work/script.txt"
    moravel_run 1 "$work/script.txt" "$(sw log)=$(native "$work/dialog.log")"
    expect_transcript "$T_OPEN" 'dialog 102 end 2'
    expect_absent pkg/files/logs/a.log
}
