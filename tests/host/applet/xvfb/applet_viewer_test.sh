#!/usr/bin/env bash
# The browser edition in the SDL viewer on a virtual X display: the test
# MIDlet's frame fills the 550 x 500 window, the applet's own key table and
# pointer rules apply, the erase key shows at the next presentation, and
# closing the window destroys the applet and ends the viewer with status 0.
# Then the game's own browser edition over the sample content beside it: its
# loading bar and first splash in the 550 x 500 area, Enter past both
# splashes, the first-start language list, Down and Enter to French, the
# sound question; the close ends it with status 0.
#   applet_viewer_test.sh APPLETVIEWER X_WINDOW_CTL GAME_APPLET RMS_DUMP
# Every wait is bounded; the whole run is limited by the outer timeout.
set -euo pipefail
viewer=$1
wm=$2
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(abs "$3")
rms_dump=$(abs "$4")
XVFB_LIMIT=150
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

# The game, started in a fresh working folder with the mouse outside its
# area (an item under the pointer would be chosen by it).
xdotool mousemove 0 0
shoot() { import -window root "$work/shot.png"; }
at() { pixel $((ox + $1)) $((oy + $2)); }
# The loader's bar (frame 0x730F22 from x 50 on row 300, fill 0xFC3754
# from x 52) until the first splash replaces it: white, its picture's
# launcher (0x50506A) at (400, 390). Answers 1 when the splash came before
# any shot caught the bar (the loader can be quicker than a shot).
watch_start() {
  local bar=
  for _ in $(seq 100); do
    shoot
    if [ "$(at 50 300)" = 115,15,34 ]; then
      bar=1
    elif [ "$(at 10 10)" = 255,255,255 ] && [ "$(at 400 390)" = 80,80,106 ]; then
      [ -n "$bar" ] && return 0
      return 1
    fi
    sleep 0.05
  done
  fail "no first splash after the loading bar"
}
for start in 1 2 3 4 5; do
  rm -rf "$work/game"
  mkdir -p "$work/game"
  (cd "$work/game" && exec "$game" >"$work/out" 2>"$work/err") &
  pid=$!
  find_window 550 500 300
  watch_start && break
  [ "$start" = 5 ] && fail "no shot of five starts caught the game's loading bar"
  "$wm" close "$win"
  wait_exit 100 "the close of start $start"
done
[ -e "$work/game/FrothFrolic.lock" ] && fail "the game's browser edition took the lock file"

# Shoots until the check $2... holds, $1 tenths of a second at most.
shoot_until() {
  local n=$1
  shift
  for _ in $(seq "$n"); do
    shoot
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
highlight=239,239,99
# The second splash: its picture's frame (0x730F22) at (251, 300) on white.
second_splash() { [ "$(at 251 300)" = 115,15,34 ] && [ "$(at 10 10)" = 255,255,255 ]; }
# The first-start question: the language list with its flags, the first
# language highlighted.
language_list() { [ "$(at 347 50)" = 1,33,105 ] && [ "$(at 347 90)" = 0,85,164 ] && [ "$(at 10 60)" = $highlight ]; }
second_highlighted() { [ "$(at 10 100)" = $highlight ] && [ "$(at 10 60)" != $highlight ]; }
# The sound question: no flag, its first answer highlighted.
sound_question() { [ "$(at 347 50)" != 1,33,105 ] && [ "$(at 10 60)" = $highlight ]; }
stored_language() { "$rms_dump" "$work/game/settings.rms" 1 2>/dev/null | cut -d' ' -f1; }

# Enter (the applet's -5) skips both splashes.
focus_window
tap_key Return
shoot_until 50 second_splash || fail "no second splash after Enter"
tap_key Return
# Down (-2) highlights the second language, French; Enter chooses it: it is
# stored (settings record 1: French, volume, 0) and the sound question
# replaces the flags.
shoot_until 50 language_list || fail "no language list after the splashes"
tap_key Down
shoot_until 30 second_highlighted || fail "Down did not highlight the second language"
tap_key Return
for _ in $(seq 30); do [ "$(stored_language)" = 01 ] && break; sleep 0.1; done
[ "$(stored_language)" = 01 ] || fail "French is not stored in settings.rms"
shoot_until 30 sound_question || fail "no sound question after the language"

"$wm" close "$win"
wait_exit 100 "the game's close"
echo "2 passed, 0 failed"
