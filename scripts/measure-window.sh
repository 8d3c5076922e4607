#!/bin/bash
# Measures what the window costs: the CPU of the whole game process (and of
# the X server) in each scene, and its memory, on a virtual X display.
# Not a test: it prints numbers for a person to read.
# Usage: scripts/measure-window.sh [path/to/brimmel] [seconds per scene]
# SDL's own variables pass through, e.g. SDL_RENDER_DRIVER=software.
# Needs Xvfb and xdotool (scripts/ensure-deps.sh installs them).
set -u

brimmel=$(realpath "${1:-build/brimmel}")
seconds=${2:-10}
ticks=$(getconf CLK_TCK)
. "$(dirname "$0")/../tests/xvfb_lib.sh"
start_xvfb 1920x1080 || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

# start_game: the game in its window, with the focus. The sound is rendered
# in real time as with a device, into nothing.
start_game() {
  cd "$work" || exit 1
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$brimmel" --window </dev/null >/dev/null 2>&1 &
  game_pid=$!
  cd - >/dev/null || exit 1
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' | head -n1)
  xdotool windowfocus --sync "$window"
}
start_game

# Clock ticks (user plus system) a process has used so far.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# scene NAME [COMMAND...]: the CPU over $seconds while COMMAND runs (or
# while nothing happens), as a percentage of one core.
scene() {
  local name=$1
  shift
  local game_before xvfb_before start end
  game_before=$(cpu_ticks "$game_pid")
  xvfb_before=$(cpu_ticks "$xvfb_pid")
  start=$(date +%s.%N)
  if (($# > 0)); then
    "$@"
  else
    sleep "$seconds"
  fi
  end=$(date +%s.%N)
  awk -v name="$name" -v g=$(($(cpu_ticks "$game_pid") - game_before)) \
    -v x=$(($(cpu_ticks "$xvfb_pid") - xvfb_before)) -v t="$ticks" -v s="$start" -v e="$end" \
    'BEGIN { printf "%-34s game %5.2f %%   X server %5.2f %%   (%.1f s)\n", name,
             100 * g / t / (e - s), 100 * x / t / (e - s), e - s }'
}

# Steps right and left, 20 keys a second for $seconds.
keys_for_a_while() {
  # shellcheck disable=SC2046 # one word a key
  xdotool key --delay 50 $(for _ in $(seq $((seconds * 10))); do echo 6 4; done)
}

sleep 1
scene "logo (animation and tune)"
xdotool key x
sleep 3
scene "title screen, waiting for a key"
xdotool key Shift_L
sleep 1
scene "village, idle"
scene "village, walking 20 steps a second" keys_for_a_while
xdotool key space
sleep 1
scene "old man's question (blinking cursor)"
xdotool type --delay 50 n
xdotool key Return
sleep 6
scene "cave (until a bat strikes or ends)"
grep -E 'VmHWM|VmRSS' "/proc/$game_pid/status"
echo "threads: $(ls "/proc/$game_pid/task" | wc -l)"

# A second game, to its end: the last picture, with the cursor back.
kill "$game_pid"
wait "$game_pid" 2>/dev/null
start_game
sleep 1
xdotool key x
sleep 3
xdotool key Shift_L
sleep 1
xdotool key Escape
sleep 2
xdotool key Escape
sleep 2
scene "the end (last picture, cursor lit)"
