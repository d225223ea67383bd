# Helpers for Tesslin's end-to-end cases on the scripted dialog backend: a fresh working folder
# per run (the settings file lives in the current folder), the dialog script from stdin, checks on
# the transcript and on the bytes of the files.
#
# Environment: TESSLIN_EXE (the program), TESSLIN_WORK (a folder for scratch files),
# TESSLIN_WINE=1 to run the Windows program under Wine in the prefix MT_WINEPREFIX.
set -euo pipefail

: "${TESSLIN_EXE:?TESSLIN_EXE must name the program}"
: "${TESSLIN_WORK:?TESSLIN_WORK must name a scratch folder}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
expected_dir=$here/expected
# shellcheck source=../lib/switches.sh
source "$here/../lib/switches.sh"
wine_mode=${TESSLIN_WINE:-0}
failures=0

# Ends the case as skipped (ctest: SKIP_RETURN_CODE 77).
skip() {
    echo "skipped: $*"
    exit 77
}

if [ "$wine_mode" = 1 ]; then
    # shellcheck source=../../scripts/wine-env.sh
    . "$root/scripts/wine-env.sh" "${MT_WINEPREFIX:?the Wine prefix fixture sets MT_WINEPREFIX}"
    if [ "$MT_WINE_RUNS_32BIT" = 0 ] && [ "$(mt_pe_machine "$TESSLIN_EXE")" = 014c ]; then
        skip "this host runs no 32-bit code (build with -DMT_WINDOWS_ARCH=x86_64 to run the Windows tests)"
    fi
fi

mkdir -p "$TESSLIN_WORK"
work=$(mktemp -d "$TESSLIN_WORK/case-XXXXXX")
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "(scratch files kept in $work)"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "passed"
}

# The path as the program sees it (under Wine through drive Z:, the root of the file system).
native() {
    if [ "$wine_mode" = 1 ]; then printf 'Z:%s\n' "${1//\//\\}"; else printf '%s\n' "$1"; fi
}

# fresh NAME: a new, empty working folder for one run; its path goes to $dir.
fresh() {
    dir=$work/$1
    rm -rf "$dir"
    mkdir -p "$dir"
}

# sample NAME [AS]: copies tests/tesslin/data/NAME into $dir.
sample() { cp "$here/data/$1" "$dir/${2:-$1}"; }

# run_tesslin STATUS ARGS...: runs the program in $dir with the dialog script read from stdin and
# expects the exit status STATUS (0 split and listed, 1 cancelled, 2 bad usage or script, 3 no
# dialog could be shown, 4 a file could not be written). Transcript in $dir.out, standard error in
# $dir.err (both outside the working folder). With file_size_limit=KB set (Linux only), the
# program's files cannot grow beyond that many KiB, as on a full disk (writes fail with EFBIG);
# with file_size_kills=1 as well, the system's signal for it ends the program there instead.
# With headless=1 the program gets no dialog script (and, run from a test, has no terminal).
run_tesslin() {
    local expected=$1
    shift
    cat >"$dir.script"
    local status=0 script_variable=DIALOG_SCRIPT
    [ -z "${headless:-}" ] || script_variable=UNUSED_DIALOG_SCRIPT
    if [ "$wine_mode" = 1 ]; then
        (cd "$dir" && env "$script_variable=$(native "$dir.script")" "$MT_WINE_LOADER" "$TESSLIN_EXE" "$@" \
            </dev/null >"$dir.out" 2>"$dir.err") || status=$?
    else
        (cd "$dir" && if [ -n "${file_size_limit:-}" ]; then
            if [ -z "${file_size_kills:-}" ]; then trap '' XFSZ; fi && ulimit -f "$file_size_limit"
        fi && exec env "$script_variable=$dir.script" "$TESSLIN_EXE" "$@" </dev/null >"$dir.out" 2>"$dir.err") ||
            status=$?
    fi
    echo "--- transcript ($(basename "$dir"))"
    cat "$dir.out"
    if [ -s "$dir.err" ]; then echo "--- stderr"; cat "$dir.err"; fi
    [ "$status" -eq "$expected" ] || fail "$(basename "$dir"): the program exited with status $status, expected $expected"
}

# expect_transcript LINES...: the transcript, exactly.
expect_transcript() {
    if ! diff -u <(printf '%s\n' "$@") "$dir.out"; then fail "transcript of $(basename "$dir") differs"; fi
}

# expect_same FILE EXPECTED: FILE (below $dir) holds the bytes of EXPECTED (below expected/).
expect_same() {
    if [ ! -f "$dir/$1" ]; then fail "missing file $1"; return; fi
    cmp "$dir/$1" "$expected_dir/$2" || fail "$1 differs from expected/$2"
}

# expect_files NAMES...: the working folder holds exactly these files (sorted by name).
expect_files() {
    local actual wanted
    actual=$(cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort)
    [ "$actual" = "$wanted" ] || fail "files in $(basename "$dir"): got [$(echo $actual)], wanted [$(echo $wanted)]"
}

# A text as the transcript quotes it.
quoted() {
    local s=${1//\\/\\\\}
    s=${s//\"/\\\"}
    s=${s//$'\r'/\\r}
    s=${s//$'\n'/\\n}
    s=${s//$'\t'/\\t}
    printf '"%s"' "$s"
}

readonly T_MAIN_OPEN='dialog 102 open "Tesslin"'
readonly T_LIST_OPEN='dialog 129 open "Dialog"'
readonly T_ABOUT_OPEN='dialog 100 open "バージョン情報 Tesslin"'
readonly T_WRITE_FAILED='エラー： ファイルの書き込みに失敗しました'
readonly DEFAULT_TEXT=$'%\r\n'
readonly T_PROOF_FAILED='エラー： 分割結果が入力と一致しません'
readonly T_MERGED='結合しました'
readonly T_MERGED_SAME='元のファイルと一致します'
readonly T_MERGED_DIFFERS='元のファイルと一致しません'
readonly T_MERGE_USAGE='エラー： 結合する _etc ファイルを指定してください'
readonly T_WARNINGS='注意： 警告が'
readonly T_MERGE_MISSING='エラー： ファイルが有りません'
readonly T_MERGE_EDITED='エラー： ファイル前付加・後付加が見つかりません'

# main_dump BEFORE AFTER ADDRESS RETURN END: the dump of the main dialog.
main_dump() {
    printf '%s\n' 'control 1 button enabled "実 行"' 'control 2 button enabled "ｷｬﾝｾﾙ"' \
        'control -1 static enabled "プログラム番号ごとにファイルを分割します"' 'control -1 group enabled ""' \
        "control 1000 edit enabled $(quoted "$1")" 'control -1 static enabled "ファイル前付加（改行注意）"' \
        "control 1002 edit enabled $(quoted "$2")" 'control -1 static enabled "ファイル後付加（改行注意）"' \
        "control 1001 edit enabled $(quoted "$3")" 'control -1 static enabled "プログラム・アドレス"' \
        "control 1003 edit enabled $(quoted "$4")" 'control -1 static enabled "復帰コード"' \
        "control 1004 edit enabled $(quoted "$5")" 'control -1 static enabled "終了コード"'
}
default_dump() { main_dump "$DEFAULT_TEXT" "$DEFAULT_TEXT" O M98 M30; }

# list_dump PATHS...: the dump of the file list, items in the order given.
list_dump() {
    printf '%s\n' 'control 1 button enabled "OK"' 'control -1 static enabled "新しく作成されたファイルリストです。"' \
        'control 1004 list enabled ""'
    local path
    for path in "$@"; do printf 'item %s\n' "$(quoted "$(native "$path")")"; done
}
