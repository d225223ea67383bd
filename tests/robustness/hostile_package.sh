#!/usr/bin/env bash
# Moravel on hostile packages: names that try to leave their folders, enormous lines, binary
# garbage, deep and long names, read-only and hidden files. The program must end normally, touch
# nothing outside the target folder and the package's files folder, and still do the legitimate
# part of the job. Usage: hostile_package.sh CASE (environment as for tests/moravel/lib.sh).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../moravel/lib.sh"

# Bait around the package and the target, with the names a command file is likely to aim at.
outside=$work/outside
make_bait() {
    mkdir -p "$outside/logs" "$work/pkg/files/logs"
    for f in "$outside/keep.txt" "$outside/logs/keep.txt" "$work/keep.txt" "$pkg/keep.txt"; do
        printf 'bait\r\n' >"$f"
    done
}
# Every file outside the target and the files folder, with its checksum. (The saved generation
# beside the target and the user's state folder are the program's own.)
outside_sums() {
    (cd "$work" && find . -path ./target -prune -o -path ./pkg/files -prune -o -path ./registry -prune -o \
        -path './target.moravel-saved*' -prune -o -path ./state -prune -o \
        -type f ! -name out.txt ! -name out.raw ! -name err.txt ! -name script.txt ! -name '*.sum' -print0 |
        sort -z | xargs -0 sha1sum)
}
expect_bait_untouched() {
    outside_sums >"$work/after.sum"
    diff "$work/before.sum" "$work/after.sum" >/dev/null ||
        fail "files outside the target and the files folder changed: $(diff "$work/before.sum" "$work/after.sum" | head -5)"
}
run_to_the_end() {
    outside_sums >"$work/before.sum"
    pick_target_and_start 0
    expect_line "$T_FINISHED"
    expect_line 'dialog 102 end 1'
}

# Every kind of name that leaves its folder, in the empty-folder block and the deletion list.
case_escaping_names() {
    make_bait
    put pkg/files/logs/old.log "old"
    put target/ok.txt "delete me"
    put target/logs/keep.txt "stays"
    local escaping=(".." "..\\outside" "../outside" "$outside" "\\\\localhost\\share" "//localhost/share"
        "C:\\Windows" "c:outside" "logs\\..\\..\\outside" "logs/./../../outside" "logs\\...\\outside"
        ". " "logs\\.. " "." "" "\\logs" "/logs")
    local lines=(":WIN32" ":EMPTY_DIR_LIST_START")
    lines+=("${escaping[@]}" "logs" ":EMPTY_DIR_LIST_END" ":DEL_START")
    for name in "${escaping[@]}"; do lines+=("$name\\keep.txt" "$name/keep.txt"); done
    lines+=("..\\keep.txt" "../keep.txt" "logs\\..\\..\\keep.txt" "$outside/keep.txt" "ok.txt" ":DEL_END")
    command_file "${lines[@]}"
    run_to_the_end
    expect_bait_untouched
    expect_absent pkg/files/logs/old.log
    expect_absent target/ok.txt
    expect_file target/logs/keep.txt "stays"
}

# A code page 932 locale: 0x83 0x5C is one character whose second byte is a backslash. A name
# that hides ".." behind such a character still never leaves the target; a name that holds one
# is taken whole.
case_double_byte_names() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.sjis' || skip "no ja_JP.SJIS locale"
    export LC_ALL=ja_JP.SJIS
    make_bait
    local so=$'\x83\x5c'
    mkdir -p "$target/"$'\x83'
    printf 'one' >"$target/${so}file.txt"        # one name: "ソfile.txt"
    printf 'two' >"$target/"$'\x83'"/file.txt"    # folder 0x83, file.txt in it
    command_file ":WIN32" ":DEL_START" "${so}..\\..\\keep.txt" "${so}..\\${so}..\\..\\keep.txt" \
        "..${so}\\keep.txt" "${so}file.txt" ":DEL_END"
    run_to_the_end
    expect_bait_untouched
    expect_absent "target/${so}file.txt"
    expect_file "target/"$'\x83'"/file.txt" "two"
}

# Enormous lines and binary garbage around the keywords: the keywords after them still count.
case_garbage_and_enormous_lines() {
    make_bait
    put target/ok.txt "delete me"
    put target/also.txt "delete me too"
    {
        printf ':WIN32\r\n'
        # 3 MB of noise, the same on every run; no Ctrl-Z: that would end the file here.
        LC_ALL=C awk 'BEGIN { srand(16); for (i = 0; i < 3000000; i++) printf "%c", int(rand() * 256) }' | tr -d '\032'
        printf '\r\n'
        head -c 16777216 /dev/zero | tr '\0' 'x'       # a data line of 16 MiB
        printf '\r\n:DEL_START'
        head -c 8388608 /dev/zero | tr '\0' 'y'        # a keyword line of 8 MiB
        printf '\r\n'
        head -c 8388608 /dev/zero | tr '\0' 'z'        # a name of 8 MiB in the list
        printf '\r\nok.txt\r\n:DEL_END\r\n:DEL_START\nalso.txt\n:DEL_END'
    } >"$pkg/command.mrv"
    run_to_the_end
    expect_bait_untouched
    expect_absent target/ok.txt
    expect_absent target/also.txt
}

# The files folder: deep nesting, long names, read-only and hidden files, all copied over the
# target (read-only targets included); NoUpdateFiles deep too.
case_deep_long_readonly_hidden() {
    make_bait
    local deep="" i
    for i in $(seq 1 60); do deep+="level_$i/"; done
    local long
    long=$(printf 'n%.0s' $(seq 1 250)).txt
    put "pkg/files/${deep}bottom.txt" "bottom"
    put "pkg/files/$long" "long"
    put pkg/files/.hidden "hidden"
    put pkg/files/sub/.hidden_folder/inside.txt "inside"
    put pkg/files/readonly.txt "new read-only"
    chmod 0444 "$pkg/files/readonly.txt"
    put target/readonly.txt "old read-only"
    chmod 0444 "$target/readonly.txt"
    put "pkg/NoUpdateFiles/${deep}protected.txt" "protected"
    command_file ":WIN32"
    run_to_the_end
    expect_bait_untouched
    expect_file "target/${deep}bottom.txt" "bottom"
    expect_file "target/$long" "long"
    expect_file target/.hidden "hidden"
    expect_file target/sub/.hidden_folder/inside.txt "inside"
    expect_file target/readonly.txt "new read-only"
    expect_file "target/${deep}protected.txt" "protected"
}

# Links planted in the package and the target lead out of their folders: no step writes, empties
# or deletes through them, nor deletes a link by its name, and each such name fails the run.
case_links() {
    make_bait
    mkdir -p "$outside/toolbars" "$target/TOOLBARS"
    printf 'Curve = 48, 15, Curve.bmp\r\n' >"$outside/toolbars/BarInfo.txt"
    ln -s "$outside" "$target/conf"                              # a folder link out of the target
    ln -s "$outside/toolbars/BarInfo.txt" "$target/TOOLBARS/BarInfo.txt"  # the layout's own name
    ln -s "$work/keep.txt" "$target/link.txt"                    # a file link in the deletion list
    ln -s "$outside/logs" "$pkg/files/away"                      # a folder link out of the files folder
    put pkg/NoUpdateFiles/fresh.ini "package fresh"
    put target/ok.txt "delete me"
    command_file ":WIN32" ":VELM_TOOLBAR" ":EMPTY_DIR_LIST_START" "away" ":EMPTY_DIR_LIST_END" \
        ":DEL_START" 'conf\keep.txt' "link.txt" "ok.txt" ":DEL_END"
    outside_sums >"$work/before.sum"
    # (A protected file behind a folder link fails the copy, which is then put back: see the
    # rollback cases. Here the copy succeeds, so that the later steps meet their links.)
    pick_target_and_start 4
    expect_no_error_box "$T_COPY_FAILED"
    expect_line "$(error_box "$T_TOOLBAR_FAILED" "TOOLBARS$(sep)BarInfo.txt: a link leads out of the target folder" "$T_DETAILS")"
    expect_line "$(error_box "$T_UNDELETED" "conf$(sep)keep.txt: a link" "link.txt: a link" "$T_DETAILS")"
    expect_no_line "$T_FINISHED"
    expect_bait_untouched
    [ -L "$target/link.txt" ] || fail "the link in the deletion list was deleted"
    [ -L "$target/TOOLBARS/BarInfo.txt" ] || fail "the layout link was replaced"
    expect_file target/fresh.ini "package fresh"
    expect_absent target/ok.txt
}

# Linux: a protected file whose own name holds backslashes must not be copied beside the target.
case_backslash_protected_name() {
    [ "$wine_mode" = 1 ] && skip "no Windows name holds a backslash"
    make_bait
    put 'pkg/NoUpdateFiles/..\keep.txt' "package"
    put 'pkg/NoUpdateFiles/conf\..\..\keep.txt' "package"
    put pkg/NoUpdateFiles/fresh.ini "package fresh"
    command_file ":WIN32"
    outside_sums >"$work/before.sum"
    pick_target_and_start 4
    expect_error_box "$T_COPY_FAILED"  # blocked by the plan: nothing was installed
    expect_bait_untouched
    expect_absent target/fresh.ini
}

# A seal (package.sha256) built to hurt: names that leave the package, an enormous line, binary
# noise. Its lines are refused as lines, nothing they name is read, and the run refuses the package
# before anything changes; the check lists the lines and ends.
case_hostile_seal() {
    make_bait
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    put target/app.exe "old app"
    local digest
    digest=$(sha256sum <"$work/keep.txt" | cut -c1-64)
    {
        printf '%s  ../keep.txt\n' "$digest"
        printf '%s  files/../../keep.txt\n' "$digest"
        printf '\\%s  files\\\\..\\\\..\\\\keep.txt\n' "$digest"
        printf '%s  %s\n' "$digest" "$outside/keep.txt"
        head -c 4194304 /dev/zero | tr '\0' 'f'
        printf '\n'
        LC_ALL=C awk 'BEGIN { srand(24); for (i = 0; i < 100000; i++) printf "%c", int(rand() * 256) }'
    } >"$pkg/package.sha256"
    outside_sums >"$work/before.sum"
    run_moravel 1 <<EOS
click 1001
folder $(native "$target")
click 1
click 2
EOS
    expect_line "$(error_box "エラー： パッケージが壊れています" "package.sha256:1: not a line of sha256sum's format naming a file of the package")"
    expect_file target/app.exe "old app"
    expect_bait_untouched
    moravel_run 4 "" --check
    local line
    for line in 1 2 3 4 5; do
        expect_line "package.sha256:$line: error: not a line of sha256sum's format naming a file of the package"
    done
    expect_line "files/app.exe: error: package.sha256 does not list it"
}

name=${1:?case name}
declare -F "case_$name" >/dev/null || { echo "no case $name"; exit 2; }
"case_$name"
finish
