# The programs' switches as the system under test spells them: "/name" for the Windows program
# (under Wine), "--name" on Linux. Needs wine_mode (1 under Wine) from the harness's lib.sh.

# sw NAME: the switch NAME spelled for the system under test.
sw() { if [ "$wine_mode" = 1 ]; then printf '/%s' "$1"; else printf -- '--%s' "$1"; fi; }

# spelled TEXT: TEXT with each '@' made the system's switch prefix.
spelled() {
    local prefix=--
    [ "$wine_mode" = 1 ] && prefix=/
    printf '%s' "${1//@/$prefix}"
}

# rc_file_version RC_FILE: the FILEVERSION of a resource script, dotted ("1.0.0.1").
rc_file_version() { sed -n 's/^ *FILEVERSION *\([0-9, ]*\).*/\1/p' "$1" | head -1 | tr -d ' ' | tr ',' '.'; }

# expect_answer OUT LINE STATUS FIRST USAGE: the output OUT of the command line LINE that ended with
# STATUS begins with FIRST; after a usage error (2) the usage's first line USAGE follows; no window
# opened. Needs fail from the harness's lib.sh.
expect_answer() {
    local out=$1 line=$2 status=$3 first=$4 usage=$5
    [ "$(head -1 "$out")" = "$first" ] || fail "$line: the first line is not: $first"
    if [ "$status" = 2 ]; then [ "$(sed -n 2p "$out")" = "$usage" ] || fail "$line: no usage after the error"; fi
    if grep -Eq '^(dialog|message|folder-picker|file-picker) ' "$out"; then fail "$line: a window opened"; fi
}
