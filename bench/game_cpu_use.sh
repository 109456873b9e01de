#!/usr/bin/env bash
# Processor use of the game in a real window on a virtual X display, with
# its sample content, sound on through SDL's dummy audio device: on a
# splash, idle on the main menu, then in a level left to run without
# input (world 0's first level). The whole process and each of its threads,
# as a fraction of one core, and the presentations a second: those the frame
# steps asked for beside those whose picture had changed (the only ones
# presented). The targets on the main menu and in the level: 0.07 of one core
# in total, the window thread 0.04.
#   bench/game_cpu_use.sh [GAME [SECONDS [SHOT_DIR]]]
# GAME defaults to build/release/frothfrolic, SECONDS to 5; SHOT_DIR, when
# given, keeps a screenshot of each measured screen. Every wait is bounded;
# the whole run is limited by the outer timeout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
game=${1:-$here/../build/release/frothfrolic}
seconds=${2:-5}
keep=${3:-}
[ -x "$game" ] || { echo "no game at $game (build release first)" >&2; exit 2; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
[ -z "$keep" ] || { mkdir -p "$keep" && keep=$(cd "$keep" && pwd); }
XVFB_LIMIT=120
. "$here/../tests/support/xvfb/lib.sh"
xvfb_start "$0" "$game" "$seconds" "$keep"
. "$here/cpu_measure.sh"

export SDL_AUDIODRIVER=dummy
# One line a second on standard error with the presentation figures.
export FF_PRESENT_STATS=1
# A fresh working folder with the stored setting of a window (record 1
# holds the byte 0).
mkdir -p "$work/run"
printf '\0\0\0\1\0\0\0\1\0' >"$work/run/emu_settings.rms"
xdotool mousemove 0 0
(cd "$work/run" && exec "$game" -debug >"$work/out" 2>"$work/err") &
pid=$!
find_window 800 600 300
focus_window
shot() {  # name: the window, kept when SHOT_DIR is given
  import -window root "$work/shot.png"
  [ -z "$keep" ] || convert "$work/shot.png" -crop "800x600+$ox+$oy" +repage "$keep/$1.png"
}
keys() {  # key or sleepN ...
  local k
  for k in "$@"; do case $k in sleep*) sleep "${k#sleep}" ;; *) tap_key "$k" ;; esac; done
}

# The presentation figures of the lines written since line $1 of the errors.
present_rates() {
  tail -n +"$(($1 + 1))" "$work/err" | awk '/^presentation: / { r += $2; p += $4; u += $6; n++ }
    END { if (n) printf "  presentations a second: %.1f asked for, %.1f with a changed picture (presented), %.0f rows uploaded\n", r / n, p / n, u / n
          else print "  no presentation figures" }'
}
# cpu_measure, then the presentation figures of the same time.
measure() {  # title, cpu_measure's limits...
  local from result=0
  from=$(wc -l <"$work/err")
  cpu_measure "$seconds" "$@" || result=1
  present_rates "$from"
  return "$result"
}
MENU_LIMITS=("" 0.07 0.04)
status=0

# The loader, the first splash skipped: the second, which shows for 5 s,
# measured for 3.
keys sleep3 Return sleep0.5
shot splash
(seconds=3 && measure "the game on its second splash under Xvfb") || status=1

# The second splash, the first start's language (English) and sound (on)
# questions: the main menu.
keys Return sleep1 Return sleep1 Return sleep3
shot main_menu
measure "the game idle on its main menu under Xvfb" "${MENU_LIMITS[@]}" || status=1

# Play, the intro skipped, the world select, world 0, its first level.
keys Return sleep4 Return sleep7 Return sleep2 Return sleep3 Return
wall=
for _ in $(seq 100); do
  import -window root "$work/shot.png"
  right=$(pixel $((ox + 797)) $((oy + 300)))
  [ "$right" != "$(pixel $((ox + 40)) $((oy + 300)))" ] && [ "$right" = "$(pixel $((ox + 797)) $((oy + 200)))" ] &&
    { wall=1; break; }
  sleep 0.1
done
[ -n "$wall" ] || fail "no level after the world select"
sleep 2
shot play
measure "the game in a level running without input under Xvfb" "${MENU_LIMITS[@]}" || status=1
# The clean-up ends the game.
exit "$status"
