# shellcheck shell=bash
# Sourced by the end-to-end tests that run a terminal program in a private tmux server: the pane
# is read with capture-pane and driven with send-keys, always in the session named "test".
# The caller sets `work` (its scratch folder) before tmux_begin and `scenario` in its start
# function; every failed check is counted in `failures` and printed with the screen.

failures=0
scenario=""

# tmux_begin SOCKET_NAME TREE_PREFIX: skips the test (exit 77) when tmux is missing, empties
# `work`, makes the folder `tree` under /tmp and removes the server and `tree` on exit.
# shellcheck disable=SC2154  # work is the caller's
tmux_begin() {
    command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
    socket="$1-$$"
    export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset TMUX DIALOG_SCRIPT
    rm -rf "$work"
    mkdir -p "$work"
    tree=$(mktemp -d "/tmp/$2.XXXXXX") || exit 1
    trap 'tm kill-server >/dev/null 2>&1; rm -rf "$tree"' EXIT
}

# A hung tmux call must not hang the test.
# pane_script PROGRAM [SETUP]: writes $work/run.sh, which the pane runs: the SETUP line, then
# PROGRAM with run.sh's arguments in $tree under a UTF-8 xterm (or the terminal type PANE_TERM
# names, set for run.sh); afterwards its exit status goes to
# $work/status and the terminal settings to $work/stty, and the pane stays open so that the screen
# can still be read.
pane_script() {
    cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
cd "$tree"
export TERM=\${PANE_TERM:-xterm-256color} LANG=C.UTF-8 LC_ALL=C.UTF-8 NCURSES_NO_UTF8_ACS=1
${2:-}
"$1" "\$@"
echo "exit \$?" >"$work/status"
stty -a >"$work/stty"
exec sleep 300
RUN
    chmod +x "$work/run.sh"
}

tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }

screen() { tm capture-pane -p -t test 2>/dev/null | sed 's/[[:space:]]*$//'; }
fail() {
    echo "FAIL [$scenario]: $*"
    echo "----- screen -----"
    screen
    echo "------------------"
    failures=$((failures + 1))
}
keys() { tm send-keys -t test "$@"; }
# Types text literally (no key names).
type_text() { tm send-keys -t test -l "$1"; }

# wait_for TEXT: the screen shows TEXT within 10 s.
wait_for() {
    local i
    for ((i = 0; i < 100; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed: $1"
    return 1
}
# wait_gone TEXT: TEXT leaves the screen within 10 s.
wait_gone() {
    local i
    for ((i = 0; i < 100; i++)); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "the screen still shows: $1"
    return 1
}
# lines_with TEXT: how many lines of the screen show TEXT.
lines_with() { screen | grep -cF -- "$1"; }
# wait_lines TEXT COUNT: TEXT shows on COUNT lines within 10 s (a message box carries the
# caption of the dialog under it: the caption shows twice).
wait_lines() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(lines_with "$1")" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "the screen never showed '$1' on $2 lines"
    return 1
}
# has_line LINE: the screen holds exactly this line (trailing blanks aside).
has_line() { screen | grep -qxF -- "$1" || fail "no such line: '$1'"; }
lacks() { ! screen | grep -qF -- "$1" || fail "unexpected on screen: $1"; }

# tmux_end PASS_MESSAGE: the test's exit status from the failures counted.
tmux_end() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1"
}
