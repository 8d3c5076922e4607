#!/bin/bash
# The window can no longer be shown: its display goes away (here its Xvfb is
# killed), or the window is destroyed from outside (xdotool windowclose,
# which asks the program nothing), once while the logo's tune plays and once
# after the end, while the last picture waits for a key. The program ends
# with status 1 and says so in one line, with no crash, no signal and no
# message of Xlib's. A lost display that catches the program writing to it
# must not end it by SIGPIPE either; that takes a moment's bad luck, so the
# display is then lost 200 times over, early and at once, four at a time.
# Usage: window_display_lost_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/../../support/xvfb_lib.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_ended_by WHEN LINE: the program ends within 10 s, with status 1
# and LINE alone on stderr.
expect_ended_by() {
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the program went on"
  wait "$game_pid"
  local status=$?
  game_pid=
  [[ $status == 1 ]] || fail "$1: the status is $status, not 1 (stderr: $(cat "$work/err"))"
  [[ $(cat "$work/err") == "$2" ]] || fail "$1: stderr holds not one line but: $(cat "$work/err")"
}

# lose_window_during WHEN HOW KEYS...: starts the game on a display of its
# own, types KEYS, then kills the display (HOW display) or destroys the
# window (HOW window) and checks how the program ends.
lose_window_during() {
  local when=$1 how=$2
  shift 2
  start_xvfb 1024x768 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  (cd "$work" && exec "$brimmel" </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' | head -n1)
  [[ -n $window ]] || fail "no window appeared"
  xdotool windowfocus --sync "$window"
  for key in "$@"; do
    xdotool key "$key"
    sleep 1
  done
  [[ $# -gt 0 ]] && { timeout 20 xdotool search --sync --name '\(ended\)$' >/dev/null || fail "the game did not end"; }
  sleep 1
  if [[ $how == display ]]; then
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    expect_ended_by "$when, the display lost" "brimmel: the display went away"
  else
    xdotool windowclose "$window"
    expect_ended_by "$when, the window destroyed" "brimmel: the window went away"
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
}

# x ends the logo, Shift the title, Esc and Esc the village and the game.
to_the_end=(x Shift_L Escape Escape)
lose_window_during "the logo" display
lose_window_during "the wait after the end" display "${to_the_end[@]}"
lose_window_during "the logo" window
lose_window_during "the wait after the end" window "${to_the_end[@]}"

# lose_quickly FOLDER: the game on a display of its own, killed a moment
# (0 to 0.4 s) after the window shows. Prints nothing where the program
# ended as it should, else how it ended.
lose_quickly() {
  local folder=$1 xvfb game display status
  rm -rf "$folder"
  mkdir -p "$folder"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [[ -s $folder/display ]] && break
    sleep 0.1
  done
  if [[ ! -s $folder/display ]]; then
    kill "$xvfb" 2>/dev/null
    echo "Xvfb did not start: $(cat "$folder/xvfb.log")"
    return
  fi
  display=":$(head -n1 "$folder/display")"
  (cd "$folder" && HOME=$folder DISPLAY=$display exec "$brimmel" </dev/null >"$folder/out" 2>"$folder/err") &
  game=$!
  DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' >/dev/null
  sleep "0.$((RANDOM % 5))"
  kill -KILL "$xvfb"
  wait "$xvfb" 2>/dev/null
  for _ in $(seq 200); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$game" 2>/dev/null && echo "it went on without its display"
  wait "$game"
  status=$?
  [[ $status == 1 && $(cat "$folder/err") == "brimmel: the display went away" ]] ||
    echo "status $status, stderr: $(head -c 300 "$folder/err")"
}

lanes=4
losses_per_lane=50
for lane in $(seq "$lanes"); do
  for _ in $(seq "$losses_per_lane"); do
    lose_quickly "$work/lane$lane"
  done >"$work/lane$lane.log" &
done
wait
cat "$work"/lane*.log >"$work/quick.log"
[[ -s $work/quick.log ]] &&
  fail "of $((lanes * losses_per_lane)) displays lost, $(wc -l <"$work/quick.log") ended the program otherwise: $(sort "$work/quick.log" | uniq -c)"
echo "window_display_lost_e2e: passed"
