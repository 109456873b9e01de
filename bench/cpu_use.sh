#!/usr/bin/env bash
# Processor use of the toolkit demo idling on its screen in a real window on
# a virtual X display: the whole process and each of its threads, as a
# fraction of one core, over a few seconds after the window is up and
# focused. The demo writes the host's frame count (getFps) each second; the
# report shows the ones seen during the measurement.
#   bench/cpu_use.sh [KIT_DEMO [SECONDS]]
# KIT_DEMO defaults to build/release/kit_demo, SECONDS to 5. Every wait is
# bounded; the whole run is limited by the outer timeout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
demo=${1:-$here/../build/release/kit_demo}
seconds=${2:-5}
[ -x "$demo" ] || { echo "no kit_demo at $demo (build release first)" >&2; exit 2; }
demo=$(cd "$(dirname "$demo")" && pwd)/$(basename "$demo")
. "$here/../tests/support/xvfb/lib.sh"
xvfb_start "$0" "$demo" "$seconds"

export SDL_AUDIODRIVER=dummy
# Stored setting: a window (record 1 holds the byte 0).
printf '\0\0\0\1\0\0\0\1\0' >"$work/emu_settings.rms"
(cd "$work" && exec "$demo" -canvas 800 600 -zoom 1 -debug >"$work/out" 2>"$work/err") &
pid=$!
wait_line "ready" 150 || fail "no first frame"
find_window 800 600
# No window manager here: focus the window, or the host holds the game paused.
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 1

lines_before=$(wc -l <"$work/out")
. "$here/cpu_measure.sh"
cpu_measure "$seconds" "kit_demo, idle on its screen under Xvfb" 0.1 || status=$?
fps=$(tail -n +"$((lines_before + 1))" "$work/out" | sed -nE 's/^\[EMU fps ([0-9]+)\]$/\1/p' | tr '\n' ' ')
echo "  getFps each second: ${fps:-none logged}"
exit "${status:-0}"
