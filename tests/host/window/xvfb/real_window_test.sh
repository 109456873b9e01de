#!/usr/bin/env bash
# The host in a real window on a virtual X display: the test MIDlet's pattern
# appears zoomed at the window's content origin, synthetic keys and pointer
# events arrive as phone key codes and canvas points, focus loss pauses, and
# closing the window ends the process with status 0.
#   real_window_test.sh WINDOWHOST X_WINDOW_CTL
# Every wait is bounded; the whole run is limited by the outer timeout.
set -euo pipefail
host=$1
wm=$2
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../../support/xvfb/lib.sh"
xvfb_start "$0" "$@"

unset SDL_AUDIODRIVER

# Stored setting: a window (record 1 holds the byte 0).
printf '\0\0\0\1\0\0\0\1\0' >"$work/emu_settings.rms"
(cd "$work" && exec "$host" -canvas 40 30 -zoom 2 >"$work/out" 2>"$work/err") &
pid=$!
wait_line "ready 2" 100 || fail "no first frame at zoom 2"

find_window 80 60

# The pattern, zoomed 2: canvas pixel (x, y) covers window pixels 2x..2x+1, 2y..2y+1.
# The X server may show the first frame a little after it was presented:
# shoot until two far corners show it.
for _ in $(seq 50); do
  import -window root "$work/shot.png"
  [ "$(pixel "$ox" "$oy")" = 255,0,0 ] && [ "$(pixel $((ox + 79)) $((oy + 59)))" = 255,255,0 ] && break
  sleep 0.1
done
check 0 0 255,0,0
check 39 29 255,0,0
check 40 0 0,255,0
check 79 29 0,255,0
check 0 30 0,0,255
check 40 30 0,0,0
check 77 57 0,0,0
check 78 59 255,255,0   # canvas (39, 29): yellow, 2 x 2 window pixels
check 79 58 255,255,0
check 77 59 0,0,0
check 0 58 255,0,255    # canvas (0, 29): magenta
check 1 59 255,0,255
check 2 59 0,0,255

# Keys: focus the window first (no window manager here).
focus_window
xdotool key --window "$win" KP_8 Escape a F12
wait_line "keyReleased 50" 50 || fail "number pad 8 not sent as 50"
wait_line "keyPressed 50" 1 || fail "no press for number pad 8"
wait_line "keyPressed -6" 50 || fail "Escape not sent as the left soft key"
wait_line "keyPressed 65" 50 || fail "a not sent as 65"
wait_line "keyPressed 35" 50 || fail "F12 not sent as 35"
grep -qx "keyReleased -6" "$work/out" && fail "Escape sent a release"

# Pointer: window point (21, 41) is canvas point (10, 20) at zoom 2.
xdotool mousemove $((ox + 21)) $((oy + 41))
wait_line "pointerDragged 10 20" 50 || fail "motion not delivered as a drag at (10,20)"
xdotool mousedown 1
wait_line "pointerPressed 10 20" 50 || fail "press not delivered"
sleep 0.2
xdotool mouseup 1
wait_line "pointerReleased 10 20" 50 || fail "release not delivered"
xdotool mousemove $((ox + 79)) $((oy + 59))
wait_line "pointerDragged 39 29" 50 || fail "motion at the corner"
xdotool mousedown 3
wait_line "pointerPressed 39 29 right" 50 || fail "secondary press"
sleep 0.2
xdotool mouseup 3
xdotool click 4
wait_line "wheelScrolled 39 29 up" 50 || fail "wheel up"
xdotool click 5
wait_line "wheelScrolled 39 29 down" 50 || fail "wheel down"

# Focus loss pauses the game through hideNotify; focus back resumes it
# through showNotify. Without a window manager the focus moves
# asynchronously, so a loss that did not arrive is tried again.
lost=
for _ in 1 2 3; do
  focus_window 0.5
  "$wm" unfocus
  if wait_line "hideNotify" 40; then lost=1; break; fi
done
[ -n "$lost" ] || fail "no hideNotify on focus loss"
shown=$(grep -cx showNotify "$work/out" || true)
gained=
for _ in 1 2 3; do
  focus_window 0
  if wait_count "showNotify" $((shown + 1)) 40; then gained=1; break; fi
done
[ -n "$gained" ] || fail "no showNotify on focus gain"
xdotool key --window "$win" 7
wait_line "keyPressed 55" 50 || fail "no key after the pause"

# Closing the window ends the process with status 0.
"$wm" close "$win"
wait_exit 100 "the close"
grep -qx "destroyApp" "$work/out" || fail "destroyApp was not called"
echo "1 passed, 0 failed"
