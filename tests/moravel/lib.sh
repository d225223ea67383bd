# Helpers for Moravel's end-to-end cases: a package folder with a copy of the program in it, a
# target folder, a dialog script, and checks on the transcript and the files.
#
# Environment: MORAVEL_EXE (the program), MORAVEL_WORK (a folder for scratch files),
# MORAVEL_WINE=1 to run the Windows program under Wine: MORAVEL_WINE_CMD (default: wine) runs it,
# in the prefix the caller chose; exit status 77 from it means this host cannot run it.
set -euo pipefail
# shellcheck source=../lib/switches.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/switches.sh"

: "${MORAVEL_EXE:?MORAVEL_EXE must name the program}"
: "${MORAVEL_WORK:?MORAVEL_WORK must name a scratch folder}"
wine_mode=${MORAVEL_WINE:-0}

mkdir -p "$MORAVEL_WORK"
work=$(mktemp -d "$MORAVEL_WORK/case.XXXXXX")
pkg=$work/pkg
target=$work/target
mkdir -p "$pkg" "$target"
cp "$MORAVEL_EXE" "$pkg/"
exe_name=$(basename "$MORAVEL_EXE")
export MORAVEL_REGISTRY_DIR=$work/registry  # the Linux registry store of this case
# Journals and a killed run's note of the case's runs stay in its scratch folder, never in the real
# home. (Under Wine the profile of the test prefix decides %LOCALAPPDATA%: they stay in that prefix.)
export XDG_STATE_HOME=$work/state
failures=0

cleanup() {
    stop_private_prefix
    chmod -R u+w "$work" 2>/dev/null || true
    if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "(scratch files kept in $work)"; fi
}
trap cleanup EXIT

# The program's own state folder (journals, a killed run's note): the case's under Linux, the
# test prefix's %LOCALAPPDATA%\Moravel under Wine.
state_folder() {
    if [ "$wine_mode" = 1 ]; then
        local local_data
        local_data=$(find "$MT_WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name 'Local' -path '*AppData*' | head -1)
        [ -n "$local_data" ] || { echo "no local application data folder in the prefix" >&2; return 1; }
        printf '%s/Moravel\n' "$local_data"
    else
        printf '%s/moravel\n' "$XDG_STATE_HOME"
    fi
}

# use_32bit_windows: under Wine, the case's runs from here on take place in a Wine prefix of its
# own that is a 32-bit Windows, where the 32-bit program finds no WOW64 (the shared prefix is a
# 64-bit one). Skips the case for the 64-bit build and where this host runs no 32-bit code.
private_prefix=
use_32bit_windows() {
    local wine_env
    wine_env=$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh
    (. "$wine_env" "$MT_WINEPREFIX" && [ "$MT_WINE_RUNS_32BIT" = 1 ] && [ "$(mt_pe_machine "$MORAVEL_EXE")" = 014c ]) ||
        skip "a 32-bit Windows needs the 32-bit build on a host that runs 32-bit code"
    private_prefix=$work/win32-prefix
    # The server writes the registry (and the prefix's kind in it) when it ends.
    if ! (. "$wine_env" "$private_prefix" && WINEARCH=win32 wine wineboot -i </dev/null >"$work/wineboot.txt" 2>&1 &&
            /usr/lib/wine/wineserver -w </dev/null >>"$work/wineboot.txt" 2>&1) ||
        ! grep -q '^#arch=win32' "$private_prefix/system.reg" 2>/dev/null; then
        cat "$work/wineboot.txt"
        fail "no 32-bit Wine prefix could be made"
        finish
    fi
    export MT_WINEPREFIX=$private_prefix
}
# Ends the wineserver of the case's own prefix, before its folder goes.
stop_private_prefix() {
    [ -n "$private_prefix" ] || return 0
    (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$private_prefix" &&
        /usr/lib/wine/wineserver -k </dev/null >/dev/null 2>&1) || true
}

# The path as the program sees it (under Wine through drive Z:, the root of the file system).
native() {
    if [ "$wine_mode" = 1 ]; then printf 'Z:%s\n' "${1//\//\\}"; else printf '%s\n' "$1"; fi
}
# The separator the program builds paths with.
sep() { if [ "$wine_mode" = 1 ]; then printf '\\'; else printf '/'; fi; }

# command_file LINES...: writes command.mrv with CR LF line ends.
command_file() {
    : >"$pkg/command.mrv"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$pkg/command.mrv"; done
}

# put FILE CONTENT: a file below $work (folders created).
put() {
    mkdir -p "$(dirname "$work/$1")"
    printf '%s' "$2" >"$work/$1"
}

# moravel_exec FOLDER OUT ERR SCRIPT ARGS...: runs the program of the package FOLDER with ARGS on
# the dialog script file SCRIPT (none when empty), in $work; its standard output in the file OUT,
# its standard error in ERR (OUT ends in ".txt"; Wine's raw output goes beside it as ".raw").
# Returns its exit status (77: this host cannot run it).
moravel_exec() {
    local folder=$1 out=$2 err=$3 script=$4
    shift 4
    local status=0
    if [ "$wine_mode" = 1 ]; then
        (cd "$work" && DIALOG_SCRIPT=${script:+$(native "$script")} WINEDEBUG=-all \
            ${MORAVEL_WINE_CMD:-wine} "$folder/$exe_name" "$@" >"${out%.txt}.raw" 2>"$err" </dev/null) || status=$?
        # A hidden console program (the copy) gets a headless console from Wine, which writes to the
        # Unix standard output it inherited: the copy's closing count is not part of the transcript.
        tr -d '\r' <"${out%.txt}.raw" | grep -Ev '^[0-9]+ File\(s\) copied$' >"$out" || true
    else
        # RUN_PREFIX: a command to run the program under, such as "setarch i686".
        (cd "$work" && DIALOG_SCRIPT=$script ${RUN_PREFIX:-} "$folder/$exe_name" "$@" >"$out" 2>"$err" \
            </dev/null) || status=$?
    fi
    return "$status"
}

# expect_status STATUS EXPECTED OUT ERR ARGS...: shows the transcript OUT and the standard error
# ERR of a run with ARGS, and fails the case when it ended with STATUS, not EXPECTED.
expect_status() {
    local status=$1 expected=$2 out=$3 err=$4
    shift 4
    [ "$status" -eq 77 ] && skip "this host cannot run the Windows program"
    stable_journal_names "$out"
    echo "--- output${*:+ of $*}"
    cat "$out"
    if [ -s "$err" ]; then echo "--- stderr"; cat "$err"; fi
    if [ "$status" -ne "$expected" ]; then fail "the program${*:+ ($*)} exited with status $status, expected $expected"; fi
}

# moravel_run STATUS SCRIPT ARGS...: runs the program with ARGS on the dialog script file SCRIPT
# (none when empty: the console modes); its standard output in $work/out.txt. STATUS is the exit
# code the run must end with (0 done, 1 cancelled, 2 bad usage, 3 refused, 4 failed, 5 busy).
moravel_run() {
    local expected=${1:?moravel_run needs the expected exit code} script=$2
    shift 2
    local status=0
    moravel_exec "$pkg" "$work/out.txt" "$work/err.txt" "$script" "$@" || status=$?
    expect_status "$status" "$expected" "$work/out.txt" "$work/err.txt" "$@"
}

# moravel_start NAME ARGS...: starts the program with ARGS (and an empty dialog script) in the
# background, from a copy of the package as it is now ($work/NAME-pkg), so that the case may change
# the package for later starts. moravel_join NAME STATUS waits for it; its transcript is then
# $work/NAME.txt.
declare -A background_runs=()
moravel_start() {
    local name=$1
    shift
    rm -rf "$work/$name-pkg"
    cp -a "$pkg" "$work/$name-pkg"
    : >"$work/$name-script.txt"
    rm -f "$work/$name.status"
    (
        status=0
        moravel_exec "$work/$name-pkg" "$work/$name.txt" "$work/$name-err.txt" "$work/$name-script.txt" "$@" || status=$?
        echo "$status" >"$work/$name.status"
    ) &
    background_runs[$name]=$!
}
moravel_join() {
    local name=$1 expected=$2
    wait "${background_runs[$name]}" || true
    expect_status "$(cat "$work/$name.status" 2>/dev/null || echo -1)" "$expected" "$work/$name.txt" "$work/$name-err.txt" "($name)"
}
# background_running NAME: whether the run started as NAME has not ended yet.
background_running() { [ ! -e "$work/$1.status" ] && kill -0 "${background_runs[$1]}" 2>/dev/null; }

# stable_journal_names FILE: a journal in the default place is named after the start time of its
# run; where a message names one (that must be there), FILE says "詳細: JOURNAL" in its place. (A
# file the command line names stays as it is.)
stable_journal_names() {
    local named='詳細: [^"]*[/\\]logs[/\\]+[0-9]{8}-[0-9]{6}(-[0-9]+)?\.log' name
    while read -r name; do
        [ -f "$(state_folder)/logs/$name" ] || fail "a message names the journal $name, which is not in the journal folder"
    done < <(grep -oE "$named" "$1" | grep -oE '[^/\\]+$')
    sed -i -E "s#$named#詳細: JOURNAL#g" "$1"
}

# run_moravel STATUS: runs the program with the dialog script read from stdin (see moravel_run).
run_moravel() {
    cat >"$work/script.txt"
    moravel_run "${1:?run_moravel needs the expected exit code}" "$work/script.txt"
}

# run_silent STATUS ARGS...: runs the program with ARGS and an empty dialog script (a window that
# opens shows in the transcript); what it prints is the transcript $work/out.txt.
run_silent() {
    local expected=${1:?run_silent needs the expected exit code}
    shift
    : >"$work/script.txt"
    moravel_run "$expected" "$work/script.txt" "$@"
}

# expect_journal_line FILE LINE: a whole line of a journal (found below $work).
expect_journal_line() {
    if [ ! -f "$1" ]; then fail "no journal $1"; return; fi
    grep -Fxq -- "$2" "$1" || fail "journal $(basename "$1") lacks the line: $2"
}

# pick_target_and_start STATUS: the usual run: pick the target folder, press Start, end with STATUS.
pick_target_and_start() {
    run_moravel "$1" <<EOS
click 1001
folder $(native "$target")
click 1
EOS
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Transcript lines are compared whole.
expect_line() { grep -Fxq -- "$1" "$work/out.txt" || fail "missing transcript line: $1"; }
expect_no_line() { if grep -Fxq -- "$1" "$work/out.txt"; then fail "unexpected transcript line: $1"; fi; }
# The transcript from its first line, exactly.
expect_transcript() {
    if ! diff -u <(printf '%s\n' "$@") "$work/out.txt"; then fail "transcript differs"; fi
}
expect_file() { # PATH CONTENT
    if [ ! -f "$work/$1" ]; then fail "missing file $1"; return; fi
    [ "$(cat "$work/$1")" = "$2" ] || fail "$1 holds '$(cat "$work/$1")', expected '$2'"
}
expect_folder() { [ -d "$work/$1" ] || fail "missing folder $1"; }
expect_absent() { [ ! -e "$work/$1" ] || fail "$1 should not exist"; }

# registry_value KEY NAME: prints the string value NAME under HKEY_CURRENT_USER\KEY as the program
# left it: from the case's Linux registry store, or from the Wine prefix through `reg query`.
registry_value() {
    local key=$1 name=$2
    if [ "$wine_mode" = 1 ]; then
        # Through a file: processes Wine starts on the side may hold a pipe open.
        : >"$work/reg.raw"
        (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$MT_WINEPREFIX" &&
            "$MT_WINE_LOADER" reg query "HKCU\\$key" /v "$name" </dev/null >"$work/reg.raw" 2>/dev/null) || true
        iconv -f CP932 -t UTF-8 <"$work/reg.raw" | tr -d '\r' |
            NAME=$name awk '$1 == ENVIRON["NAME"] && $2 == "REG_SZ" { sub(/^[ \t]*[^ \t]+[ \t]+REG_SZ[ \t]+/, ""); print; exit }'
    else
        local store=$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg
        [ -f "$store" ] || return 0
        # Through the environment: awk -v would take the backslashes for escapes.
        tr -d '\r' <"$store" | SECTION="[HKEY_CURRENT_USER\\$key]" START="\"$name\"=\"" awk '
            BEGIN { section = ENVIRON["SECTION"]; start = ENVIRON["START"] }
            /^\[/ { inside = ($0 == section) }
            inside && index($0, start) == 1 {
                text = substr($0, length(start) + 1, length($0) - length(start) - 1)
                gsub(/\\\\/, "\001", text); gsub(/\\"/, "\"", text); gsub(/\001/, "\\", text)
                print text; exit
            }'
    fi
}
# registry_key_exists KEY: whether HKEY_CURRENT_USER\KEY exists (as a key or above one).
registry_key_exists() {
    local key=$1
    if [ "$wine_mode" = 1 ]; then
        (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$MT_WINEPREFIX" &&
            "$MT_WINE_LOADER" reg query "HKCU\\$key" </dev/null >/dev/null 2>&1)
    else
        local store=$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg
        [ -f "$store" ] || return 1
        tr -d '\r' <"$store" | SECTION="[HKEY_CURRENT_USER\\$key" awk '
            BEGIN { section = ENVIRON["SECTION"] }
            $0 == section "]" || index($0, section "\\") == 1 { found = 1 }
            END { exit !found }'
    fi
}
expect_no_registry_key() { if registry_key_exists "$1"; then fail "registry key $1 should not exist"; fi; }
expect_registry_key() { registry_key_exists "$1" || fail "missing registry key $1"; }

expect_registry_value() { # KEY NAME VALUE
    local got
    got=$(registry_value "$1" "$2") || got="(not read)"
    [ "$got" = "$3" ] || fail "registry value $2 under $1 holds '$got', expected '$3'"
}

# tree_state DIR [MODE]: every name below DIR and the checksum of every file, relative to DIR.
#   exact (default): with type, size, mode, write time and link text: what an upgrade that was put
#     back must leave exactly as it was. (The change time is left out: no program can set it back.
#     Windows keeps times to 100 ns.)
#   content: names, types and checksums only: two trees made by different runs.
#   untouched: exact plus the change time, the harness's own files left out: what a run that must
#     change nothing (a preview) leaves.
tree_state() {
    local dir=$1 mode=${2:-exact} digits=10 format='%p %y %s %m %T@ %l\n'
    [ "$wine_mode" = 1 ] && digits=7
    local harness=(-false) depth=()
    case $mode in
        content) format='%p %y\n' ;;
        untouched)
            format='%p %y %s %m %T@ %C@ %l\n' depth=(-mindepth 1)  # the case folder itself takes the harness's files
            harness=(-name out.txt -o -name out.raw -o -name err.txt -o -name script.txt -o -name 'snap.*'
                     -o -name preview.txt -o -name before -o -name reg.raw) ;;
    esac
    (cd "$dir" && {
        find . "${depth[@]}" \( "${harness[@]}" \) -prune -o -printf "$format" |
            sed -E "s/ ([0-9]+\.[0-9]{$digits})[0-9]* / \1 /g" | sort
        find . \( "${harness[@]}" \) -prune -o -type f -print0 | sort -z | xargs -0 -r sha1sum
    })
}
# expect_same_tree BEFORE DIR: DIR is as the tree_state output in the file BEFORE recorded it.
expect_same_tree() {
    if ! diff -u "$1" <(tree_state "$2"); then fail "$2 is not as it was"; fi
}

# run_preview STATUS ARGS...: runs the program with ARGS (a preview, an undo) and no dialog script
# (see moravel_run).
run_preview() {
    local expected=${1:?run_preview needs the expected exit code}
    shift
    moravel_run "$expected" "" "$@"
}

# Ends the case as skipped (ctest: SKIP_RETURN_CODE 77).
skip() {
    echo "skipped: $*"
    exit 77
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "passed"
}

# Transcript texts of the program.
readonly T_OPEN='dialog 102 open "Moravel"'
readonly T_PICKER='folder-picker "インストール先のフォルダを選択して下さい。"'
readonly T_FINISHED='message "終了しました"'
readonly T_COPY_FAILED='エラー： ファイルのコピーに失敗しました'
readonly T_ROLLED_BACK='message error "元のバージョンに戻しました"'
readonly T_TOOLBAR_FAILED='エラー： ツールバー設定ファイルを更新できませんでした'
readonly T_UNDELETED='エラー： 削除できないファイルがありました'
readonly T_PATH_TOO_LONG='エラー： パスが長すぎるファイルがあります'
readonly T_NO_SPACE='エラー： インストール先の空き容量が足りません'
readonly T_DETAILS='詳細: JOURNAL'  # the last line of a failure message (see stable_journal_names)
readonly T_REGISTRY_FAILED='message error "レジストリの書き込みに失敗しました"'
readonly T_NO_FOLDER='message "インストール先フォルダが選択されていません"'
readonly T_NO_PREVIOUS='エラー： 指定フォルダに旧バージョンが有りません'
readonly T_NO_COMMAND_FILE='message "エラー： コマンドファイルが有りません"'
readonly T_OS_32BIT='message "エラー： ご使用のＯＳは３２ビットです"'
readonly T_NOTICE='ご使用のＯＳは６４ビットですがインストールファイルは３２ビット対応です'

# The system's words for a read-only file that a step would write or delete: the C library's on
# Linux; under Wine FormatMessage's in the prefix's language, Japanese where Wine has it (the last
# transcript tells which).
denied() {
    if [ "$wine_mode" = 0 ]; then
        printf 'Permission denied'
    elif grep -Fq 'アクセスが拒否されました。' "$work/out.txt" 2>/dev/null; then
        printf 'アクセスが拒否されました。'
    else
        printf 'Access is denied.'
    fi
}

# A text as the transcript quotes it.
quoted() {
    local s=${1//\\/\\\\}
    s=${s//\"/\\\"}
    printf '"%s"' "$s"
}

# error_box LINE...: the transcript line of an error message of these lines.
error_box() {
    local text="" line
    for line in "$@"; do
        line=$(quoted "$line")
        text+=${text:+\\n}${line:1:${#line}-2}
    done
    printf 'message error "%s"\n' "$text"
}
# expect_error_box FIRST_LINE, expect_no_error_box FIRST_LINE: an error message starts with that
# line, or none does.
error_box_shown() { grep -Fq -- "message error $(quoted "$1" | head -c -1)" "$work/out.txt"; }
expect_error_box() { error_box_shown "$1" || fail "missing message: $1"; }
expect_no_error_box() { if error_box_shown "$1"; then fail "unexpected message: $1"; fi; }

# The dump of the installer dialog: edit box text, browse button state, notice text.
dialog_dump() { # FOLDER_TEXT enabled|disabled NOTICE
    printf '%s\n' 'control 1 button enabled "開始"' 'control 2 button enabled "キャンセル"' \
        "control 1000 edit enabled $(quoted "$1")" 'control -1 static enabled "インストール先フォルダ"' \
        "control 1001 button $2 \"インストール先フォルダを選択する\"" "control 1002 static enabled $(quoted "$3")" \
        'control 1003 static enabled ""'  # the status line, empty except while a run works
}
readonly NO_FOLDER_TEXT='インストール先フォルダが選択されていません'

# full_snapshot DIR: everything an exact undo must give back of every name below DIR: type, mode
# with its set-id bits, owner and group, link count, size, write time, link text, and each file's
# checksum (the change time is left out: no program can set it back).
full_snapshot() {
    local digits=10
    [ "$wine_mode" = 1 ] && digits=7
    (cd "$1" && {
        find . -printf '%p %y %m %u:%g %n %s %T@ %l\n' | sed -E "s/ ([0-9]+\.[0-9]{$digits})[0-9]* / \1 /g" | sort
        find . -type f -print0 | sort -z | xargs -0 -r sha1sum
    })
}
# registry_snapshot KEY: every value below HKEY_CURRENT_USER\KEY with its type and bytes, as the
# store holds them (Linux: the store file's sections; Windows: reg query's listing).
registry_snapshot() {
    local key=$1
    if [ "$wine_mode" = 1 ]; then
        : >"$work/reg.raw"
        (. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$MT_WINEPREFIX" &&
            "$MT_WINE_LOADER" reg query "HKCU\\$key" /s </dev/null >"$work/reg.raw" 2>/dev/null) || true
        tr -d '\r' <"$work/reg.raw"
    else
        local store=$MORAVEL_REGISTRY_DIR/HKEY_CURRENT_USER.reg
        [ -f "$store" ] || return 0
        tr -d '\r' <"$store" | SECTION="[HKEY_CURRENT_USER\\$key" awk '
            BEGIN { section = ENVIRON["SECTION"] }
            /^\[/ { inside = ($0 == section "]" || index($0, section "\\") == 1) }
            inside'
    fi
}
