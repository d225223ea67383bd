# One run of Moravel at a time: a start while another run is going on changes nothing and ends
# with 5. The first run is held inside its copy (Linux: the kill library's hold at its first file
# in the target; Wine: the stand-in copy program's hold before it copies) until the case lets it go.

readonly T_ANOTHER_RUN='エラー： 他のMoravelが実行中です。終了してからやり直してください'

# start_held_run ARGS...: starts the program with ARGS in the background as the run "first" (see
# moravel_start) and returns once it is held inside its copy; let_go lets it go on.
start_held_run() {
    rm -rf "$work/hold"
    mkdir -p "$work/hold"
    if [ "$wine_mode" = 1 ]; then
        XCOPY_HOLD=$(native "$work/hold") moravel_start first "$@"
    else
        [ -n "${MORAVEL_KILL_LIBRARY:-}" ] || skip "no kill library built"
        HOLD_AT="after:create:1:$target/" HOLD_FOLDER=$work/hold kill_prefix ""
        mv "$work/killed.sh" "$work/held.sh"
        RUN_PREFIX=$work/held.sh moravel_start first "$@"
    fi
    local i
    for ((i = 0; i < 1200; i++)); do
        [ -e "$work/hold/held" ] && return 0
        background_running first || break
        sleep 0.1
    done
    fail "the first run was not held inside its copy"
    let_go
    moravel_join first 0
    finish
}
let_go() { : >"$work/hold/go"; }

# The package of the held run: a release over an installed one, upgraded silently (expect_upgraded).
held_package() {
    command_file ":WIN32"
    release_package
    put target/old.txt "old"
}
# No journal of the case's runs says that a run was put back.
expect_nothing_recovered() {
    local journals
    journals=$(find "$(state_folder)/logs" "$work" -maxdepth 1 -name '*.log' 2>/dev/null || true)
    if [ -n "$journals" ] && grep -l '^recovered ' $journals; then fail "a journal says a run was put back"; fi
}
# snapshot_held: the target, the running run's journal and the program's state folder (the note
# of the pending run, the lock file; journals of other starts left out) as they are;
# expect_held_snapshot: as they were at the snapshot.
held_state() {
    tree_state "$target"
    sha1sum "$work/first.log"
    (cd "$(state_folder)" && find . -path ./logs -prune -o -printf '%p %y %s %T@\n' | sort &&
        find . -path ./logs -prune -o -type f -print0 | sort -z | xargs -0 -r sha1sum)
}
snapshot_held() { held_state >"$work/snap.held"; }
expect_held_snapshot() {
    diff -u "$work/snap.held" <(held_state) || fail "$1 changed the target, the state or the running run's journal"
}

# While a silent run copies: a second start as a silent run (also a retry with the same journal,
# also one that waits a second), as the dialog of another package with an empty-folder block, and
# as an undo each ends with 5 and changes nothing; a preview and the package check still work.
# The first run then ends as if alone, and no journal says a run was put back.
case_another_run() {
    held_package
    rm -rf "$(state_folder)/logs"
    mkdir -p "$(state_folder)/logs"
    local dir
    dir=$(native "$target")
    start_held_run /silent "/dir=$dir" "/log=$(native "$work/first.log")"
    snapshot_held

    echo "=== silent"
    run_silent 5 /silent "/dir=$dir"
    expect_transcript "error: $T_ANOTHER_RUN"
    # Its own journal in the default place, beside the running run's.
    local busy
    busy=$(find "$(state_folder)/logs" -name '*-busy.log')
    [ "$(printf '%s\n' "$busy" | grep -c .)" -eq 1 ] || fail "expected one journal of the busy start: $busy"
    expect_journal_line "$busy" "message error $T_ANOTHER_RUN"
    expect_journal_line "$busy" "outcome busy, exit code 5"
    rm -f "$busy"
    expect_held_snapshot "a silent start"

    echo "=== silent retried with the running run's journal"
    run_silent 5 /silent "/dir=$dir" "/log=$(native "$work/first.log")"
    expect_transcript "error: $T_ANOTHER_RUN"
    expect_held_snapshot "a retried silent start"

    echo "=== silent waiting a second"
    if [ "$wine_mode" = 1 ]; then run_silent 5 /silent "/dir=$dir" /WAIT=1; else run_silent 5 --silent "--dir=$dir" --wait=1; fi
    expect_transcript "error: $T_ANOTHER_RUN"
    rm -f "$(state_folder)"/logs/*-busy.log
    expect_held_snapshot "a waiting silent start"

    echo "=== dialog"
    command_file ":X64" ":EMPTY_DIR_LIST_START" "logs" ":EMPTY_DIR_LIST_END"
    put pkg/files/logs/a.log "a"
    run_moravel 5 <<<""
    expect_transcript "message error \"$T_ANOTHER_RUN\""
    expect_file pkg/files/logs/a.log "a"
    expect_held_snapshot "a dialog start"

    echo "=== undo"
    run_preview 5 /undo "/dir=$dir"
    expect_transcript "error: $T_ANOTHER_RUN"
    expect_held_snapshot "an undo"

    echo "=== preview and check"
    run_preview 0 /preview "/dir=$dir"
    # The run may have set app.exe aside already (the saving comes before the copy).
    grep -Eq '^copy (new|replace) app\.exe$' "$work/out.txt" || fail "the preview does not plan app.exe"
    run_preview 0 /check
    expect_held_snapshot "a preview or a check"

    let_go
    moravel_join first 0
    expect_transcript_of first "終了しました"
    expect_journal_line "$work/first.log" "outcome done, exit code 0"
    expect_upgraded
    expect_nothing_recovered
}
# expect_transcript_of NAME LINES...: the transcript of the background run NAME, exactly.
expect_transcript_of() {
    local name=$1
    shift
    diff -u <(printf '%s\n' "$@") "$work/$name.txt" || fail "the transcript of $name differs"
}

# A silent run with "/wait" started while another runs waits for it and then upgrades its own
# target; the held run and the waiting one both end with 0. (On Linux the case also sees that the
# waiting run tried the lock before the first was let go; Wine has no such hook.)
case_wait_for_run() {
    held_package
    cp -a "$target" "$work/target2"
    start_held_run /silent "/dir=$(native "$target")" "/log=$(native "$work/first.log")"
    if [ "$wine_mode" = 1 ]; then
        moravel_start second /silent "/dir=$(native "$work/target2")" "/log=$(native "$work/second.log")" /wait=600
    else
        LOG=$work/second-calls.log kill_prefix ""
        RUN_PREFIX=$work/killed.sh moravel_start second --silent "--dir=$work/target2" "--log=$work/second.log" --wait=600
        local i
        for ((i = 0; i < 1200; i++)); do
            grep -q '^create .*/run\.lock$' "$work/second-calls.log" 2>/dev/null && break
            background_running second || break
            sleep 0.1
        done
        grep -q '^create .*/run\.lock$' "$work/second-calls.log" 2>/dev/null || fail "the waiting run never tried the lock"
    fi
    background_running second || fail "the waiting run ended while the first was held"
    let_go
    moravel_join first 0
    moravel_join second 0
    expect_transcript_of second "終了しました"
    expect_upgraded
    expect_file target2/app.exe "new app"
    expect_journal_line "$work/second.log" "outcome done, exit code 0"
    expect_nothing_recovered
}

# "/wait" takes a whole number of seconds, 0 or more; anything else is a usage error, with nothing
# done.
case_wait_usage() {
    held_package
    local value
    for value in "-1" "x" "" "1.5" "2s"; do
        run_silent 2 /silent "/dir=$(native "$target")" "/wait=$value"
        # The word as given, then what it should be.
        case "$(head -1 "$work/out.txt")" in
            "/wait=$value "*": use $(spelled @wait)=SECONDS") ;;
            *) fail "/wait=$value: the first line does not name the word and the spelling wanted" ;;
        esac
    done
    expect_file target/app.exe "old app"
    run_silent 0 /silent "/dir=$(native "$target")" /wait=0
    expect_upgraded
}
