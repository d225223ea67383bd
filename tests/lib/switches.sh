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
