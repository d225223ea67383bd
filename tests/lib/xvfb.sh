# Sourced by the Wine end-to-end scripts: a private X server for the programs under test.
# xvfb_start: starts Xvfb on a free display and exports DISPLAY; xvfb_stop ends it.
# Wine draws the captions itself (HKCU\Software\Wine\X11 Driver Managed=N): there is no window
# manager, and without it every window that hides or closes costs about 2 s.

xvfb_pid=
xvfb_start() {
  local fd_file
  fd_file=$(mktemp)
  # -displayfd: the server picks a free display and writes its number when it is ready.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [ -s "$fd_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$fd_file" ]; then
    rm -f "$fd_file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$fd_file")"
  rm -f "$fd_file"
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
}
