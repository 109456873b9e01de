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

# "tid name ticks" for every thread; ticks are user + system time in clock
# ticks (fields 14 and 15 of stat, counted after the parenthesised name).
ticks() {
  local t stat
  for t in /proc/"$pid"/task/*; do
    stat=$(cat "$t/stat" 2>/dev/null) || continue
    echo "${t##*/} $(cat "$t/comm" 2>/dev/null | tr ' ' '_') $(echo "${stat##*) }" | awk '{ print $12 + $13 }')"
  done
}
hz=$(getconf CLK_TCK)
lines_before=$(wc -l <"$work/out")
ticks >"$work/before"
start=$(date +%s.%N)
sleep "$seconds"
ticks >"$work/after"
end=$(date +%s.%N)
kill -0 "$pid" 2>/dev/null || fail "the demo ended during the measurement"

echo "kit_demo, idle on its screen under Xvfb, over $seconds s (cores: fraction of one)"
awk -v hz="$hz" -v pid="$pid" -v wall="$(echo "$end - $start" | bc -l)" '
  NR == FNR { was[$1] = $3; next }
  { use = ($3 - ($1 in was ? was[$1] : 0)) / hz / wall; total += use
    name = $1 == pid ? "window" : $2
    if (use >= 0.0005) printf "  %-16s %-8s %.3f\n", name, $1, use; else idle++
    if (name == "game") game = use }
  END { if (idle) printf "  %d more threads below 0.001\n", idle
        printf "  total                     %.3f\n", total
        ok = total <= 0.5 && game <= 0.1
        printf "  target total <= 0.5, game thread <= 0.1: %s\n", ok ? "met" : "NOT met"
        exit ok ? 0 : 1 }
' "$work/before" "$work/after" | sort -k3 -n -r -s >"$work/report" || status=$?
sed -n '/ total /!{/target\|more threads/!p}' "$work/report"
grep -e 'more threads' -e ' total ' -e 'target' "$work/report"
fps=$(tail -n +"$((lines_before + 1))" "$work/out" | sed -nE 's/^\[EMU fps ([0-9]+)\]$/\1/p' | tr '\n' ' ')
echo "  getFps each second: ${fps:-none logged}"
exit "${status:-0}"
