#!/usr/bin/env bash
# The toolkit demo MIDlet in a real window on a virtual X display: the two
# soft-key labels on the bottom edge (outlined, then in the game font), the
# cursor drawn at the mouse, keys and pointer events in the debug log, the
# soft keys' commands from Escape and from a press on the label, and the
# game's own exit through the loop ending the process with status 0.
#   toolkit_window_test.sh DEMOHOST [SHOT_DIR]
# SHOT_DIR, when given, keeps the screenshots. Every wait is bounded; the
# whole run is limited by the outer timeout.
set -euo pipefail
host=$1
keep=${2:-}
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../../support/xvfb/lib.sh"
xvfb_start "$0" "$@"

export SDL_AUDIODRIVER=dummy
shot() {  # name
  import -window root "$work/$1.png"
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work/$1.png" "$keep/"; fi
}
pixel() {  # shot, window-relative x, y -> "r,g,b"
  convert "$work/$1.png" -crop "1x1+$((ox + $2))+$((oy + $3))" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
colours() {  # shot, window-relative x, y, w, h -> the area's colours, "#RRGGBB" a line
  convert "$work/$1.png" -crop "$4x$5+$((ox + $2))+$((oy + $3))" +repage -depth 8 -unique-colors txt:- |
    grep -oE '#[0-9A-F]{6}' | sort -u
}
drawn_on() {  # shot, x, y, w, h, what: something besides the background is drawn there
  colours "$1" "$2" "$3" "$4" "$5" | grep -qvx "#2050A0" || fail "$6: nothing drawn in ($2,$3 ${4}x$5) of $1"
}
shot_until() {  # name, tries, then "x,y=r,g,b" checks: shoots until every check holds
  local name=$1 tries=$2 c xy ok
  shift 2
  for _ in $(seq "$tries"); do
    shot "$name"
    ok=1
    for c in "$@"; do
      xy=${c%%=*}
      [ "$(pixel "$name" "${xy%%,*}" "${xy##*,}")" = "${c#*=}" ] || { ok=0; break; }
    done
    [ "$ok" = 1 ] && return 0
    sleep 0.1
  done
  return 1
}
differs() {  # shot a, shot b, x, y, w, h, what: the area changed between the shots
  local n
  n=$(compare -metric AE "$work/$1.png[$5x$6+$((ox + $3))+$((oy + $4))]" \
        "$work/$2.png[$5x$6+$((ox + $3))+$((oy + $4))]" null: 2>&1 || true)
  [ "${n%% *}" != 0 ] || fail "$7: ($3,$4 ${5}x$6) is the same in $1 and $2"
}

# Stored setting: a window (record 1 holds the byte 0).
printf '\0\0\0\1\0\0\0\1\0' >"$work/emu_settings.rms"
(cd "$work" && exec "$host" -canvas 800 600 -zoom 1 -debug >"$work/out" 2>"$work/err") &
pid=$!
wait_line "ready" 150 || fail "no first frame"
wait_line "\[EMU appEvent 2\]" 10 || fail "no start event"

find_window 800 600
# No window manager here: focus the window, or the host holds the game paused.
focus_window 0.3

# Outlined labels: "Menu" at the bottom left, "Back" at the bottom right,
# nothing between them (the text's colour is the profile font's business).
xdotool mousemove $((ox + 400)) $((oy + 200))
wait_line "\[EMU pointerEvent 400 200 6\]" 30 || fail "motion not delivered as pointerEvent type 6"
# The trail eases a little each frame, so how long it takes to settle on the
# pointer depends on the frame rate: shoot until it has (the checks below
# tell what is wrong when it does not).
shot_until labels-outlined 50 "400,212=0,0,0" "403,212=255,255,255" || true
[ "$(pixel labels-outlined 650 450)" = "32,80,160" ] || fail "background is $(pixel labels-outlined 650 450)"
drawn_on labels-outlined 0 584 60 16 "left label"
drawn_on labels-outlined 740 584 60 16 "right label"
colours labels-outlined 100 570 600 30 | grep -qvx "#2050A0" && fail "pixels drawn between the soft keys"
colours labels-outlined 0 565 800 15 | grep -qvx "#2050A0" && fail "outlined labels taller than expected"

# The cursor's head at the pointer: the sample pointer is black at its
# left edge and white inside (row 12), where the background is blue.
[ "$(pixel labels-outlined 400 212)" = "0,0,0" ] || fail "cursor edge at (400,212) is $(pixel labels-outlined 400 212)"
[ "$(pixel labels-outlined 403 212)" = "255,255,255" ] || fail "cursor at (403,212) is $(pixel labels-outlined 403 212)"
[ "$(pixel labels-outlined 380 212)" = "32,80,160" ] || fail "background left of the cursor"

# The cursor follows the mouse.
xdotool mousemove $((ox + 200)) $((oy + 350))
wait_line "\[EMU pointerEvent 200 350 6\]" 30 || fail "second motion"
shot_until cursor-moved 50 "203,362=255,255,255" "403,212=32,80,160" || true
[ "$(pixel cursor-moved 203 362)" = "255,255,255" ] || fail "cursor did not follow to (200,350)"
[ "$(pixel cursor-moved 403 212)" = "32,80,160" ] || fail "cursor left behind at (400,200)"

# Keys reach the game as key events; '1' switches the labels to the game
# font (a larger one, whose band also takes pointer presses).
xdotool key --window "$win" 7
wait_line "\[EMU keyEvent 55 0\]" 30 || fail "no press for 7"
wait_line "\[EMU keyEvent 55 1\]" 30 || fail "no release for 7"
xdotool key --window "$win" 1
wait_line "\[EMU labels: game font\]" 30 || fail "no switch to the game font"
sleep 0.4
shot labels-font
drawn_on labels-font 0 584 60 16 "left label in the game font"
drawn_on labels-font 740 584 60 16 "right label in the game font"
differs labels-outlined labels-font 0 560 100 40 "left label after the font switch"
differs labels-outlined labels-font 700 560 100 40 "right label after the font switch"

# Escape is the left soft key: the left command (1) as a command event.
xdotool key --window "$win" Escape
wait_line "\[EMU keyEvent 1 3\]" 30 || fail "Escape did not send the left command"
# A press on the left label sends the same; one above the band is a pointer press.
xdotool mousemove $((ox + 4)) $((oy + 596)) click 1
wait_count "\[EMU keyEvent 1 3\]" 2 30 || fail "a press on the left label did not send its command"
xdotool mousemove $((ox + 4)) $((oy + 300)) click 3
wait_line "\[EMU pointerEvent 4 300 1\]" 30 || fail "secondary press not sent as type 1"
xdotool click 4
wait_line "\[EMU pointerEvent 4 300 7\]" 30 || fail "wheel up not sent as type 7"

# The right label's command (Back) makes the game quit: the loop ends, sends
# the exit event and the host ends the process with status 0.
xdotool mousemove $((ox + 796)) $((oy + 596)) click 1
wait_line "\[EMU keyEvent 2 3\]" 30 || fail "a press on the right label did not send its command"
wait_exit 50 "the game quit"
[ "$(grep -cx "\[EMU appEvent 3\]" "$work/out")" = 1 ] || fail "not one exit event"
echo "1 passed, 0 failed"
