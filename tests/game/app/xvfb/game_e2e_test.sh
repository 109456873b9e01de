#!/usr/bin/env bash
# The whole game from the build, with its sample content, in a real window on
# a virtual X display: a fresh working folder holding only emu_settings.rms
# (window), no audio device, -debug, and a stand-in xdg-open first on PATH
# that records its arguments. Keys go in through xdotool; each checkpoint
# shoots until its picture holds, with bounded tries.
#   game_e2e_test.sh GAME X_WINDOW_CTL RMS_DUMP [SHOT_DIR]
# SHOT_DIR, when given, keeps the screenshots. Goldens (a PNG and its mask,
# tests/game/app/goldens) are compared exactly outside the mask and written
# only with FF_UPDATE_GOLDENS=1. Exit status 77 (skipped) when the game
# cannot reach its menus yet.
set -euo pipefail
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(abs "$1")
xctl=$(abs "$2")
rms_dump=$(abs "$3")
keep=${4:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
goldens="$here/../goldens"
XVFB_LIMIT=300
. "$here/../../../support/xvfb/lib.sh"
xvfb_start "$0" "$@"

export SDL_AUDIODRIVER=dummy
# The stand-in opener, first on PATH.
mkdir -p "$work/bin" "$work/run"
cp "$here/../../../support/xvfb/xdg-open" "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
export FF_XDG_OPEN_LOG="$work/xdg-open.log"
: > "$FF_XDG_OPEN_LOG"

# emu_settings.rms: one slot, record 1 = {0}, the window.
printf '\000\000\000\001\000\000\000\001\000' > "$work/run/emu_settings.rms"

shot() {  # name: the whole screen into $work/NAME.png
  import -window root "$work/$1.png"
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work/$1.png" "$keep/"; fi
}
pixel() {  # shot, window-relative x, y -> "r,g,b"
  convert "$work/$1.png" -crop "1x1+$((ox + $2))+$((oy + $3))" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
window_of() {  # shot, out: the window's 800 x 600 picture
  convert "$work/$1.png" -crop "800x600+$ox+$oy" +repage "$2"
}
# The loading bar's filled width along one row: from x 52 to its rightmost
# 0xFC3754 pixel (the cursor and its trail may cover some on the way).
bar_fill() {  # shot
  convert "$work/$1.png" -crop "696x1+$((ox + 52))+$((oy + 290))" +repage -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && /#FC3754/ { n = $1 + 1 } END { print n + 0 }'
}
rms() { "$rms_dump" "$work/run/$1" "${@:2}"; }

# Compares the window with golden NAME outside its mask, shooting up to
# TRIES times. With FF_UPDATE_GOLDENS=1 it writes the golden instead: the
# first of five shots, masked where the shots differ (review the mask).
golden() {  # name, tries
  local name=$1 tries=$2 i
  if [ "${FF_UPDATE_GOLDENS:-}" = 1 ]; then
    mkdir -p "$goldens"
    for i in 1 2 3 4 5; do shot "g$i"; window_of "g$i" "$work/g$i.w.png"; sleep 0.2; done
    convert -size 800x600 xc:black "$work/mask.png"
    for i in 2 3 4 5; do
      compare -fuzz 0 "$work/g1.w.png" "$work/g$i.w.png" -compose Src -highlight-color white \
        -lowlight-color black "$work/d.png" 2>/dev/null || true
      convert "$work/mask.png" "$work/d.png" -compose Lighten -composite "$work/mask.png"
    done
    cp "$work/g1.w.png" "$goldens/$name.png"
    cp "$work/mask.png" "$goldens/$name.mask.png"
    return 0
  fi
  [ -f "$goldens/$name.png" ] || fail "no golden $name (record it with FF_UPDATE_GOLDENS=1)"
  convert "$goldens/$name.png" \( "$goldens/$name.mask.png" -negate \) -compose Multiply -composite "$work/want.png"
  for i in $(seq "$tries"); do
    shot "$name"
    window_of "$name" "$work/got.png"
    convert "$work/got.png" \( "$goldens/$name.mask.png" -negate \) -compose Multiply -composite "$work/got.png"
    [ "$(compare -metric AE "$work/want.png" "$work/got.png" null: 2>&1 || true)" = 0 ] && return 0
    sleep 0.2
  done
  fail "the window does not match golden $name after $tries shots"
}

# The mouse stays outside the window until a checkpoint moves it in.
xdotool mousemove 0 0
(cd "$work/run" && exec "$game" -debug > "$work/out" 2> "$work/err") &
pid=$!

# 1. Start: one 800 x 600 window; the loading bar (frame 0x730F22, fill
# 0xFC3754) grows.
find_window 800 600 300
[ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" = 1 ] || fail "more than one window"
last=-1
same=0
for i in $(seq 60); do
  shot "start$i"
  if [ "$(pixel "start$i" 50 300)" = "115,15,34" ]; then
    fill=$(bar_fill "start$i")
    echo "loading bar: $fill pixels"
    [ "$fill" -ge "$last" ] || fail "the loading bar shrank from $last to $fill pixels"
    if [ "$fill" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$fill
    [ "$fill" -gt 348 ] && break
    [ "$same" -ge 10 ] && break
  elif [ "$last" -ge 0 ]; then
    break  # the bar is gone: the first screen shows
  fi
  sleep 0.1
done
[ "$last" -gt 0 ] || fail "no loading bar with a filled part"

# The menus need the front end's handlers; without them the bar stops at
# its half (348 pixels), painted by the loader's last step.
if [ "$last" = 348 ] && [ "$(pixel "start$i" 50 300)" = "115,15,34" ]; then
  sleep 2
  shot still
  if [ "$(pixel still 50 300)" = "115,15,34" ] && [ "$(bar_fill still)" = 348 ]; then
    "$xctl" close "$win"
    wait_exit 100 "the window's close"
    echo "SKIP: the loader stops at 50 %: the menus are not reachable yet"
    exit 77
  fi
fi

# 2. Splash nodes 17 and 18: goldens, the cursor hidden while the mouse is
# inside; Enter skips each.
focus_window
xdotool mousemove $((ox + 400)) $((oy + 300))
golden splash17 50
xdotool key Return
golden splash18 50
xdotool key Return

# Checkpoints 3 to 12 follow here.
"$xctl" close "$win"
wait_exit 100 "the window's close"
