#!/bin/bash
# A game recorded in the window on a virtual X display (Xvfb) with real keys
# (xdotool): into the cave, where a bat on the hero's left is let fly at
# him, then Esc on the closing screen. --replay FILE --check must then say
# "exact": the window's own F12, pressed for every picture the script reads,
# never reaches the recording. Then the recording replays in real time in
# the window, and says at its end that it replayed exactly. Last, a game
# whose display goes away in the village still replays exactly to there.
# Usage: window_record_e2e.sh path/to/brimmel path/to/picture_text
set -u

brimmel=$(realpath "$1")
picture_text=$(realpath "$2")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/../../support/xvfb_lib.sh"
. "$(dirname "$0")/../../support/window_lib.sh"
. "$(dirname "$0")/../../support/cave_bat_lib.sh"

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/screen ]] && { echo "--- last picture:" >&2; cat "$work/screen" >&2; }
  [[ -s $work/err ]] && { echo "--- the game's stderr:" >&2; cat "$work/err" >&2; }
  exit 1
}
give_up() { fail "$@"; }
cave_row() {
  take_picture
  sed -n 20p "$work/screen"
}
press() { xdotool key "$@"; }

start_xvfb 1280x1024 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

recording=$work/window.brimrec
(cd "$work" && exec env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  SDL_FRAMEBUFFER_ACCELERATION=0 "$brimmel" --window --record "$recording" \
  </dev/null >"$work/out" 2>"$work/err") &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^The Saga Of Brimmel$' | head -n1)
[[ -n $window ]] || fail "no window appeared"
xdotool windowfocus --sync "$window"
wait_for_first_picture

expect_screen "D"
press x
expect_screen "The Saga Of Brimmel"
press x
expect_screen "☻"
press space
expect_screen "would you?" 60
press n Return
expect_screen "Good, go south" 30
cave_until 60 '[[ $hero == 10 ]]' || fail "the cave never began"
bat_on_the_left 3
expect_screen "▓▓▓▓▓▓" 60
press Escape

# The window keeps the last picture until it is closed; the recording is
# whole once its end line is there.
for _ in $(seq 100); do
  grep -q '^end ' "$recording" && break
  sleep 0.1
done
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
[[ -s $work/err ]] && fail "the recording game wrote on stderr"

line=$("$brimmel" --replay "$recording" --check 2>&1)
status=$?
echo "$line"
[[ $status == 0 && $line == "ending program, "*": exact" ]] ||
  fail "--check gave status $status: $line"
grep -q '^press [0-9]* [0-9]* s134$' "$recording" && fail "F12 reached the recording"

# The same recording replayed in real time in the window: the line that says
# how it compared comes once the game has ended, while the window still
# shows the last picture.
(cd "$work" && exec env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  SDL_FRAMEBUFFER_ACCELERATION=0 "$brimmel" --window --replay "$recording" \
  </dev/null >"$work/out" 2>"$work/err") &
game_pid=$!
played=$(($(awk '$1 == "end" { print $3 }' "$recording") / 1000000000))
for _ in $(seq $(((played + 60) * 10))); do
  grep -q "^brimmel: replayed exactly$" "$work/out" && break
  sleep 0.1
done
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
grep -q "^brimmel: replayed exactly$" "$work/out" ||
  fail "the window's replay did not say it replayed exactly: $(cat "$work/out")"
[[ -s $work/err ]] && fail "the replay wrote on stderr"

# A display that goes away in the village: the recording says so, and
# replays exactly up to there.
lost=$work/lost.brimrec
(cd "$work" && exec env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  SDL_FRAMEBUFFER_ACCELERATION=0 "$brimmel" --window --record "$lost" \
  </dev/null >"$work/out" 2>"$work/err") &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^The Saga Of Brimmel$' | head -n1)
[[ -n $window ]] || fail "no window appeared for the second game"
xdotool windowfocus --sync "$window"
wait_for_first_picture
press x
expect_screen "The Saga Of Brimmel"
press x
expect_screen "☻"
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait "$game_pid"
status=$?
game_pid=
[[ $status == 1 ]] || fail "the game ended with status $status when its display went away"
line=$("$brimmel" --replay "$lost" --check 2>&1)
status=$?
echo "$line"
[[ $status == 0 && $line == "ending display-lost, "*": exact" ]] ||
  fail "--check of the lost display's game gave status $status: $line"
# KEEP_RECORDINGS=DIR keeps them for a look afterwards.
[[ -z ${KEEP_RECORDINGS:-} ]] || cp "$recording" "$lost" "$KEEP_RECORDINGS/"
echo "window_record_e2e: passed"
