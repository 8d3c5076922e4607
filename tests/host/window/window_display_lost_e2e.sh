#!/bin/bash
# The display goes away under the window (here its Xvfb is killed), once
# while the logo's tune plays and once after the end, while the last picture
# waits for a key: the program ends with status 1 and says so in one line,
# with no crash and no message of Xlib's.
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

# lose_display_during WHEN KEYS...: starts the game on a display of its own,
# types KEYS, kills the display and checks how the program ends.
lose_display_during() {
  local when=$1
  shift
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
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$when: the program went on without its display"
  wait "$game_pid"
  local status=$?
  game_pid=
  [[ $status == 1 ]] || fail "$when: the status is $status, not 1 (stderr: $(cat "$work/err"))"
  [[ $(cat "$work/err") == "brimmel: the display went away" ]] ||
    fail "$when: stderr holds not one line but: $(cat "$work/err")"
}

lose_display_during "the logo"
# x ends the logo, Shift the title, Esc and Esc the village and the game.
lose_display_during "the wait after the end" x Shift_L Escape Escape
echo "window_display_lost_e2e: passed"
