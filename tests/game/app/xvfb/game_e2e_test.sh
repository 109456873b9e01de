#!/usr/bin/env bash
# The whole game from the build, with its sample content, in a real window on
# a virtual X display: a fresh working folder holding only emu_settings.rms
# (window), no audio device, -debug, and a stand-in xdg-open first on PATH
# that records its arguments. Keys go in through xdotool; each checkpoint
# shoots until its picture holds, with bounded tries.
#   game_e2e_test.sh GAME X_WINDOW_CTL RMS_DUMP [SHOT_DIR]
# SHOT_DIR, when given, keeps the screenshots. Goldens (a PNG and its mask,
# tests/game/app/goldens) are compared exactly outside the mask and written
# only with FF_UPDATE_GOLDENS=1. Keys are held for a moment (tap_key).
set -euo pipefail
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(abs "$1")
xctl=$(abs "$2")
rms_dump=$(abs "$3")
keep=${4:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
goldens="$here/../goldens"
# Recording the goldens waits for each screen to come to rest: longer.
XVFB_LIMIT=300
[ "${FF_UPDATE_GOLDENS:-}" = 1 ] && XVFB_LIMIT=900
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
# WxH+X+Y -> "X0,Y0 X1,Y1"
rect_corners() {
  echo "$1" | awk -F'[x+]' '{ printf "%d,%d %d,%d", $3, $4, $3 + $1 - 1, $4 + $2 - 1 }'
}
# Holds each key for a moment (sleepN waits N seconds instead).
press() {
  local k
  for k in "$@"; do
    case $k in
      sleep*) sleep "${k#sleep}" ;;
      *) tap_key "$k" ;;
    esac
    # Kept shots: one after each key.
    if [ -n "$keep" ]; then presses=$((presses + 1)); shot "$(printf 'key%03d_%s' "$presses" "$k")"; fi
  done
}
presses=0
# Masks of what moves on its own beyond the few shots a golden is recorded
# from: the island turning under a menu (with the sea's waves), the island
# of the world select above its strip or arrows, the turning dot rings of
# an open panel, and play's sky and scenery.
MENU_ISLAND="800x227+0+358 600x15+100+585"
WORLD_ISLAND="800x10+0+130 620x350+90+135"
STRIP_ISLAND="800x255+0+130"
PANEL_RINGS=360x350+220+125
PLAY_SCENE=760x565+0+0

# Whether the window matches golden NAME outside its mask now.
matches() {  # name
  convert "$goldens/$1.png" \( "$goldens/$1.mask.png" -negate \) -compose Multiply -composite "$work/want.png"
  shot "$1"
  window_of "$1" "$work/got.png"
  convert "$work/got.png" \( "$goldens/$1.mask.png" -negate \) -compose Multiply -composite "$work/got.png"
  [ "$(compare -metric AE "$work/want.png" "$work/got.png" null: 2>&1 || true)" = 0 ]
}
# Compares the window with golden NAME outside its mask, shooting up to
# TRIES times. With FF_UPDATE_GOLDENS=1 it writes the golden instead: the
# first of five shots, masked where the shots differ and in the rectangles
# given as WxH+X+Y (review the mask), after $settle seconds (3 when unset)
# for the screen to come to rest.
golden() {  # name, tries, [rectangle...]
  local name=$1 tries=$2 i r
  if [ "${FF_UPDATE_GOLDENS:-}" = 1 ]; then
    mkdir -p "$goldens"
    sleep "${settle:-3}"
    for i in 1 2 3 4 5; do shot "g$i"; window_of "g$i" "$work/g$i.w.png"; sleep 0.3; done
    convert -size 800x600 xc:black "$work/mask.png"
    for r in "${@:3}"; do
      convert "$work/mask.png" -fill white -draw "rectangle $(rect_corners "$r")" "$work/mask.png"
    done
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
  for i in $(seq "$tries"); do
    matches "$name" && return 0
    sleep 0.2
  done
  fail "the window does not match golden $name after $tries shots"
}

# Starts the game in a fresh working folder holding only emu_settings.rms.
start_fresh() {
  rm -rf "$work/run"
  mkdir -p "$work/run"
  cp "$work/emu_settings.rms" "$work/run/"
  (cd "$work/run" && exec "$game" -debug > "$work/out" 2> "$work/err") &
  pid=$!
}
# Watches the loading bar from the window's first shot until the first
# screen replaces it; fails when the bar shrinks. Answers 1 when no shot
# caught a filled bar before the first splash showed (the loader can be
# quicker than the first shot).
watch_loading_bar() {
  local i fill same=0
  last=-1
  for i in $(seq 60); do
    shot "start$i"
    if [ "$(pixel "start$i" 50 300)" = "115,15,34" ]; then
      fill=$(bar_fill "start$i")
      echo "loading bar: $fill pixels"
      [ "$fill" -ge "$last" ] || fail "the loading bar shrank from $last to $fill pixels"
      if [ "$fill" = "$last" ]; then same=$((same + 1)); else same=0; fi
      last=$fill
      [ "$same" -ge 20 ] && fail "the loading bar stays at $fill pixels"
    elif [ "$last" -gt 0 ]; then
      return 0  # the bar is gone: the first screen shows
    elif matches splash17 || matches splash18; then
      return 1
    fi
    sleep 0.1
  done
  fail "no first screen after the loading bar"
}

# 1. Start: one 800 x 600 window; the loading bar (frame 0x730F22, fill
# 0xFC3754) grows. A start whose bar no shot caught is closed and made
# again in a fresh folder, five times at most.
# The mouse stays outside the window until a checkpoint moves it in.
xdotool mousemove 0 0
mv "$work/run/emu_settings.rms" "$work/emu_settings.rms"
for start in 1 2 3 4 5; do
  start_fresh
  find_window 800 600 300
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" = 1 ] || fail "more than one window"
  watch_loading_bar && break
  [ "$start" = 5 ] && fail "no shot of five starts caught the loading bar with a filled part"
  echo "start $start: the first splash showed before a shot caught the loading bar; starting again"
  "$xctl" close "$win"
  wait_exit 100 "the window's close"
done

stores_written() { grep -c -x -- "\[EMU openRecordStore($1, true)\]" "$work/out" || true; }
# Record 1 of the progress store as integers: flags, endless best, ending,
# then four per level slot (mark, score, chain, best time).
progress() { rms frothRs.rms 1 int | tr -s ' \n' '\n\n' | sed '/^$/d'; }

# 2. Splash nodes 17 and 18: goldens, the cursor hidden while the mouse is
# inside; Enter skips each.
focus_window
xdotool mousemove $((ox + 400)) $((oy + 300))
settle=0.3 golden splash17 50
press Return
settle=0.3 golden splash18 50
# Out of the window from here on: a list item under the mouse would be
# chosen by the pointer.
xdotool mousemove 0 0
press Return
# The start language comes from the application properties, which name
# none here: the first start asks for one. Enter on English.
golden first_language_en 50
press Return

# 3. Sound question (node 2): golden; frothRs.rms holds the fresh progress;
# Enter on Sound on.
golden sound_question 50
[ "$(rms frothRs.rms)" = "1 1452" ] || fail "frothRs.rms is not one record of 1452 bytes: $(rms frothRs.rms)"
fresh=$(progress | awk 'NR <= 3 && $1 != 0 { bad = 1 } NR > 3 && (NR - 4) % 4 < 3 && $1 != 0 { bad = 1 }
  NR > 3 && (NR - 4) % 4 == 3 && $1 != -1 { bad = 1 } END { print NR == 363 && !bad }')
[ "$fresh" = 1 ] || fail "the fresh progress is not all zero with no best times"
press Return

# 4. Main menu: golden. Options: golden, volume 3; Left: 2; Full screen,
# Enter: full screen over the whole display (golden: the option on, still
# highlighted), emu_settings.rms holds 1; Enter: 800 x 600 and 0; F11
# twice: the same, the option following.
golden main_menu 50 $MENU_ISLAND
press Down Down Return
golden options 30 $MENU_ISLAND
press Left
golden options_volume2 20 $MENU_ISLAND
press Down Down
emu_full() {  # expected record byte, what
  for _ in $(seq 30); do [ "$(rms emu_settings.rms 1)" = "$1" ] && return 0; sleep 0.1; done
  fail "emu_settings.rms record 1 is $(rms emu_settings.rms 1), not $1, after $2"
}
# Full screen covers the display, though no window manager sizes it: the
# window at the origin at the display's size, the canvas at its top-left
# corner, black beside and below it.
full_screen_whole() {
  find_window 1024 768 30
  [ "$ox,$oy" = 0,0 ] || fail "the full-screen window is at $ox,$oy"
  for _ in $(seq 30); do
    shot full
    [ "$(convert "$work/full.png" -crop 224x768+800+0 +repage -format '%[max]' info:)" = 0 ] &&
      [ "$(convert "$work/full.png" -crop 800x168+0+600 +repage -format '%[max]' info:)" = 0 ] &&
      [ "$(convert "$work/full.png" -crop 800x600+0+0 +repage -format '%[max]' info:)" != 0 ] && return 0
    sleep 0.2
  done
  fail "the full screen does not show the canvas at its top-left corner on black"
}
press Return
emu_full 01 "the full-screen option"
full_screen_whole
focus_window
golden options_full_screen_on 30 $MENU_ISLAND
press Return
emu_full 00 "the full-screen option again"
sleep 1
find_window 800 600 30
focus_window
golden options_volume2_full_screen 30 $MENU_ISLAND
press F11
emu_full 01 F11
full_screen_whole
focus_window
golden options_full_screen_on 30 $MENU_ISLAND
press F11
emu_full 00 "F11 again"
sleep 1
find_window 800 600 30
focus_window
golden options_volume2_full_screen 30 $MENU_ISLAND

# 5. Language: the flag list; Français: options golden in French;
# settings.rms record 1 is {1, 2, 0}. Escape: main menu, the record
# rewritten the same.
press Up Return
golden language_list 30 $MENU_ISLAND
press Down Return
golden options_fr 30 $MENU_ISLAND
[ "$(rms settings.rms 1)" = "01 02 00" ] || fail "settings.rms record 1 is $(rms settings.rms 1)"
before=$(stores_written settings)
press Escape
golden main_menu_fr 30 $MENU_ISLAND
[ "$(stores_written settings)" -gt "$before" ] || fail "settings.rms not rewritten on leaving the options"
[ "$(rms settings.rms 1)" = "01 02 00" ] || fail "settings.rms record 1 is $(rms settings.rms 1)"

# 6. Extras, More games: the stand-in opener got one argument, http or
# https, ending "/?aid=19&iid=0&type=menu"; the screen is back on Extras.
press Down Return
golden extras_fr 30 $MENU_ISLAND
press Down Down Down Return
for _ in $(seq 30); do [ -s "$FF_XDG_OPEN_LOG" ] && break; sleep 0.1; done
[ "$(wc -l < "$FF_XDG_OPEN_LOG")" = 1 ] || fail "the opener was called $(wc -l < "$FF_XDG_OPEN_LOG") times"
IFS=$'\t' read -r argc url < "$FF_XDG_OPEN_LOG"
[ "$argc" = 1 ] || fail "the opener got $argc arguments"
case $url in
  http://*/?aid=19\&iid=0\&type=menu | https://*/?aid=19\&iid=0\&type=menu) ;;
  *) fail "the opener got $url" ;;
esac
golden extras_fr_more_games 30 $MENU_ISLAND

# 7. Play: loading screen, intro; Enter skips it; frothRs.rms record 1 now
# holds 1452 bytes with flag 0x400. World select: golden; Enter twice: the
# level loads.
press Escape
golden main_menu_fr_extras 30 $MENU_ISLAND
press Up Up Up Return
golden intro_fr 60 800x540+0+30
press Return
for _ in $(seq 30); do [ $(( $(progress | head -n 1) & 0x400 )) != 0 ] && break; sleep 0.1; done
[ "$(rms frothRs.rms)" = "1 1452" ] || fail "frothRs.rms is not one record of 1452 bytes: $(rms frothRs.rms)"
[ $(( $(progress | head -n 1) & 0x400 )) != 0 ] || fail "the intro's flag is not stored"
settle=7 golden world_select_fr 100 $STRIP_ISLAND $PANEL_RINGS
press Return
golden world_choice_fr 40 $WORLD_ISLAND
press Return
settle=2 golden level_strip_fr 40 $STRIP_ISLAND
press Return
# The level: its wooden wall on the right.
wall=
for _ in $(seq 100); do
  shot level
  [ "$(pixel level 797 300)" != "$(pixel level 40 300)" ] && [ "$(pixel level 797 300)" = "$(pixel level 797 200)" ] &&
    { wall=$(pixel level 797 300); break; }
  sleep 0.1
done
[ -n "$wall" ] || fail "no level after the strip"
# Recorded once the opening camera has handed over and the frame has slid in.
settle=6 golden level_start 60 $PLAY_SCENE
# The wall's colour once its frame has slid in and come to rest.
shot level
wall=$(pixel level 797 300)

# 8. Escape: the pause screen (in French); Escape: the level again with no
# loading screen meanwhile; settings.rms rewritten, byte 2 = 0. Focus lost
# and back: the pause screen; Escape.
press Escape
golden pause_fr 30 $MENU_ISLAND
before=$(stores_written settings)
press Escape
for i in $(seq 8); do
  shot "back$i"
  [ "$(pixel "back$i" 797 300)" = "$wall" ] || fail "shot $i after the pause is not the level"
  sleep 0.15
done
[ "$(stores_written settings)" -gt "$before" ] || fail "settings.rms not rewritten on leaving the pause"
[ "$(rms settings.rms 1 | cut -d' ' -f3)" = 00 ] || fail "settings.rms record 1 is $(rms settings.rms 1)"
"$xctl" unfocus
sleep 0.5
focus_window 0.5
golden pause_fr 30 $MENU_ISLAND
press Escape
sleep 0.5

# 9. Enter until the level ends (a shot whenever the shots row shows one,
# so that no press falls on the finished level); results golden (the
# random mark masked); Enter: world select, the next level opening.
panel=
for _ in $(seq 60); do
  shot play
  if [ "$(pixel play 150 300)" = "239,239,99" ]; then panel=1; break; fi
  # A shot left (its icon at the row's start, below the frame's top beam,
  # against the sky beyond the row) in the level (its wall).
  [ "$(pixel play 20 26)" != "$(pixel play 120 26)" ] && [ "$(pixel play 797 300)" = "$wall" ] && press Return
  sleep 1.2
done
[ -n "$panel" ] || fail "the level did not end"
settle=2 golden results_fr 30 640x80+80+95 60x45+660+215 $PANEL_RINGS 800x90+0+0 80x600+0+0 80x600+720+0 800x90+0+510
press Return
# The next level's panel over the world select; Enter: the strip opens it.
settle=5 golden next_level_panel_fr 100 $STRIP_ISLAND $PANEL_RINGS
press Return
settle=8 golden level_strip_next_fr 150 $STRIP_ISLAND
p=$(progress)
flags=$(echo "$p" | sed -n 1p)
[ $((flags & 0x80)) != 0 ] || fail "progress flags $flags lack 0x80"
# The first world-select entry (0x800) and the intro (0x400) are kept
# through the level's start of play.
[ $((flags & 0xC00)) = $((0xC00)) ] || fail "progress flags $flags lack 0x800 or 0x400"
slot0=$(echo "$p" | sed -n '4,7p' | tr '\n' ' ')
set -- $slot0
{ [ "$1" = 1 ] || [ "$1" = 2 ]; } && [ "$4" != -1 ] || fail "slot 0 is $slot0"
others=$(echo "$p" | sed -n '8,$p' | paste -d' ' - - - - | grep -vcx '0 0 0 -1' || true)
[ "$others" = 0 ] || fail "$others other slots hold progress"

# 10. Escape twice: the main menu; Quit game: status 0, one "[EMU MIDlet
# Stopped!]", nothing unexpected on standard error, the lock still there.
press Escape
sleep 1
press Escape
golden main_menu_fr_play 60 $MENU_ISLAND
press Down Down Down Down Return
wait_exit 100 "Quit game"
[ "$(grep -cx '\[EMU MIDlet Stopped!\]' "$work/out")" = 1 ] || fail "not one MIDlet Stopped line"
[ ! -s "$work/err" ] || fail "unexpected standard-error lines"
[ -f "$work/run/FrothFrolic.lock" ] || fail "the lock file is gone"

# Starts the game again (working folder, program) and skips its splashes.
start_again() {
  (cd "$1" && exec "$2" -debug > "$work/out" 2> "$work/err") &
  pid=$!
  find_window 800 600 300
  focus_window
  settle=0.3 golden splash17 100
  press Return
  settle=0.3 golden splash18 50
  press Return
}

# 11. Again in the same folder: the sound question in French; Play:
# straight to the world choice (the first entry's notice is not shown
# again), whose level strip shows level 1 done; the window's close: status 0.
start_again "$work/run" "$game"
golden sound_question_fr 50
press Return
golden main_menu_fr_again 50 $MENU_ISLAND
press Return
settle=7 golden world_choice_fr_again 100 $WORLD_ISLAND
press Return
settle=2 golden level_strip_done_fr 40 $STRIP_ISLAND 200x30+300+440
"$xctl" close "$win"
wait_exit 100 "the window's close"

# 12. A copy of the program folder whose "p" lacks slot 7: node 3's
# language list; Deutsch: node 2 in German; close.
mkdir -p "$work/prog" "$work/run2"
progdir=$(dirname "$game")
cp -r "$game" "$progdir"/r[0-9]* "$progdir"/l[0-9]*_* "$progdir/LumivoxEmuFonts" "$work/prog/"
printf '\005\000\004more\025\000\006sample' > "$work/prog/p"
cp "$work/run/emu_settings.rms" "$work/run2/"
start_again "$work/run2" "$work/prog/$(basename "$game")"
golden first_language 50
press Down Down Return
golden sound_question_de 50
"$xctl" close "$win"
wait_exit 100 "the window's close"
echo "PASS"
