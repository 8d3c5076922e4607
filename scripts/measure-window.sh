#!/bin/bash
# Measures what the window costs: the CPU of the whole game process (and of
# the X server) in each scene, its memory and its threads, on a virtual X
# display. Not a test: it prints numbers for a person to read.
# Usage: scripts/measure-window.sh [-f] [-s WIDTHxHEIGHT] [path/to/brimmel] [seconds per scene]
#   -s  the virtual screen (default 1920x1080, where the window opens at
#       1152 by 864)
#   -f  the window full screen (--fullscreen), e.g. -f -s 1440x1080, with
#       a window manager (openbox) to grant it
# SDL's own variables pass through, e.g. SDL_RENDER_DRIVER=software picks
# SDL's renderer instead of the window surface.
# Needs Xvfb, xdotool and openbox (scripts/ensure-deps.sh installs them).
set -u

screen=1920x1080
fullscreen=
while getopts fs: option; do
  case $option in
    f) fullscreen=--fullscreen ;;
    s) screen=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
brimmel=$(realpath "${1:-build/brimmel}")
seconds=${2:-10}
ticks=$(getconf CLK_TCK)
. "$(dirname "$0")/../tests/support/xvfb_lib.sh"
. "$(dirname "$0")/sound_into_nothing.sh"
trap 'stop_sound; cleanup' EXIT
echo "sound: $sound_name"
start_xvfb "$screen" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
if [[ -n $fullscreen ]]; then
  # Full screen is the window manager's to give; without one the window
  # stays as it opened.
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill $wm_pid 2>/dev/null; stop_sound; cleanup' EXIT
  sleep 1
fi

# start_game: the game in its window, the sound rendered in real time as
# with a device, into nothing; the pointer in the window, which has the
# keyboard then, and the focus, as a window manager would give it.
start_game() {
  cd "$work" || exit 1
  # shellcheck disable=SC2086 # no option is no word
  env "${sound_env[@]}" "$brimmel" --window $fullscreen \
    </dev/null >/dev/null 2>&1 &
  game_pid=$!
  cd - >/dev/null || exit 1
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' | head -n1)
  xdotool mousemove --window "$window" 100 100
  xdotool windowfocus --sync "$window"
  sleep 1
  echo "window: $(xdotool getwindowgeometry "$window" | grep Geometry | tr -s ' ')"
}

# Clock ticks (user plus system) a process has used so far.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Per thread of the game: its id, clock ticks, context switches and name.
thread_ticks() {
  local task
  for task in /proc/"$game_pid"/task/*; do
    [[ -r $task/stat ]] || continue
    printf '%s %s %s %s\n' "${task##*/}" \
      "$(sed 's/.*) //' "$task/stat" | awk '{ print $12 + $13 }')" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status")" \
      "$(tr ' ' _ <"$task/comm")"
  done
}

# scene NAME [COMMAND...]: the CPU over $seconds while COMMAND runs (or
# while nothing happens), as a percentage of one core, and the threads;
# below it each thread that took CPU (its name and id; the main thread's id
# is the process's), with its wake-ups a second.
scene() {
  local name=$1
  shift
  local game_before xvfb_before start end threads_before
  threads_before=$(thread_ticks)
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
    -v threads="$(ls "/proc/$game_pid/task" | wc -l)" \
    'BEGIN { printf "%-38s game %5.2f %%   X server %5.2f %%   threads %d   (%.1f s)\n",
             name, 100 * g / t / (e - s), 100 * x / t / (e - s), threads, e - s }'
  # shellcheck disable=SC2016 # awk's own variables
  thread_ticks | awk -v t="$ticks" -v s="$start" -v e="$end" -v before="$threads_before" '
    BEGIN { n = split(before, lines, "\n")
            for (i = 1; i <= n; i++) { split(lines[i], f, " "); cpu[f[1]] = f[2]; cs[f[1]] = f[3] } }
    $1 in cpu && $2 > cpu[$1] {
      printf "    %-16s %-7s %5.2f %%  %5.0f wake-ups/s\n", $4, $1, 100 * ($2 - cpu[$1]) / t / (e - s),
             ($3 - cs[$1]) / (e - s) }'
}

# The memory the game holds now and has held at most.
memory() {
  grep -E 'VmHWM|VmRSS' "/proc/$game_pid/status" | tr -s ' \t' ' ' | paste -sd ' '
}

# Steps right and left, 20 keys a second for $seconds.
keys_for_a_while() {
  # shellcheck disable=SC2046 # one word a key
  xdotool key --delay 50 $(for _ in $(seq $((seconds * 10))); do echo 6 4; done)
}

start_game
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
echo "memory: $(memory)"
kill "$game_pid"
wait "$game_pid" 2>/dev/null

# A second game to the end: Esc in the village, Esc in the closing screen.
start_game
xdotool key x
sleep 3
xdotool key Shift_L
sleep 1
xdotool key Escape
sleep 2
xdotool key Escape
sleep 2
scene "ended picture"
echo "memory: $(memory)"
