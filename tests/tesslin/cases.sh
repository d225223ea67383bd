# Tesslin's end-to-end cases; run_case.sh runs one of them by name. Each run has a working folder
# of its own, which is also the folder of the settings file.

# No settings file: the dialog shows the defaults; Execute splits with them, lists the program
# files and saves the defaults.
case_defaults() {
    fresh run
    sample PART.NC
    run_tesslin 0 "$(native "$dir/PART.NC")" "~e01b4l0a" <<EOS
dump
click 1
dump
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" "$(default_dump)" "$T_LIST_OPEN" \
        "$(list_dump "$dir/PART_O0010.NC" "$dir/PART_O0020.NC")" 'dialog 129 end 1' 'dialog 102 end 1'
    expect_files PART.NC PART_etc.NC PART_O0010.NC PART_O0020.NC Tesslin.tbl
    expect_same PART_etc.NC part/PART_etc.NC
    expect_same PART_O0010.NC part/PART_O0010.NC
    expect_same PART_O0020.NC part/PART_O0020.NC
    expect_same Tesslin.tbl defaults.tbl
}

# Settings edited in the dialog: Enter starts new lines in the multi-line boxes and runs Execute
# in a one-line box; the split uses the edited values and the settings file keeps them for the
# next start.
case_edited_settings() {
    fresh run
    sample PROGS.NC
    run_tesslin 0 "$(native "$dir/PROGS.NC")" "~e01b4l0a" <<'EOS'
type 1000 %
focus 1000
key ENTER
key (
key n
key c
key )
key ENTER
type 1002 (end)\r\n%\r\n
type 1001 :
type 1003 M99
type 1004 M02
dump
focus 1003
key ENTER
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" "$(main_dump $'%\r\n(NC)\r\n' $'(END)\r\n%\r\n' : M99 M02)" \
        "$T_LIST_OPEN" 'dialog 129 end 1' 'dialog 102 end 1'
    expect_files PROGS.NC PROGS_etc.NC PROGS_O0100.NC PROGS_O0200.NC Tesslin.tbl
    expect_same PROGS_etc.NC progs/PROGS_etc.NC
    expect_same PROGS_O0100.NC progs/PROGS_O0100.NC
    expect_same PROGS_O0200.NC progs/PROGS_O0200.NC
    expect_same Tesslin.tbl progs/Tesslin.tbl

    # The next start shows what was saved.
    rm "$dir"/PROGS_*
    mv "$dir.out" "$dir.first.out"
    run_tesslin 1 "$(native "$dir/PROGS.NC")" "~e01b4l0a" <<'EOS'
dump
key ESCAPE
EOS
    expect_transcript "$T_MAIN_OPEN" "$(main_dump $'%\r\n(NC)\r\n' $'(END)\r\n%\r\n' : M99 M02)" 'dialog 102 end 2'
    expect_files PROGS.NC Tesslin.tbl
    expect_same Tesslin.tbl progs/Tesslin.tbl
}

# Cancel after editing, by the button, by Escape and by the close box: nothing is split and the
# settings file keeps its content. Letters come out upper case in the multi-line boxes only.
case_cancel() {
    local how
    for how in "click 2" "key ESCAPE" "syscommand 61536"; do
        fresh "${how// /_}"
        sample PART.NC
        sample Tesslin.tbl
        run_tesslin 1 "$(native "$dir/PART.NC")" "~e01b4l0a" <<EOS
dump
type 1000 %\r\nabc\r\n
type 1002 x%
focus 1001
key p
type 1003 m99
focus 1004
key m
key 2
dump
$how
EOS
        expect_transcript "$T_MAIN_OPEN" "$(main_dump $'%\r\n(SAVED)\r\n' "$DEFAULT_TEXT" O M99 M02)" \
            "$(main_dump $'%\r\nABC\r\n' 'X%' Op m99 M02m2)" 'dialog 102 end 2'
        expect_files PART.NC Tesslin.tbl
        cmp -s "$dir/Tesslin.tbl" "$here/data/Tesslin.tbl" || fail "$how: the settings file changed"
    done
}

# A settings file that holds no settings (empty, or text without a marker line): five empty
# boxes, not the defaults; Escape leaves the file as it was.
case_settings_without_values() {
    local name text
    for name in empty no_marker; do
        [ "$name" = empty ] && text='' || text=$'O1234\r\nM98\r\n'
        fresh "$name"
        sample PART.NC
        printf '%s' "$text" >"$dir/Tesslin.tbl"
        run_tesslin 1 "$(native "$dir/PART.NC")" "~e01b4l0a" <<EOS
dump
key ESCAPE
EOS
        expect_transcript "$T_MAIN_OPEN" "$(main_dump '' '' '' '' '')" 'dialog 102 end 2'
        expect_files PART.NC Tesslin.tbl
        cmp -s "$dir/Tesslin.tbl" <(printf '%s' "$text") || fail "$name: the settings file changed"
    done
}

# The input path on the command line. Each row: name | arguments (split at blanks) | the file-open
# dialog appears (yes/no) | the input file that is split.
case_command_line() {
    local rows=(
        # Blanks in the path need no quotes; what follows the marker is cut too.
        "blanks|@/My NC/PART.NC ~e01b4l0a -x|no|My NC/PART.NC"
        # The marker without a blank cuts the character before it.
        "no_blank|@/PART.NC~e01b4l0a|no|PART.N"
        # No marker: the whole command line is the path.
        "no_marker|@/PART.NC|no|PART.NC"
        # The marker alone, or nothing: no path, so the file-open dialog asks for one.
        "marker_alone|~e01b4l0a|yes|PART.NC"
        "empty||yes|PART.NC"
        # A file whose name starts like a switch is the input; a Linux path is no switch even
        # where it names no file (the file-open dialog then asks).
        "dash|-P.NC|no|-P.NC"
        "missing_path|@/missing/PART.NC|yes|PART.NC"
    )
    local row name args picker input
    for row in "${rows[@]}"; do
        IFS='|' read -r name args picker input <<<"$row"
        fresh "$name"
        mkdir -p "$dir/My NC"
        sample PART.NC
        sample PART.NC "My NC/PART.NC"
        sample PART.NC PART.N
        sample PART.NC -P.NC
        local words=() word
        for word in ${args//@/$dir}; do
            case $word in /*) word=$(native "$word") ;; esac
            words+=("$word")
        done
        if [ "$picker" = yes ]; then
            run_tesslin 0 "${words[@]}" <<EOS
click 1
file $(native "$dir/$input")
click 1
EOS
        else
            run_tesslin 0 "${words[@]}" <<EOS
click 1
click 1
EOS
        fi
        local stem=${input%.*} ext=${input##*.}
        local expected=("$T_MAIN_OPEN")
        [ "$picker" = no ] || expected+=(file-picker)
        expected+=("$T_LIST_OPEN" 'dialog 129 end 1' 'dialog 102 end 1')
        expect_transcript "${expected[@]}"
        for name in etc O0010 O0020; do
            [ -f "$dir/${stem}_$name.$ext" ] || fail "$row: missing ${stem}_$name.$ext"
            cmp -s "$dir/${stem}_$name.$ext" "$expected_dir/part/PART_$name.NC" || fail "$row: ${stem}_$name.$ext differs"
        done
    done

    # A path in quotes stays quoted and cannot be opened: the file-open dialog; cancelled, nothing
    # is split, and Execute still saves the settings. (Under Wine an argument holding a blank
    # reaches the program in quotes; on Linux the quotes are written into the argument.)
    fresh quoted
    mkdir -p "$dir/My NC"
    sample PART.NC "My NC/PART.NC"
    local quoted_arg
    if [ "$wine_mode" = 1 ]; then quoted_arg=$(native "$dir/My NC/PART.NC"); else quoted_arg="\"$dir/My NC/PART.NC\""; fi
    run_tesslin 1 "$quoted_arg" <<'EOS'
click 1
file cancel
EOS
    expect_transcript "$T_MAIN_OPEN" file-picker 'dialog 102 end 1'
    expect_files "My NC/PART.NC" Tesslin.tbl
    expect_same Tesslin.tbl defaults.tbl
}

# An input that cannot be opened: the file-open dialog asks until a file opens (the outputs then
# go beside the chosen file) or until it is cancelled (no output, the settings still saved).
case_file_open_dialog() {
    fresh answered
    mkdir -p "$dir/elsewhere"
    sample PART.NC elsewhere/PART.NC
    run_tesslin 0 "$(native "$dir/MISSING.NC")" "~e01b4l0a" <<EOS
click 1
file $(native "$dir/ALSO_MISSING.NC")
dump
file $(native "$dir/elsewhere/PART.NC")
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" file-picker file-picker file-picker "$T_LIST_OPEN" 'dialog 129 end 1' 'dialog 102 end 1'
    expect_files elsewhere/PART.NC elsewhere/PART_etc.NC elsewhere/PART_O0010.NC elsewhere/PART_O0020.NC Tesslin.tbl
    expect_same elsewhere/PART_O0010.NC part/PART_O0010.NC
    expect_same Tesslin.tbl defaults.tbl

    fresh cancelled
    run_tesslin 1 "$(native "$dir/MISSING.NC")" "~e01b4l0a" <<'EOS'
click 1
file cancel
EOS
    expect_transcript "$T_MAIN_OPEN" file-picker 'dialog 102 end 1'
    expect_files Tesslin.tbl
    expect_same Tesslin.tbl defaults.tbl
}

# The system menu's About entry (command 16) opens the About box over the main dialog, which
# stays open; other system commands leave the dialog alone.
case_about() {
    fresh run
    sample PART.NC
    run_tesslin 1 "$(native "$dir/PART.NC")" "~e01b4l0a" <<'EOS'
syscommand 16
dump
click 1
syscommand 61488
syscommand 19
key ESCAPE
EOS
    expect_transcript "$T_MAIN_OPEN" "$T_ABOUT_OPEN" 'control -1 icon enabled "128"' \
        'control -1 static enabled "Tesslin, Version 1.0"' 'control 1 button enabled "OK"' 'dialog 100 end 1' \
        "$T_ABOUT_OPEN" 'dialog 100 end 2' 'dialog 102 end 2'
    expect_files PART.NC
}

# The file list shows the created files in the list box's sort order, not in creation order;
# a number seen twice is one file, listed once, and warned about after the list.
case_sorted_list() {
    fresh run
    sample ORDER.NC
    run_tesslin 0 "$(native "$dir/ORDER.NC")" "~e01b4l0a" <<'EOS'
click 1
dump
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" "$T_LIST_OPEN" \
        "$(list_dump "$dir/ORDER_O0005.NC" "$dir/ORDER_O0020.NC" "$dir/ORDER_O0300.NC" "$dir/ORDER_O1000.NC" "$dir/ORDER_O12345.NC")" \
        'dialog 129 end 1' "message $(quoted "$T_WARNINGS 1 件あります"$'\n''O1000 appears 2 times; its programs are appended into one file')" \
        'dialog 102 end 1'
    local name
    for name in etc O0005 O0020 O0300 O1000 O12345; do expect_same "ORDER_$name.NC" "order/ORDER_$name.NC"; done
}

# The demo's sample with several programs, and a real NC file with LF line ends and a local
# subprogram after M30: the output bytes.
case_samples() {
    fresh parts
    cp "$root/demo/tesslin/PARTS.NC" "$dir/"
    run_tesslin 0 "$(native "$dir/PARTS.NC")" "~e01b4l0a" <<'EOS'
click 1
click 1
EOS
    local name
    for name in etc O1001 O1002 O1003; do expect_same "PARTS_$name.NC" "parts/PARTS_$name.NC"; done
    expect_files PARTS.NC PARTS_etc.NC PARTS_O1001.NC PARTS_O1002.NC PARTS_O1003.NC Tesslin.tbl

    fresh colors
    cp "$root/demo/tesslin/sample-colors.nc" "$dir/"
    run_tesslin 0 "$(native "$dir/sample-colors.nc")" "~e01b4l0a" <<'EOS'
click 1
click 1
EOS
    for name in etc O1234; do expect_same "sample-colors_$name.nc" "colors/sample-colors_$name.nc"; done
    expect_files sample-colors.nc sample-colors_etc.nc sample-colors_O1234.nc Tesslin.tbl
}

# An output that cannot be written: the message names the file on its second line, no file list
# follows, the settings are still saved, and the exit status is 4. Each row: name | what stands
# in the way | the file named | Linux only (yes/no).
case_write_failure() {
    local rows=(
        "folder|a folder where the second program file goes|PART_O0020.NC|no"
        # ulimit -f 64: the first program file fills exactly one 64 KiB buffer of the text file
        # layer up to the limit; only its last, smaller flush at the close fails.
        "full_disk|a program file that outgrows the disk at its close|BIG_O0010.NC|yes"
        "pipe|a named pipe where the remainder file goes|PART_etc.NC|yes"
        # A link is refused before anything is written.
        "device|a link to /dev/null where the first program file goes|PART_O0010.NC|yes"
    )
    local row name what reported linux_only
    for row in "${rows[@]}"; do
        IFS='|' read -r name what reported linux_only <<<"$row"
        if [ "$linux_only" = yes ] && [ "$wine_mode" = 1 ]; then continue; fi
        fresh "$name"
        local input=PART.NC kept=(PART.NC PART_etc.NC PART_O0010.NC) file_size_limit=
        sample PART.NC
        case $name in
            folder) mkdir "$dir/PART_O0020.NC" ;;
            full_disk)
                input=BIG.NC kept=(BIG.NC BIG_etc.NC BIG_O0010.NC)
                rm "$dir/PART.NC"
                { printf 'O0010\r\n'; for ((i = 0; i < 4200; i++)); do printf 'G01 X%04d Y2.0\r\n' "$i"; done
                  printf 'M30\r\n'; } >"$dir/BIG.NC"
                file_size_limit=64 ;;
            pipe) mkfifo "$dir/PART_etc.NC"; kept=(PART.NC) ;;
            device) ln -s /dev/null "$dir/PART_O0010.NC"; kept=(PART.NC) ;;
        esac
        run_tesslin 4 "$(native "$dir/$input")" "~e01b4l0a" <<'EOS'
click 1
EOS
        expect_transcript "$T_MAIN_OPEN" "message error $(quoted "$T_WRITE_FAILED"$'\n'"$(native "$dir/$reported")")" \
            'dialog 102 end 1'
        expect_files "${kept[@]}" Tesslin.tbl
        expect_same Tesslin.tbl defaults.tbl
        [ "$name" != pipe ] || [ -p "$dir/PART_etc.NC" ] || fail "$what: the pipe was replaced"
    done
}

# The settings file cannot be written: the split runs and lists its files as usual, no message
# appears, and the exit status is 4. A folder under that name, and on Linux a named pipe, which
# must not hang the start (the dialog then shows the defaults).
case_settings_not_saved() {
    local kind
    for kind in folder pipe; do
        if [ "$kind" = pipe ] && [ "$wine_mode" = 1 ]; then continue; fi
        fresh "$kind"
        sample PART.NC
        if [ "$kind" = folder ]; then mkdir "$dir/Tesslin.tbl"; else mkfifo "$dir/Tesslin.tbl"; fi
        run_tesslin 4 "$(native "$dir/PART.NC")" "~e01b4l0a" <<'EOS'
dump
click 1
click 1
EOS
        expect_transcript "$T_MAIN_OPEN" "$(default_dump)" "$T_LIST_OPEN" 'dialog 129 end 1' 'dialog 102 end 1'
        expect_files PART.NC PART_etc.NC PART_O0010.NC PART_O0020.NC
        expect_same PART_O0010.NC part/PART_O0010.NC
    done
}

# An input that is no readable file behaves as a missing one: the file-open dialog at once (a
# pipe without a writer must not hang the run). On Linux a named pipe, a device and a file
# without read permission; under Wine the device names NUL and CON.
case_special_input() {
    local inputs
    if [ "$wine_mode" = 1 ]; then inputs=(NUL CON); else inputs=(pipe /dev/null unreadable); fi
    local input path
    for input in "${inputs[@]}"; do
        # Not named after the device: a script file NUL.script would be the device itself.
        fresh "input_$(basename "$input")_"
        sample PART.NC
        case $input in
            pipe) mkfifo "$dir/INPUT.NC"; path=$dir/INPUT.NC ;;
            unreadable) sample PART.NC INPUT.NC; chmod 0200 "$dir/INPUT.NC"; path=$dir/INPUT.NC ;;
            /dev/null) path=/dev/null ;;
            *) path=$input ;;
        esac
        case $path in /*) path=$(native "$path") ;; esac
        run_tesslin 0 "$path" "~e01b4l0a" <<EOS
click 1
file $(native "$dir/PART.NC")
click 1
EOS
        expect_transcript "$T_MAIN_OPEN" file-picker "$T_LIST_OPEN" 'dialog 129 end 1' 'dialog 102 end 1'
        local expected=(PART.NC PART_etc.NC PART_O0010.NC PART_O0020.NC Tesslin.tbl)
        [ "$input" != unreadable ] || expected+=(INPUT.NC)
        expect_files "${expected[@]}"
        expect_same PART_O0010.NC part/PART_O0010.NC
    done
}

# Exit statuses without a run: a dialog script the program cannot follow (2), and on Linux no
# dialog script and no terminal, so the main dialog cannot be shown (3); neither writes a file.
case_no_run() {
    fresh bad_script
    sample PART.NC
    run_tesslin 2 "$(native "$dir/PART.NC")" "~e01b4l0a" <<'EOS'
no-such-command 1
EOS
    expect_files PART.NC

    if [ "$wine_mode" = 1 ]; then return; fi
    fresh no_terminal
    sample PART.NC
    local status=0
    # setsid: no controlling terminal either, so /dev/tty cannot stand in.
    (cd "$dir" && unset DIALOG_SCRIPT && exec setsid -w "$TESSLIN_EXE" "$dir/PART.NC" "~e01b4l0a" \
        </dev/null >"$dir.out" 2>&1) || status=$?
    [ "$status" -eq 3 ] || fail "without a terminal: status $status, expected 3 ($(cat "$dir.out"))"
    expect_files PART.NC
}

# Help, the version and usage errors print, exit and neither open a window nor touch a file. Each
# row: where (all|linux|wine) | the words ('@' the system's switch prefix) | exit status | the first
# line printed (USAGE: the usage's first line, VERSION: name and version).
case_command_line_usage() {
    local platform=linux title
    [ "$wine_mode" = 1 ] && platform=wine
    title=$(basename "$TESSLIN_EXE" .exe)
    local usage="usage: $title [FILE]"
    local version
    version="Tesslin $(rc_file_version "$root/splitter/app/Tesslin.rc")"
    local where line status first words
    while IFS='|' read -r where line status first; do
        [ "$where" = all ] || [ "$where" = "$platform" ] || continue
        fresh usage
        sample PART.NC
        read -ra words <<<"$(spelled "$line")"
        first=$(spelled "$first")
        first=${first/#USAGE/$usage}
        first=${first/#VERSION/$version}
        run_tesslin "$status" "${words[@]}" </dev/null
        expect_answer "$dir.out" "$line" "$status" "$first" "$usage"
        case $first in usage:*) grep -Fxq "       $title $(sw batch) FILE..." "$dir.out" || fail "$line: no batch usage" ;; esac
        expect_files PART.NC
        cmp -s "$dir/PART.NC" "$here/data/PART.NC" || fail "$line: the input changed"
    done <<'EOT'
all|/?|0|USAGE
all|/Help|0|USAGE
linux|--help|0|USAGE
linux|-h|0|USAGE
wine|--help|2|unknown switch: --help (use /help)
all|/version|0|VERSION
linux|--version|0|VERSION
all|/S /D=C:\App|2|unknown switch: /S
all|/slient|2|unknown switch: /slient
all|--silent --bogus|2|unknown switch: --silent
all|--dir PATH|2|unknown switch: --dir
all|PART.NC --bogus|2|unknown switch: --bogus
all|@merge|2|@merge needs NAME_etc.EXT
all|@batch|2|@batch needs FILE...
all|@batch PART.NC @bogus|2|unknown switch: @bogus
all|PART.NC @batch|2|@batch must be the first word
EOT
}

# Split, then merge the files back: the merged file equals the input, a second merge takes the
# next free name, and the merge finds the original changed once it differs.
case_merge_round_trip() {
    fresh run
    sample PART.NC
    run_tesslin 0 "$(native "$dir/PART.NC")" "~e01b4l0a" <<'EOS'
click 1
click 1
EOS
    local switch=/merge
    [ "$wine_mode" = 1 ] || switch=--merge
    mv "$dir.out" "$dir.split.out"
    run_tesslin 0 "$switch" "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGED" "$(native "$dir/PART_merged.NC")" "$T_MERGED_SAME"
    cmp "$dir/PART.NC" "$dir/PART_merged.NC" || fail "the merged file differs from the input"

    printf 'EXTRA\r\n' >>"$dir/PART.NC"
    run_tesslin 0 /MERGE "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGED" "$(native "$dir/PART_merged2.NC")" "$T_MERGED_DIFFERS" 'プログラム以外: 1 行'
    cmp "$dir/PART_merged.NC" "$dir/PART_merged2.NC" || fail "the second merge differs from the first"
    expect_files PART.NC PART_etc.NC PART_O0010.NC PART_O0020.NC PART_merged.NC PART_merged2.NC Tesslin.tbl
}

# Files that cannot be merged exactly are refused and nothing is written: a program file missing,
# a name no split gives its remainder file. (No file named at all: case_command_line_usage.)
case_merge_refused() {
    fresh missing
    sample PART.NC
    run_tesslin 0 "$(native "$dir/PART.NC")" "~e01b4l0a" <<'EOS'
click 1
click 1
EOS
    rm "$dir/PART_O0020.NC"
    mv "$dir.out" "$dir.split.out"
    run_tesslin 4 /merge "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGE_MISSING" "$(native "$dir/PART_O0020.NC")"
    expect_files PART.NC PART_etc.NC PART_O0010.NC Tesslin.tbl

    fresh usage
    sample PART.NC
    run_tesslin 2 /merge "$(native "$dir/PART.NC")" </dev/null
    expect_transcript "$T_MERGE_USAGE" "$(native "$dir/PART.NC")"
    expect_files PART.NC
}

# Programs edited at the machine after the split: the merge names each program that differs
# from the original with its differing lines, and the programs added and missing. Headless (no
# dialog script, no terminal) it says the same on its output, and nothing on standard error.
case_merge_report() {
    fresh run
    printf '%s\r\n' % 'O1001 (FACE)' G90 'G01 X1.' 'G01 Y1.' M30 'O1002 (DRILL)' G91 'G81 Z-5.' X10. Y10. G80 M30 \
        O0300 'G00 Z50.' M30 % >"$dir/PART.NC"
    run_tesslin 0 /batch PART.NC <<<''
    mv "$dir.out" "$dir.split.out"
    # O1001: one line; O1002: two lines together and one apart; O0300 replaced by a new O2000.
    sed -i 's/^G01 Y1\./G01 Y1.5/' "$dir/PART_O1001.NC"
    sed -i -e 's/^G81 Z-5\./G81 Z-6./' -e 's/^X10\./X12./' -e 's/^G80/G80 G40/' "$dir/PART_O1002.NC"
    sed -i 's/NUMBER = 0300 )/NUMBER = 2000 )/' "$dir/PART_etc.NC"
    # Framed as the split frames it: the default text before and after, "%" and CR LF, in text mode.
    printf '%%\r\r\nO2000\r\nG00 Z100.\r\nM30\r\n%%\r\r\n' >"$dir/PART_O2000.NC"
    local report=("$T_MERGED_DIFFERS" 'O1001: 1 行' 'O1002: 3 行' 'O2000: 追加' 'O0300: 欠落')
    run_tesslin 0 "$(sw merge)" "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGED" "$(native "$dir/PART_merged.NC")" "${report[@]}"
    printf '%s\r\n' % 'O1001 (FACE)' G90 'G01 X1.' 'G01 Y1.5' M30 'O1002 (DRILL)' G91 'G81 Z-6.' X12. Y10. 'G80 G40' \
        M30 O2000 'G00 Z100.' M30 % >"$dir.expected"
    cmp "$dir/PART_merged.NC" "$dir.expected" || fail "the merged file does not hold the edited programs"

    headless=1 run_tesslin 0 /merge "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGED" "$(native "$dir/PART_merged2.NC")" "${report[@]}"
    [ ! -s "$dir.err" ] || fail "the headless merge wrote to standard error"

    # Refused headless: the message on the output, the exit status, nothing else.
    printf 'EDITED\r\n' >>"$dir/PART_O2000.NC"
    headless=1 run_tesslin 4 /merge "$(native "$dir/PART_etc.NC")" </dev/null
    expect_transcript "$T_MERGE_EDITED" "$(native "$dir/PART_O2000.NC")"
    [ ! -s "$dir.err" ] || fail "the refused headless merge wrote to standard error"
    expect_files PART.NC PART_etc.NC PART_O1001.NC PART_O1002.NC PART_O0300.NC PART_O2000.NC PART_merged.NC \
        PART_merged2.NC
}

# A merge stopped by a file size limit leaves no merged file cut short: when the writes fail the
# merge says so and removes what it wrote; when the system's signal ends the program there, only
# the file it was writing under another name can remain.
case_merge_size_limit() {
    [ "$wine_mode" = 0 ] || skip "a file size limit is set on Linux only"
    fresh run
    {
        printf '%%\r\nO0001\r\n'
        seq -f 'G01 X%g.' 1 8000 | sed 's/$/\r/'
        printf 'M30\r\nO0002\r\nM30\r\n%%\r\n'
    } >"$dir/PART.NC"
    run_tesslin 0 /batch PART.NC <<<''
    mv "$dir.out" "$dir.split.out"
    file_size_limit=32 run_tesslin 4 /merge PART_etc.NC </dev/null
    expect_transcript "$T_WRITE_FAILED" PART_merged.NC
    expect_files PART.NC PART_etc.NC PART_O0001.NC PART_O0002.NC

    file_size_limit=32 file_size_kills=1 run_tesslin 153 /merge PART_etc.NC </dev/null
    [ ! -e "$dir/PART_merged.NC" ] || fail "a merged file cut short was left behind"
    [ "$(stat -c %s "$dir/PART_merged.NC.new")" = 32768 ] || fail "the merge was not stopped at the limit"
}

# A program file changed by someone else after the split wrote it and before its proof read it back
# (the run held there by the preload library, Linux only): the proof fails the run, and the batch
# line names the first file that differs.
case_proof_failure() {
    [ "$wine_mode" = 0 ] || skip "the preload library is built for Linux only"
    [ -n "${TESSLIN_KILL_LIBRARY:-}" ] || skip "no preload library built"
    fresh run
    sample PART.NC
    mkdir -p "$dir.hold"
    : >"$dir.script"
    (cd "$dir" && DIALOG_SCRIPT="$dir.script" LD_PRELOAD=$TESSLIN_KILL_LIBRARY HOLD_AT="after:create:1:PART_O0020.NC" \
        HOLD_FOLDER=$dir.hold ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        exec "$TESSLIN_EXE" /batch PART.NC </dev/null >"$dir.out" 2>"$dir.err") &
    local split=$! i status=0
    for ((i = 0; i < 1200; i++)); do
        [ -e "$dir.hold/held" ] && break
        kill -0 "$split" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$dir.hold/held" ] || fail "the split was not held at its second program file"
    printf 'G04 X1.\r\n' >>"$dir/PART_O0010.NC"
    : >"$dir.hold/go"
    wait "$split" || status=$?
    cat "$dir.out"
    [ "$status" -eq 4 ] || fail "the split exited with status $status, expected 4"
    [ "$(head -1 "$dir.out")" = "PART.NC: $T_PROOF_FAILED PART_O0010.NC" ] || fail "the batch line does not name the file that differs"
}

# An output name that writes through to another file is refused before anything is written: a
# remainder file with a second name (a hard link; Wine makes and counts them too), two program file
# names for one file, and on Linux a symbolic link where a program file or the merged file goes.
# The write-failure message names it, the other file keeps its bytes.
case_linked_outputs() {
    fresh remainder
    sample MAIN.NC
    printf 'keep\r\n' >"$dir/OTHER.NC"
    ln "$dir/OTHER.NC" "$dir/MAIN_etc.NC"
    run_tesslin 4 "$(native "$dir/MAIN.NC")" "~e01b4l0a" <<'EOS'
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" "message error $(quoted "$T_WRITE_FAILED"$'\n'"$(native "$dir/MAIN_etc.NC")")" \
        'dialog 102 end 1'
    [ "$(cat "$dir/OTHER.NC")" = $'keep\r' ] || fail "the hard-linked file was written"
    expect_files MAIN.NC MAIN_etc.NC OTHER.NC Tesslin.tbl

    # Two program names for one file: the batch says the same on the file's line.
    fresh programs
    sample PART.NC
    : >"$dir/PART_O0010.NC"
    ln "$dir/PART_O0010.NC" "$dir/PART_O0020.NC"
    run_tesslin 4 /batch PART.NC <<<''
    expect_transcript "PART.NC: $T_WRITE_FAILED PART_O0010.NC" \
        'total: 1 files, 0 split, 1 failed, 0 programs, 0 bytes'
    expect_files PART.NC PART_O0010.NC PART_O0020.NC
    [ ! -s "$dir/PART_O0010.NC" ] || fail "a hard-linked program file was written"

    [ "$wine_mode" = 0 ] || return 0
    fresh symlink
    sample MAIN.NC
    printf 'keep\r\n' >"$dir/OTHER.NC"
    ln -s OTHER.NC "$dir/MAIN_O0200.NC"
    run_tesslin 4 /batch MAIN.NC <<<''
    expect_transcript "MAIN.NC: $T_WRITE_FAILED MAIN_O0200.NC" \
        'total: 1 files, 0 split, 1 failed, 0 programs, 0 bytes'
    [ "$(cat "$dir/OTHER.NC")" = $'keep\r' ] || fail "the file behind the link was written"
    expect_files MAIN.NC OTHER.NC

    # The merged file's name as a link to a file not yet there counts as taken: nothing is
    # created behind it.
    fresh merged
    sample MAIN.NC
    run_tesslin 0 /batch MAIN.NC <<<''
    ln -s NEW.NC "$dir/MAIN_merged.NC"
    run_tesslin 0 /merge MAIN_etc.NC </dev/null
    expect_transcript "$T_MERGED" "MAIN_merged2.NC" "$T_MERGED_SAME"
    [ ! -e "$dir/NEW.NC" ] || fail "the merge wrote through the link"
}

# List: what a split would write, and nothing written (no outputs, no settings file). The main
# program calls its subprogram in the middle, so it ends at M98 and its retract and M30 would go
# to the remainder file.
case_list() {
    fresh new
    sample MAIN.NC
    local main_lines=(
        'O0100 (FACE TOP): 5 lines, 49 bytes, MAIN_O0100.NC, new'
        'O0200 (POCKET): 5 lines, 38 bytes, MAIN_O0200.NC, new'
        'remainder: 5 lines, 86 bytes, MAIN_etc.NC, new'
        'warning: O0100 ends at M98 and 2 blocks after it go to the remainder file'
        '2 programs, 1 warnings'
    )
    run_tesslin 0 "$(sw list)" MAIN.NC <<<''
    expect_transcript "${main_lines[@]}"
    expect_files MAIN.NC

    # After a split its files are the same; an edited one differs, a removed one is new again.
    # The list leaves every file as it was.
    run_tesslin 0 /batch MAIN.NC <<<''
    printf 'edited\r\n' >"$dir/MAIN_O0200.NC"
    rm "$dir/MAIN_etc.NC"
    local before
    before=$(cd "$dir" && find . -type f -exec md5sum {} + | LC_ALL=C sort)
    run_tesslin 0 /list MAIN.NC <<<''
    expect_transcript 'O0100 (FACE TOP): 5 lines, 49 bytes, MAIN_O0100.NC, same' \
        'O0200 (POCKET): 5 lines, 38 bytes, MAIN_O0200.NC, differs' "${main_lines[@]:2}"
    [ "$before" = "$(cd "$dir" && find . -type f -exec md5sum {} + | LC_ALL=C sort)" ] || fail "the list changed a file"

    # A repeated number, a file without programs, an output name with a second name.
    fresh warnings
    sample ORDER.NC
    printf 'G90\r\nG0 X0\r\n' >"$dir/NONE.NC"
    run_tesslin 0 /list NONE.NC <<<''
    expect_transcript 'remainder: 2 lines, 12 bytes, NONE_etc.NC, new' \
        'warning: no program found: no line starts with O' '0 programs, 1 warnings'
    sample MAIN.NC
    printf 'keep\r\n' >"$dir/OTHER.NC"
    ln "$dir/OTHER.NC" "$dir/MAIN_O0200.NC"
    run_tesslin 0 /list MAIN.NC <<<''
    expect_transcript "${main_lines[0]}" 'O0200 (POCKET): 5 lines, 38 bytes, MAIN_O0200.NC, differs' \
        "${main_lines[@]:2:2}" 'warning: O0200: MAIN_O0200.NC has 2 hard links; the split will not write it' \
        '2 programs, 2 warnings'
    run_tesslin 0 /list ORDER.NC <<<''
    [ "$(grep -c '^warning: ' "$dir.out")" = 1 ] &&
        grep -Fxq 'warning: O1000 appears 2 times; its programs are appended into one file' "$dir.out" &&
        grep -Fxq '5 programs, 1 warnings' "$dir.out" || fail "the repeated number is not warned about"
    expect_files ORDER.NC NONE.NC MAIN.NC OTHER.NC MAIN_O0200.NC

    run_tesslin 4 /list MISSING.NC <<<''
    expect_transcript 'MISSING.NC: エラー： ファイルを開けません'
    run_tesslin 2 /list <<<''
    [ "$(head -1 "$dir.out")" = "/list needs FILE" ] || fail "a list without a file is no usage error"
}

# The split's warnings where people look: under the batch's file line (and on its total), and in
# a message after the dialog's file list.
case_split_warnings() {
    fresh batch
    sample MAIN.NC
    run_tesslin 0 /batch MAIN.NC <<<''
    expect_transcript 'MAIN.NC: 2 programs, 93 bytes, remainder MAIN_etc.NC' \
        'warning: O0100 ends at M98 and 2 blocks after it go to the remainder file' \
        'total: 1 files, 1 split, 0 failed, 2 programs, 93 bytes, 1 warnings'

    fresh dialog
    sample MAIN.NC
    run_tesslin 0 "$(native "$dir/MAIN.NC")" "~e01b4l0a" <<'EOS'
click 1
click 1
EOS
    expect_transcript "$T_MAIN_OPEN" "$T_LIST_OPEN" 'dialog 129 end 1' \
        "message $(quoted "$T_WARNINGS 1 件あります"$'\n''O0100 ends at M98 and 2 blocks after it go to the remainder file')" \
        'dialog 102 end 1'
    expect_files MAIN.NC MAIN_etc.NC MAIN_O0100.NC MAIN_O0200.NC Tesslin.tbl
}

# Batch: every named file is split with the saved settings (here the defaults) and no dialog,
# one line per file and a total; a file that cannot be opened and one whose program file cannot be
# written fail without stopping the others (exit 4). A batch without files is bad usage.
case_batch() {
    fresh run
    sample PART.NC
    sample PART.NC BAD.NC
    sample ORDER.NC
    mkdir "$dir/BAD_O0020.NC"
    run_tesslin 4 /batch PART.NC MISSING.NC BAD.NC ORDER.NC <<<''
    expect_transcript 'PART.NC: 2 programs, 44 bytes, remainder PART_etc.NC' \
        'MISSING.NC: エラー： ファイルを開けません' \
        "BAD.NC: $T_WRITE_FAILED BAD_O0020.NC" \
        'ORDER.NC: 5 programs, 86 bytes, remainder ORDER_etc.NC' \
        'warning: O1000 appears 2 times; its programs are appended into one file' \
        'total: 4 files, 2 split, 2 failed, 7 programs, 130 bytes, 1 warnings'
    expect_files PART.NC PART_etc.NC PART_O0010.NC PART_O0020.NC BAD.NC BAD_etc.NC BAD_O0010.NC \
        ORDER.NC ORDER_etc.NC ORDER_O0005.NC ORDER_O0020.NC ORDER_O0300.NC ORDER_O1000.NC ORDER_O12345.NC
    local name
    for name in etc O0010 O0020; do expect_same "PART_$name.NC" "part/PART_$name.NC"; done
    for name in etc O0005 O0020 O0300 O1000 O12345; do expect_same "ORDER_$name.NC" "order/ORDER_$name.NC"; done

    # The saved settings are used and left as they are; outputs of an earlier run are overwritten.
    fresh saved
    sample PROGS.NC
    cp "$expected_dir/progs/Tesslin.tbl" "$dir/Tesslin.tbl"
    printf 'stale' >"$dir/PROGS_O0100.NC"
    run_tesslin 0 /batch PROGS.NC <<<''
    expect_transcript 'PROGS.NC: 2 programs, 123 bytes, remainder PROGS_etc.NC' \
        'total: 1 files, 1 split, 0 failed, 2 programs, 123 bytes'
    for name in etc O0100 O0200; do expect_same "PROGS_$name.NC" "progs/PROGS_$name.NC"; done
    expect_same Tesslin.tbl progs/Tesslin.tbl

    fresh usage
    run_tesslin 2 /batch <<<''
    [ "$(head -1 "$dir.out")" = "/batch needs FILE..." ] || fail "a batch without files is no usage error"
    expect_files
}

# Batch with a wildcard the program expands itself (a Windows shell hands it over as typed):
# the matching files, letters in any case, folders left out, in name order.
case_batch_wildcard() {
    fresh run
    sample PART.NC A.NC
    sample PART.NC b.nc
    sample PART.NC notes.txt
    mkdir "$dir/DIR.NC"
    local switch=/batch
    [ "$wine_mode" = 1 ] || switch=--BATCH
    run_tesslin 0 "$switch" '*.NC' <<<''
    expect_transcript 'A.NC: 2 programs, 44 bytes, remainder A_etc.NC' \
        'b.nc: 2 programs, 44 bytes, remainder b_etc.nc' \
        'total: 2 files, 2 split, 0 failed, 4 programs, 88 bytes'
    expect_files A.NC A_etc.NC A_O0010.NC A_O0020.NC b.nc b_etc.nc b_O0010.nc b_O0020.nc notes.txt

    # Each file is split once, however many words and names reach it: both patterns match both
    # files, and LINK.NC is a second name of A.NC.
    fresh once
    sample PART.NC A.NC
    sample PART.NC b.nc
    ln "$dir/A.NC" "$dir/LINK.NC"
    run_tesslin 0 /batch '*.NC' '*.nc' LINK.NC <<<''
    expect_transcript 'A.NC: 2 programs, 44 bytes, remainder A_etc.NC' \
        'b.nc: 2 programs, 44 bytes, remainder b_etc.nc' \
        'total: 2 files, 2 split, 0 failed, 4 programs, 88 bytes'
}

# outputs_folder: $dir holds P.NC and what earlier splits and merges of it left beside it (any
# letter case), Q_O0001.NC, whose Q.NC is not there, and P_O100.NC, a name no split gives.
outputs_folder() {
    local name
    for name in P.NC P_O0100.NC p_o0200.nc P_etc.NC P_merged.NC P_merged2.NC Q_O0001.NC P_O100.NC; do
        sample PART.NC "$name"
    done
}

# Batch: a wildcard leaves out the outputs of an earlier split or merge that lie beside their
# input, and counts them apart; a file named as it is is split all the same.
case_batch_earlier_outputs() {
    fresh wildcard
    outputs_folder
    run_tesslin 0 /batch '*.NC' <<<''
    expect_transcript 'P.NC: 2 programs, 44 bytes, remainder P_etc.NC' \
        'P_O100.NC: 2 programs, 44 bytes, remainder P_O100_etc.NC' \
        'Q_O0001.NC: 2 programs, 44 bytes, remainder Q_O0001_etc.NC' \
        'total: 3 files, 3 split, 0 failed, 6 programs, 132 bytes, 5 skipped'

    # Named as it is, before a wildcard that would leave it out: split, and not counted as skipped.
    fresh named
    outputs_folder
    run_tesslin 0 /batch P_merged.NC 'P*.NC' <<<''
    expect_transcript 'P_merged.NC: 2 programs, 44 bytes, remainder P_merged_etc.NC' \
        'P.NC: 2 programs, 44 bytes, remainder P_etc.NC' \
        'P_O100.NC: 2 programs, 44 bytes, remainder P_O100_etc.NC' \
        'total: 3 files, 3 split, 0 failed, 6 programs, 132 bytes, 4 skipped'

    # A pattern that matches outputs only: nothing to split, and no file that fails to open.
    fresh outputs_only
    outputs_folder
    run_tesslin 0 /batch 'P_m*.NC' <<<''
    expect_transcript 'total: 0 files, 0 split, 0 failed, 0 programs, 0 bytes, 2 skipped'
}
