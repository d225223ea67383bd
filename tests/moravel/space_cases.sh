# Moravel end to end: what the target's volume must hold, and paths too long for the system, both
# found before the run changes anything. Helpers first, then the cases.

# small_volume FOLDER SIZE: a tmpfs of SIZE mounted at FOLDER for the rest of the case (the case
# is skipped where mounting is impossible); under Wine a free drive letter of the test prefix leads
# to it, its name in $volume_drive ("S:"). Both go when the case ends.
small_volume=""
volume_drive=""
small_volume() {
    mkdir -p "$1"
    mount -t tmpfs -o "size=$2" tmpfs "$1" 2>"$work/mount.txt" ||
        skip "a tmpfs cannot be mounted here: $(cat "$work/mount.txt")"
    small_volume=$1
    if [ "$wine_mode" = 1 ]; then
        local letter
        for letter in s t u v w x y; do
            if [ ! -e "$MT_WINEPREFIX/dosdevices/$letter:" ] && [ ! -L "$MT_WINEPREFIX/dosdevices/$letter:" ]; then
                ln -s "$1" "$MT_WINEPREFIX/dosdevices/$letter:"
                volume_drive=${letter^^}:
                break
            fi
        done
        [ -n "$volume_drive" ] || skip "no free drive letter in the test prefix"
    fi
    trap 'release_small_volume; cleanup' EXIT
}
release_small_volume() {
    if [ -n "$volume_drive" ]; then rm -f "$MT_WINEPREFIX/dosdevices/${volume_drive,,}"; fi
    if [ -n "$small_volume" ]; then umount "$small_volume" || true; fi
}
# on_volume PATH: PATH (below the small volume) as the program is given it: by its drive letter
# under Wine.
on_volume() {
    if [ -n "$volume_drive" ]; then
        local below=${1#"$small_volume"}
        printf '%s%s\n' "$volume_drive" "${below//\//\\}"
    else
        native "$1"
    fi
}
# free_bytes FOLDER: what an unprivileged writer may still put on FOLDER's volume.
free_bytes() { echo $(($(stat -f -c '%a' "$1") * $(stat -f -c '%S' "$1"))); }
# start_in FOLDER STATUS: the dialog, FOLDER picked (as the program is given it), then Start.
start_in() {
    run_moravel "$2" <<EOS
click 1001
folder $1
click 1
EOS
}

# A replaced file is renamed aside by the saving, so it stays on the volume while the new one is
# written: an upgrade whose copy alone would fit in place is refused (exit 3) with both figures,
# by the preview's line, the silent run and the dialog, and nothing changes. So are the copies kept
# of the deletion list's files. Once the package is smaller the same volume takes the run.
case_full_disk_refused() {
    small_volume "$work/disk" 1m
    target=$work/disk/target
    command_file ":WIN32"
    head -c 600000 /dev/zero >"$work/old.dat"
    mkdir -p "$target"
    cp "$work/old.dat" "$target/app.dat"
    mkdir -p "$pkg/files"
    head -c 600000 /dev/urandom >"$pkg/files/app.dat"
    put pkg/files/readme.txt "new readme"
    local shown free space
    shown=$(on_volume "$target")
    free=$(free_bytes "$target")
    [ "$free" -lt 600000 ] || fail "the volume has room for both copies: $free bytes free"
    space="space: 600010 bytes to write, $free bytes free: not enough"
    tree_state "$target" >"$work/before"

    run_preview 0 /preview "/dir=$shown"
    expect_line "copy replace app.dat"
    expect_line "$space"
    run_silent 3 /silent "/dir=$shown" "/log=$(native "$work/run.log")"
    expect_transcript "error: $T_NO_SPACE" "error: $space" "error: 詳細: $(native "$work/run.log")"
    expect_journal_line "$work/run.log" "$space"
    expect_journal_line "$work/run.log" "outcome refused, exit code 3"
    if grep -q '^begin ' "$work/run.log"; then fail "a refused run began a phase"; fi
    start_in "$shown" 3
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" "$(error_box "$T_NO_SPACE" "$space" "$T_DETAILS")" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    expect_absent disk/target.moravel-saved

    # The deletion list's files are kept as copies before they go: with app.dat listed, a smaller
    # package still does not fit.
    command_file ":WIN32" ":DEL_START" 'app.dat' ":DEL_END"
    head -c 300000 /dev/urandom >"$pkg/files/app.dat"
    mv "$pkg/files/app.dat" "$pkg/files/new.dat"
    space="space: 900010 bytes to write, $free bytes free: not enough"
    run_silent 3 /silent "/dir=$shown"
    expect_transcript "error: $T_NO_SPACE" "error: $space" "error: $T_DETAILS"
    expect_same_tree "$work/before" "$target"

    rm "$pkg/files/new.dat"
    run_preview 0 /preview "/dir=$shown"
    expect_line "space: 600010 bytes to write, $(free_bytes "$target") bytes free: not enough"
    command_file ":WIN32"
    run_preview 0 /preview "/dir=$shown"
    expect_line "space: 10 bytes to write, $(free_bytes "$target") bytes free"
    run_silent 0 /silent "/dir=$shown"
    expect_file disk/target/readme.txt "new readme"
}

# Paths past the system's limit below the target refuse the run (exit 3) before it changes
# anything: the dialog's message names them, the first five of them and then "…".
case_long_paths_refused() {
    command_file ":WIN32"
    put pkg/files/app.exe "new app"
    local long_folder name i names=()
    long_folder=$(printf 'x%.0s' $(seq 1 100))
    target=$work/$long_folder
    put "$long_folder/app.exe" "old app"
    name=$(long_name "$pkg/files" "$target")
    for i in 1 2 3 4 5 6; do
        mkdir -p "$pkg/files/$i$(dirname "$name")"
        printf 'deep' >"$pkg/files/$i$name"
        names+=("$i${name//\//$(sep)}: too long ($(($(path_limit) + 2)) characters)")
    done
    tree_state "$target" >"$work/before"
    start_in "$(native "$target")" 3
    expect_transcript "$T_OPEN" "$T_PICKER initial \"\"" \
        "$(error_box "$T_PATH_TOO_LONG" "${names[@]:0:5}" "…" "$T_DETAILS")" 'dialog 102 end 1'
    expect_same_tree "$work/before" "$target"
    [ ! -e "$target.moravel-saved" ] || fail "a generation for a refused run"
}
