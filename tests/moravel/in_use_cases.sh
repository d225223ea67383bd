# Files of the target that another program holds. Linux: the locks of the platform's exclusive
# opens, taken by flock(1); Wine: the helper hold_file, a program with the file open without
# sharing. A run that finds one changes nothing; a run that meets a brief hold retries.

readonly T_IN_USE='エラー： 次のファイルが他のプログラムで使用中です。プログラムを終了してから再試行してください'

# hold NAME FILE UNTIL: another program holds FILE (below $work) until the file UNTIL exists, or
# for UNTIL milliseconds when it is a number; returns once FILE is held. The holder is NAME
# (join_holder NAME waits for it).
declare -A holders=()
hold() {
    local name=$1 file=$work/$2 until=$3 ready=$work/$1.ready
    rm -f "$ready"
    if [ "$wine_mode" = 1 ]; then
        [ -n "${MORAVEL_HOLD_FILE:-}" ] || skip "no holder program built"
        local go=$until
        [[ $until =~ ^[0-9]+$ ]] || go=$(native "$work/$until")
        (WINEDEBUG=-all ${MORAVEL_WINE_CMD:-wine} "$MORAVEL_HOLD_FILE" "$(native "$file")" "$(native "$ready")" "$go" \
            </dev/null >/dev/null 2>&1) &
    elif [[ $until =~ ^[0-9]+$ ]]; then
        flock "$file" bash -c ': >"$1"; sleep "$2"' _ "$ready" "$(printf '%d.%03d' $((until / 1000)) $((until % 1000)))" &
    else
        flock "$file" bash -c ': >"$1"; for ((i = 0; i < 3000; i++)); do [ -e "$2" ] && exit; sleep 0.1; done' \
            _ "$ready" "$work/$until" &
    fi
    holders[$name]=$!
    local i
    for ((i = 0; i < 600; i++)); do
        [ -e "$ready" ] && return 0
        sleep 0.05
    done
    fail "$2 could not be held"
    finish
}
join_holder() { wait "${holders[$1]}" || true; }

# The released package over an installed one, whose app.exe (replaced by the copy) and old.txt (on
# the deletion list) other programs hold until the case creates "release".
held_target() {
    command_file ":WIN32" ":DEL_START" "old.txt" ":DEL_END"
    release_package
    put target/old.txt "old"
    hold holder target/app.exe release
    hold deletion_holder target/old.txt release
    tree_state "$target" >"$work/before"
}
release_holders() {
    : >"$work/release"
    join_holder holder
    join_holder deletion_holder
}

# A silent run waits as long as /wait says, then ends busy with the held files named on the console
# and in the journal, having changed nothing; the preview names them too. Once the holder has
# ended, a run that waits for it succeeds.
case_files_in_use_silent() {
    held_target
    local dir
    dir=$(native "$target")
    local started=$SECONDS
    run_silent 5 /silent "/dir=$dir" "/log=$(native "$work/busy.log")" /wait=1
    [ $((SECONDS - started)) -ge 1 ] || fail "the run did not wait the second /wait asks for"
    expect_line "error: $T_IN_USE"
    grep -Eq '^error: app\.exe( \(.+\))?$' "$work/out.txt" || fail "the console does not name app.exe"
    expect_same_tree "$work/before" "$target"
    grep -Eq '^busy app\.exe( \(.+\))?$' "$work/busy.log" || fail "the journal does not name app.exe"
    grep -Eq '^busy old\.txt( \(.+\))?$' "$work/busy.log" || fail "the journal does not name old.txt"
    expect_journal_line "$work/busy.log" "outcome busy, exit code 5"
    if [ "$wine_mode" = 0 ]; then
        # Linux names the holder by its command.
        grep -Eq '^busy app\.exe \((.*, )?flock(, .*)?\)$' "$work/busy.log" || fail "the journal does not name flock"
    fi

    run_preview 0 "$(sw preview)" "/dir=$dir"
    grep -Eq '^busy app\.exe( \(.+\))?$' "$work/out.txt" || fail "the preview does not name app.exe"
    expect_same_tree "$work/before" "$target"

    echo "=== the holder ends while a run waits"
    moravel_start waiting /silent "/dir=$dir" "/log=$(native "$work/waiting.log")" /wait=120
    sleep 1
    background_running waiting || fail "the waiting run ended while the file was held"
    release_holders
    moravel_join waiting 0
    expect_upgraded
    expect_absent target/old.txt
    expect_journal_line "$work/waiting.log" "outcome done, exit code 0"
}

# The dialog asks: 再試行 looks again (still held: asked again), キャンセル ends with 1 and nothing
# changed. Once the holder has ended, Start upgrades without asking.
case_files_in_use_dialog() {
    held_target
    run_moravel 1 <<EOS
click 1001
folder $(native "$target")
click 1
answer retry
answer cancel
EOS
    # The message, then the held file on a line of its own (and its holders where known).
    local box
    box=$(quoted "$T_IN_USE")
    box="message retry-cancel ${box%\"}\\napp.exe"
    grep -F -- "$box" "$work/out.txt" | grep -Fq '\nold.txt' || fail "the box does not name old.txt"
    [ "$(grep -c -F -- "$box" "$work/out.txt")" -eq 2 ] || fail "expected the retry box naming app.exe twice"
    expect_no_line "$T_FINISHED"
    expect_same_tree "$work/before" "$target"

    release_holders
    pick_target_and_start 0
    if grep -q '^message retry-cancel' "$work/out.txt"; then fail "the box came with nothing held"; fi
    expect_line "$T_FINISHED"
    expect_upgraded
}

# A file of the deletion list that another program holds briefly while the run is under
# way (Linux: held at the saving's record before the deletions; Wine: in the copy) is retried, the
# retry journaled, and deleted once it is free.
case_brief_hold() {
    command_file ":WIN32" ":DEL_START" "old.txt" ":DEL_END"
    release_package
    put target/old.txt "old"
    rm -rf "$work/hold"
    mkdir -p "$work/hold"
    local dir
    dir=$(native "$target")
    if [ "$wine_mode" = 1 ]; then
        XCOPY_HOLD=$(native "$work/hold") moravel_start run /silent "/dir=$dir" "/log=$(native "$work/run.log")"
    else
        [ -n "${MORAVEL_KILL_LIBRARY:-}" ] || skip "no kill library built"
        HOLD_AT="after:create:2:.moravel-saved/state.txt" HOLD_FOLDER=$work/hold kill_prefix ""
        RUN_PREFIX=$work/killed.sh moravel_start run --silent "--dir=$dir" "--log=$work/run.log"
    fi
    local i
    for ((i = 0; i < 1200; i++)); do
        [ -e "$work/hold/held" ] && break
        background_running run || break
        sleep 0.1
    done
    [ -e "$work/hold/held" ] || fail "the run was not held before its deletions"
    # Held from before the deletions until the run has tried once and journaled its retry, so that
    # the hold is brief however slowly the run gets there.
    hold brief target/old.txt released
    : >"$work/hold/go"
    for ((i = 0; i < 1200; i++)); do
        grep -Eq '^retry old\.txt \(1\): ' "$work/run.log" 2>/dev/null && break
        background_running run || break
        sleep 0.05
    done
    : >"$work/released"
    moravel_join run 0
    join_holder brief
    expect_upgraded
    expect_absent target/old.txt
    grep -Eq '^retry old\.txt \(1\): .+' "$work/run.log" || fail "the journal has no retry of old.txt"
    expect_journal_line "$work/run.log" "delete old.txt: done"
    expect_journal_line "$work/run.log" "outcome done, exit code 0"
}
