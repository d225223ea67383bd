# End-to-end cases of sealed packages: the author's /seal, and a package damaged after it refused
# by every start before anything changes. Sourced by run_case.sh.

readonly T_DAMAGED='エラー： パッケージが壊れています'

# A package with a release, a protected file and an empty-folder block (its folder's files are not
# sealed: opening the package deletes them).
sealed_package() {
    command_file ":WIN32" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END"
    put pkg/files/app.exe "new app"
    put pkg/files/bin/tool.dll "new tool"
    put pkg/files/logs/a.log "log"
    put pkg/NoUpdateFiles/conf/user.ini "defaults"
    put target/app.exe "old app"
}

# Sealed by the program, checked by sha256sum: the same digests, the names sha256sum finds; then
# the check, a silent run and the dialog accept the package.
case_seal_then_verify() {
    sealed_package
    run_preview 0 "$(sw seal)"
    expect_transcript "sealed: 4 files in $(native "$pkg")$(sep)package.sha256"
    (cd "$pkg" && sha256sum -c package.sha256) >"$work/sha256sum.txt" 2>&1 || fail "sha256sum -c fails: $(cat "$work/sha256sum.txt")"
    diff -u <(printf '%s\n' "NoUpdateFiles/conf/user.ini: OK" "command.mrv: OK" "files/app.exe: OK" "files/bin/tool.dll: OK") \
        "$work/sha256sum.txt" || fail "package.sha256 does not list the package's files"

    run_preview 0 "$(sw check)"
    expect_transcript "package.sha256: note: the package is sealed; 4 files match the seal" "0 warnings, 0 errors"
    cp -a "$target" "$work/target2"
    run_silent 0 "$(sw silent)" "$(sw dir)=$(native "$work/target2")"
    expect_transcript "終了しました"
    expect_file target2/app.exe "new app"
    pick_target_and_start 0
    expect_line "$T_FINISHED"
    expect_file target/bin/tool.dll "new tool"
}

# Damage after the seal, one row each: DAMAGE (a command run in the package folder) | the first
# problem's place ('/' between levels) and text | the files that still match | every finding of
# the check (';' between them). Each start refuses
# before anything changes: a silent run and the preview with exit code 3, the dialog with the
# message, staying open; the check lists every problem.
case_seal_damage() {
    local name damage first matched findings s
    s=$(sep)
    while IFS='|' read -r name damage first matched findings; do
        echo "=== $name"
        rm -rf "$pkg/files" "$pkg/NoUpdateFiles" "$pkg/package.sha256" "$target"
        sealed_package
        run_preview 0 "$(sw seal)"
        (cd "$pkg" && eval "$damage")
        local before
        before=$(tree_state "$target")

        run_silent 3 "$(sw silent)" "$(sw dir)=$(native "$target")" "$(sw log)=$(native "$work/$name.log")"
        expect_transcript "error: $T_DAMAGED" "error: ${first//\//$s}"
        expect_journal_line "$work/$name.log" "outcome refused, exit code 3"
        run_preview 3 "$(sw preview)" "$(sw dir)=$(native "$target")"
        expect_transcript "$T_DAMAGED" "${first//\//$s}"
        run_moravel 1 <<EOS
click 1001
folder $(native "$target")
click 1
click 2
EOS
        expect_line "$(error_box "$T_DAMAGED" "${first//\//$s}")"
        expect_no_line "$T_FINISHED"
        [ "$before" = "$(tree_state "$target")" ] || fail "$name: the target changed"

        local lines=() finding count=0
        IFS=';' read -ra findings <<<"$findings"
        for finding in "${findings[@]}"; do lines+=("${finding//\//$s}"); count=$((count + 1)); done
        run_preview 4 "$(sw check)"
        expect_transcript "${lines[@]}" "package.sha256: note: the package is sealed; $matched files match the seal" \
            "0 warnings, $count errors"
    done <<'EOT'
byte_changed|printf 'new apq' >files/app.exe|files/app.exe: its bytes differ from package.sha256|3|files/app.exe: error: its bytes differ from package.sha256
file_removed|rm files/bin/tool.dll|files/bin/tool.dll: package.sha256 lists it, and the package lacks it|3|files/bin/tool.dll: error: package.sha256 lists it, and the package lacks it
file_added|printf 'extra' >NoUpdateFiles/conf/extra.ini|NoUpdateFiles/conf/extra.ini: package.sha256 does not list it|4|NoUpdateFiles/conf/extra.ini: error: package.sha256 does not list it
all_three|printf 'x' >files/app.exe; rm files/bin/tool.dll; printf 'extra' >files/extra.txt|files/app.exe: its bytes differ from package.sha256|2|files/app.exe: error: its bytes differ from package.sha256;files/bin/tool.dll: error: package.sha256 lists it, and the package lacks it;files/extra.txt: error: package.sha256 does not list it
EOT
}

# What a seal cannot vouch for is refused, and nothing is written: a package without a command
# file, a link in the package (Linux).
case_seal_refusals() {
    put pkg/files/app.exe "new app"
    run_preview 3 "$(sw seal)"
    expect_transcript "エラー： コマンドファイルが有りません"
    expect_absent pkg/package.sha256
    [ "$wine_mode" = 1 ] && return 0  # Wine shows a Unix link as what it names
    command_file ":WIN32"
    ln -s app.exe "$pkg/files/alias.exe"
    run_preview 3 --seal
    expect_transcript "files/alias.exe: a link, which a seal cannot vouch for" "not sealed: nothing was written"
    expect_absent pkg/package.sha256
}
