#!/bin/bash
# Measures what the terminal front end costs: each thread's CPU and wake-ups
# in the idle cave (the hero in column 80, out of every bat's reach) in a
# tmux pane with the sound rendered in real time into nothing, then the
# bytes the logo sends and how soon a key's picture reaches a slow terminal.
# Not a test: it prints numbers for a person to read.
# Usage: scripts/measure-terminal.sh [path/to/brimmel] [seconds]
set -u

brimmel=$(realpath "${1:-build/brimmel}")
seconds=${2:-10}
here=$(dirname "$0")
. "$here/../tests/support/tmux_lib.sh"
. "$here/sound_into_nothing.sh"
trap 'stop_sound; cleanup' EXIT
game_env=$(printf '%q ' "${sound_env[@]}")

# Seventy steps right, a few at a time so that none is lost, each after a
# blow to the right that kills a bat coming the other way; a bat may still
# strike first now and then, and the game is started again.
into_the_idle_cave() {
  start_pane
  run_game
  enter_village
  ask_question
  enter_cave
  for _ in $(seq 14); do
    tmux_ send-keys -t "$pane" 9 6 9 6 9 6 9 6 9 6
    sleep 0.1
  done
  wait_row 20 "$(hero_in_cave_at 80)" 10
}
for attempt in 1 2 3 4 5; do
  into_the_idle_cave && break
  ((attempt < 5)) || { echo "the hero never reached column 80:"; screen; exit 1; }
done
pid=$(game_pid)
sleep 1

# Per thread: its name, then the nanoseconds it has run (schedstat, finer
# than the clock ticks of stat) and its context switches so far.
sample() {
  local task
  for task in /proc/"$pid"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
      "$(awk '{ print $1 }' "$task/schedstat")" \
      "$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }' "$task/status")"
  done
}
before=$(sample)
start=$(date +%s.%N)
sleep "$seconds"
after=$(sample)
end=$(date +%s.%N)
echo "idle cave, sound on $sound_name, per thread over $seconds s (CPU as a share of one core; wake-ups are context switches):"
join <(sort <<<"$before") <(sort <<<"$after") | awk -v s="$start" -v e="$end" '
  { cpu = ($6 - $3) / 1e9 / (e - s) * 100; wakes = ($7 - $4) / (e - s)
    printf "  %-16s %5.2f %%  %6.0f wake-ups/s\n", $2, cpu, wakes; c += cpu; w += wakes }
  END { printf "  %-16s %5.2f %%  %6.0f wake-ups/s\n", "whole process", c, w }'
tmux_ kill-server

echo
python3 "$here/../bench/cave_key_latency.py" "$brimmel"
echo
# The figures of the slow-link test, at three speeds; it also says FAIL where
# a picture came late.
python3 "$here/../tests/host/terminal/terminal_slow_link_e2e.py" "$brimmel" 2000 960 500
