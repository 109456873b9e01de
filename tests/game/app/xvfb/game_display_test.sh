#!/usr/bin/env bash
# The game on displays larger than its canvas, with no window manager: a
# first start (no emu_settings.rms) takes the whole screen, the canvas at its
# top-left corner and black beside and below it, on 1024 x 768 and on
# 2430 x 1240; on a display taller than the canvas the switches to a window
# and back show the whole canvas. Then the display goes away while the game
# runs: the process ends on its own, with its record stores as last written.
#   game_display_test.sh GAME RMS_DUMP
# Pictures are compared exactly against the end-to-end test's goldens (a PNG
# and its mask, tests/game/app/goldens), laid on black at the screen's size.
set -euo pipefail
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(abs "$1")
rms_dump=$(abs "$2")
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
goldens="$here/../goldens"
XVFB_LIMIT=240
. "$here/../../../support/xvfb/lib.sh"
xvfb_own_start "$0" "$@"
export SDL_AUDIODRIVER=dummy

# Whether the screen ($1 = WxH) shows golden $2 at its top-left corner and
# black elsewhere (the golden's mask left out); a window at ($3, $4) instead
# when given, the screen beyond it not looked at.
shows() {
  local size=$1 name=$2 x=${3:-} y=${4:-}
  import -window root "$work/shot.png"
  if [ -n "$x" ]; then
    convert "$work/shot.png" -crop "800x600+$x+$y" +repage "$work/got.png"
    size=800x600
  else
    cp "$work/shot.png" "$work/got.png"
  fi
  convert "$goldens/$name.png" -background black -extent "$size" "$work/want.png"
  convert "$goldens/$name.mask.png" -background black -extent "$size" -negate "$work/keep.png"
  convert "$work/want.png" "$work/keep.png" -compose Multiply -composite "$work/want.png"
  convert "$work/got.png" "$work/keep.png" -compose Multiply -composite "$work/got.png"
  [ "$(compare -metric AE "$work/want.png" "$work/got.png" null: 2>&1 || true)" = 0 ]
}
# Fails unless shows holds within $3 tries (the rest as for shows).
expect() {
  local tries=$3 i
  for i in $(seq "$tries"); do
    shows "$1" "$2" "${@:4}" && return 0
    sleep 0.2
  done
  cp "$work/shot.png" "$work/failed.png"
  fail "the screen ($1) does not show $2 after $tries shots"
}
# A first start of the game on a fresh display of $1 (WxH) in a fresh folder.
start_on() {
  xvfb_server "$1x24"
  # The pointer at the screen's corner, where the goldens show the game's
  # cursor.
  xdotool mousemove 0 0
  rm -rf "$work/run"
  mkdir -p "$work/run"
  (cd "$work/run" && exec "$game" -debug >"$work/out" 2>"$work/err") &
  pid=$!
}
stop_game() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# 1. Full screen on 1024 x 768 and on 2430 x 1240: the window covers the
# display, the first screen whole at its top-left corner.
for size in 1024x768 2430x1240; do
  start_on "$size"
  find_window "${size%x*}" "${size#*x}" 300
  [ "$ox,$oy" = 0,0 ] || fail "the full-screen window is at $ox,$oy on $size"
  expect "$size" splash17 100
  stop_game
done

# 2. A display taller than the canvas: full screen, a window (F11), full
# screen again; the screens follow the keys.
size=1024x1240
start_on "$size"
find_window 1024 1240 300
focus_window
expect "$size" splash17 100
tap_key Return
expect "$size" splash18 50
tap_key Return
expect "$size" first_language_en 50
tap_key F11
find_window 800 600 50
[ "$ox,$oy" = 112,320 ] || fail "the window is at $ox,$oy, not centred"
focus_window
expect "$size" first_language_en 50 "$ox" "$oy"
tap_key F11
find_window 1024 1240 50
focus_window
expect "$size" first_language_en 50
tap_key Return
expect "$size" sound_question 50
[ "$("$rms_dump" "$work/run/emu_settings.rms" 1)" = 01 ] || fail "emu_settings.rms record 1 is not 01"
[ "$("$rms_dump" "$work/run/frothRs.rms")" = "1 1452" ] || fail "no fresh progress store"
cp "$work/run/frothRs.rms" "$work/run/settings.rms" "$work/run/emu_settings.rms" "$work/"

# 3. The display goes away: the game ends by itself (the close of its
# connection ends it with status 1), naming the cause, and its stores are
# as they were.
xvfb_server_stop
wait_exit 100 "the display went away" 1
grep -qx "No window: the connection to the display was lost" "$work/err" || fail "the loss is not named"
for store in frothRs.rms settings.rms emu_settings.rms; do
  cmp -s "$work/$store" "$work/run/$store" || fail "$store changed when the display went away"
done
echo "1 passed, 0 failed"
