#!/usr/bin/env bash
# Processor use of the game in a real window on a virtual X display, with
# its sample content, sound on through SDL's dummy audio device: first idle
# on the main menu, then in a level left to run without input (world 0's
# first level). The whole process and each of its threads, as a fraction of
# one core; the target is 0.5 of one core in total for each.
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

# The loader, the two splashes, the first start's language (English) and
# sound (on) questions: the main menu.
keys sleep3 Return sleep1 Return sleep1 Return sleep1 Return sleep3
shot main_menu
status=0
cpu_measure "$seconds" "the game idle on its main menu under Xvfb" || status=1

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
cpu_measure "$seconds" "the game in a level running without input under Xvfb" || status=1
# The clean-up ends the game.
exit "$status"
