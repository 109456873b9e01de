#!/usr/bin/env bash
# The browser edition in the SDL viewer on a virtual X display: the test
# MIDlet's frame fills the 550 x 500 window, the applet's own key table and
# pointer rules apply, the erase key shows at the next presentation, and
# closing the window destroys the applet and ends the viewer with status 0.
#   applet_viewer_test.sh APPLETVIEWER X_WINDOW_CTL
# Every wait is bounded; the whole run is limited by the outer timeout.
set -euo pipefail
viewer=$1
wm=$2
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../../support/xvfb/lib.sh"
xvfb_start "$0" "$@"

unset SDL_AUDIODRIVER

(cd "$work" && exec "$viewer" >"$work/out" 2>"$work/err") &
pid=$!
wait_line "ready" 100 || fail "no first frame"

find_window 550 500
[ -e "$work/FrothFrolic.lock" ] && fail "the browser edition took the lock file"

sleep 0.3
import -window root "$work/shot.png"
check 0 0 255,0,0
check 274 249 255,0,0
check 275 0 0,255,0
check 549 249 0,255,0
check 0 250 0,0,255
check 549 499 0,0,0

# The applet's key table: Z is the left soft key on press and release, the
# number pad keeps its rows, Escape sends nothing.
focus_window
xdotool key --window "$win" z KP_2 Escape x
wait_line "keyReleased -6" 50 || fail "Z not released as the left soft key"
wait_line "keyPressed -6" 1 || fail "Z not pressed as the left soft key"
wait_line "keyReleased 50" 50 || fail "number pad 2 not sent as 50"
wait_line "keyReleased -7" 50 || fail "X not sent as the right soft key"
[ "$(grep -c "^key" "$work/out")" = 6 ] || fail "Escape or a repeat sent more lines"

# Plain motion is a drag at one pixel to the left; a press and a release.
xdotool mousemove $((ox + 101)) $((oy + 51))
wait_line "pointerDragged 100 51" 50 || fail "motion not delivered as a drag at (100,51)"
xdotool mousedown 1
wait_line "pointerPressed 100 51" 50 || fail "press not delivered"
sleep 0.2
xdotool mouseup 1
wait_line "pointerReleased 100 51" 50 || fail "release not delivered"

# '#' (V) makes the test MIDlet stop drawing; E's release erases the back
# buffer, which the next presentation shows.
xdotool key --window "$win" v
wait_line "keyReleased 35" 50 || fail "V not sent as '#'"
sleep 0.2
xdotool key --window "$win" e
ok=
for _ in $(seq 30); do
  sleep 0.1
  import -window root "$work/shot.png"
  [ "$(pixel $((ox + 10)) $((oy + 10)))" = 245,185,175 ] && ok=1 && break
done
[ -n "$ok" ] || fail "the erase colour did not show"
check 549 499 245,185,175

# Closing the window destroys the applet; the viewer then ends with status 0.
"$wm" close "$win"
wait_exit 50 "the close"
grep -qx "destroyApp" "$work/out" || fail "destroyApp was not called"
grep -qx "viewer closed" "$work/out" || fail "the viewer did not return after destroy"
echo "1 passed, 0 failed"
