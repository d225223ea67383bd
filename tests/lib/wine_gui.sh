# Sourced by the Wine end-to-end scripts: one Windows program under test at a time, started under
# Wine (on a private X server unless the prefix has one) and driven by windriver in the same prefix.
# The sourcing script sets `wine_run` (runs a Windows program in the build's Wine prefix; exit 77
# when the host cannot) and `windriver`, then calls wine_gui_begin.
#
#   fail TEXT                  a failed check (counted; the script goes on)
#   check_eq WHAT EXPECTED ACTUAL
#   check_text CAPTION ID TEXT the control shows TEXT (waits for it)
#   drive ARGS...              one windriver call; ";" arguments separate commands of one call
#   wine_gui_begin             exit 77 when the host cannot run the build's programs; sets
#                              `prefix` and `work` (a scratch folder), starts Xvfb when needed
#   wine_gui_on_exit CMD...    one more thing to do when the script ends (removing test data)
#   app_start [-C DIR] [-o FILE] COMMAND...   COMMAND in its own process group, in DIR, its
#                              output in FILE (default $work/app.out); sets `app_pid`
#   app_wait_exit NAME STATUS [SECONDS]       it ends by itself with STATUS (polled, default 20 s)
#   app_stop                   ends it with everything it started
#   wine_gui_end               the summary line and the script's exit status
here_wine_gui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_wine_gui/xvfb.sh"

export WINDRIVER_TIMEOUT=${WINDRIVER_TIMEOUT:-20}
failures=0
app_pid=
work=
prefix=
wine_gui_exit_steps=()

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check_eq() { [ "$2" = "$3" ] || fail "$1: expected \"$2\", got \"$3\""; }
drive() { "$wine_run" "$windriver" "$@" </dev/null; }
check_text() { drive wait-text "$1" "$2" "$3" 10 >/dev/null || fail "$1/$2 should show \"$3\""; }

app_start() {
    local folder=. output=
    while [ $# -gt 0 ]; do
        case $1 in
            -C) folder=$2; shift 2 ;;
            -o) output=$2; shift 2 ;;
            *) break ;;
        esac
    done
    output=${output:-$work/app.out}
    ( cd "$folder" && exec setsid "$@" </dev/null >"$output" 2>&1 ) &
    app_pid=$!
}

app_wait_exit() {
    local name=$1 expected=$2 seconds=${3:-20} i
    for i in $(seq $((seconds * 10))); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "$name did not end"
        app_stop
        return
    fi
    wait "$app_pid"
    local status=$?
    app_pid=
    check_eq "$name's exit status" "$expected" "$status"
}

app_stop() {
    if [ -n "$app_pid" ]; then
        kill -- -"$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=
    fi
}

wine_gui_on_exit() { wine_gui_exit_steps+=("$*"); }

wine_gui_cleanup() {
    app_stop
    xvfb_stop
    local step
    for step in "${wine_gui_exit_steps[@]}"; do eval "$step"; done
    [ -n "$work" ] && rm -rf "$work"
}

wine_gui_begin() {
    work=$(mktemp -d)
    trap wine_gui_cleanup EXIT
    "$wine_run" "$windriver" list-windows </dev/null >/dev/null 2>&1
    if [ $? -eq 77 ]; then
        echo "skipped: this host cannot run the Windows build's programs" >&2
        exit 77
    fi
    prefix=${MT_WINEPREFIX:?the Wine prefix fixture sets MT_WINEPREFIX}
    # The prefix's own X server when the fixture runs one (the runner points Wine at it), else ours.
    if [ ! -s "$prefix.display" ]; then
        xvfb_start || exit 1
    fi
    # Without a window manager Wine must draw the frames itself, or every hide costs about 2 s.
    grep -A3 -F '[Software\\Wine\\X11 Driver]' "$prefix/user.reg" | grep -qF '"Managed"="N"' ||
        echo "warning: $prefix lacks HKCU\\Software\\Wine\\X11 Driver Managed=N; windows will close slowly" >&2
}

wine_gui_end() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
