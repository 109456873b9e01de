# Processor use of a running program, sourced by the CPU-use benchmarks:
#   cpu_measure SECONDS TITLE [GAME_THREAD_LIMIT [TOTAL_LIMIT [WINDOW_THREAD_LIMIT]]]
# samples every thread of $pid over SECONDS, prints the threads that used
# any, the total as a fraction of one core, and whether the total is at
# most TOTAL_LIMIT (0.5 when not given; and the thread named "game" at most
# GAME_THREAD_LIMIT, the window thread at most WINDOW_THREAD_LIMIT, each when
# given and not empty). Returns 1 when a target is not met. Uses $work for
# its files.

# "tid name ticks" for every thread; ticks are user + system time in clock
# ticks (fields 14 and 15 of stat, counted after the parenthesised name).
cpu_ticks() {
  local t stat
  for t in /proc/"$pid"/task/*; do
    stat=$(cat "$t/stat" 2>/dev/null) || continue
    echo "${t##*/} $(cat "$t/comm" 2>/dev/null | tr ' ' '_') $(echo "${stat##*) }" | awk '{ print $12 + $13 }')"
  done
}

cpu_measure() {
  local seconds=$1 title=$2 game_limit=${3:-} total_limit=${4:-0.5} window_limit=${5:-} start end status=0
  cpu_ticks >"$work/before"
  start=$(date +%s.%N)
  sleep "$seconds"
  cpu_ticks >"$work/after"
  end=$(date +%s.%N)
  kill -0 "$pid" 2>/dev/null || fail "the program ended during the measurement"
  echo "$title, over $seconds s (cores: fraction of one)"
  awk -v hz="$(getconf CLK_TCK)" -v pid="$pid" -v wall="$(echo "$end - $start" | bc -l)" -v game_limit="$game_limit" \
    -v total_limit="$total_limit" -v window_limit="$window_limit" '
    NR == FNR { was[$1] = $3; next }
    { use = ($3 - ($1 in was ? was[$1] : 0)) / hz / wall; total += use
      name = $1 == pid ? "window" : $2
      if (use >= 0.0005) printf "  %-16s %-8s %.3f\n", name, $1, use; else idle++
      if (name == "game") game = use
      if (name == "window") window = use }
    END { if (idle) printf "  %d more threads below 0.001\n", idle
          printf "  total                     %.3f\n", total
          ok = total <= total_limit + 0 && (game_limit == "" || game <= game_limit + 0) &&
               (window_limit == "" || window <= window_limit + 0)
          printf "  target total <= %s%s%s: %s\n", total_limit, game_limit == "" ? "" : ", game thread <= " game_limit,
                 window_limit == "" ? "" : ", window thread <= " window_limit, ok ? "met" : "NOT met"
          exit ok ? 0 : 1 }
  ' "$work/before" "$work/after" | sort -k3 -n -r -s >"$work/report" || status=$?
  sed -n '/ total /!{/target\|more threads/!p}' "$work/report"
  grep -e 'more threads' -e ' total ' -e 'target' "$work/report"
  return "$status"
}
