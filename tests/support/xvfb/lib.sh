# Shared steps of the real-window tests, sourced by their scripts:
#   . lib.sh; xvfb_start "$0" "$@"
# Every wait is bounded; the whole run is limited by the outer timeout.

# Runs the calling script again inside a fresh virtual X display (once), with
# a limit on the whole run of $XVFB_LIMIT seconds (90 when unset); then
# prepares $work, $pid and the clean-up.
xvfb_start() {
  if [ -z "${FF_IN_XVFB:-}" ]; then
    export FF_IN_XVFB=1
    exec timeout -k 5 "${XVFB_LIMIT:-90}" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
  fi
  export SDL_VIDEODRIVER=x11
  work=$(mktemp -d)
  pid=
  trap xvfb_cleanup EXIT
}

# The same for a script that starts X servers of its own (xvfb_server):
# the limit on the whole run, $work, $pid and the clean-up.
xvfb_own_start() {
  if [ -z "${FF_IN_XVFB:-}" ]; then
    export FF_IN_XVFB=1
    exec timeout -k 5 "${XVFB_LIMIT:-90}" "$@"
  fi
  export SDL_VIDEODRIVER=x11
  work=$(mktemp -d)
  pid=
  xpid=
  trap xvfb_cleanup EXIT
}

# Starts a virtual X server with one screen of $1 (WxHxDEPTH) on a free
# display and makes it $DISPLAY; $xpid is its process. One at a time.
xvfb_server() {
  xvfb_server_stop
  : >"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 100); do
    [ -s "$work/displayfd" ] && break
    sleep 0.1
  done
  [ -s "$work/displayfd" ] || fail "no X server for $1"
  export DISPLAY=:$(head -n 1 "$work/displayfd")
}

# Ends the X server of xvfb_server, if one runs.
xvfb_server_stop() {
  if [ -n "${xpid:-}" ]; then
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
  fi
  xpid=
}

xvfb_cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  xvfb_server_stop
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- program output:" >&2
  tail -n 40 "$work/out" >&2 || true
  echo "--- program errors:" >&2
  tail -n 20 "$work/err" >&2 || true
  exit 1
}

# Waits up to $2 tenths of a second for a line matching $1 in the output.
wait_line() {
  for _ in $(seq "$2"); do
    grep -qx -- "$1" "$work/out" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $3 tenths of a second for $2 lines matching $1.
wait_count() {
  for _ in $(seq "$3"); do
    [ "$(grep -cx -- "$1" "$work/out" || true)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $3 tenths of a second (50 when not given) for the visible
# window of $pid and checks its size ($1 x $2); sets $win and the content
# origin $ox, $oy.
find_window() {
  win=
  for _ in $(seq "${3:-50}"); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no visible window"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  ox=$X
  oy=$Y
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] || fail "window is ${WIDTH}x${HEIGHT}, expected $1x$2"
}

# Pixel (x, y) of the screenshot $work/shot.png as "r,g,b" (a script may
# define its own pixel after sourcing this).
pixel() {
  convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# Fails unless the window-relative pixel ($1, $2) of the screenshot is $3.
check() {
  local got
  got=$(pixel $((ox + $1)) $((oy + $2)))
  [ "$got" = "$3" ] || fail "pixel ($1,$2) is $got, expected $3"
}

# Gives $win the keyboard focus (there is no window manager to do it), then
# lets it settle for $1 seconds (0.2 when not given).
focus_window() {
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  sleep "${1:-0.2}"
}

# Waits up to $1 tenths of a second for $pid to end and fails, naming the
# cause $2, unless it ended with status $3 (0 when not given).
wait_exit() {
  local status=0 want=${3:-0}
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running $(($1 / 10)) s after $2"
  wait "$pid" || status=$?
  pid=
  [ "$status" = "$want" ] || fail "exit status $status after $2"
}

# Holds key $1 down for a moment, then lets it settle: a game reads a key's
# press at its next frame, and a release within the same frame takes the
# press back.
tap_key() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.35
}
