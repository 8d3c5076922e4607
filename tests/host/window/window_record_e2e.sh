#!/bin/bash
# Games recorded in the window on a virtual X display (Xvfb) with real keys
# (xdotool), each then checked with --replay FILE --check, which must say
# "exact": the window's own F12, pressed for every picture the script reads,
# never reaches a recording.
#   win    the whole winning game
#   bat    into the cave, where a bat on the hero's left is let fly at him,
#          then Esc on the closing screen; then the recording replays in real
#          time in the window, and says at its end that it replayed exactly
#   lost   a game whose display goes away in the village still replays
#          exactly to there
# Usage: window_record_e2e.sh path/to/brimmel path/to/picture_text [win|bat|lost]...
# (all when none is named)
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

# launch_window_game OPTIONS...: the game in its window, started with
# OPTIONS, its output in $work/out and $work/err.
launch_window_game() {
  (cd "$work" && exec env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 "$brimmel" --window "$@" \
    </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
}

# start_window_game OPTIONS...: the same, returning once the window answers
# F12.
start_window_game() {
  launch_window_game "$@"
  window=$(timeout 20 xdotool search --sync --name '^The Saga Of Brimmel$' | head -n1)
  [[ -n $window ]] || fail "no window appeared for --window $*"
  xdotool windowfocus --sync "$window"
  wait_for_first_picture
}

# The window keeps the last picture until it is closed; a recording is
# whole once its end line is there. Waits for it in FILE, then closes the
# game.
end_recorded_game() {
  for _ in $(seq 100); do
    grep -q '^end ' "$1" && break
    sleep 0.1
  done
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
  [[ -s $work/err ]] && fail "the game that recorded $1 wrote on stderr"
}

# check FILE ENDING: the recording replays exactly and ended as named; the
# window's F12 is not in it.
check() {
  local line status
  line=$("$brimmel" --replay "$1" --check 2>&1)
  status=$?
  echo "$line"
  [[ $status == 0 && $line == "ending $2, "*": exact" ]] ||
    fail "--check of $1 gave status $status: $line"
  grep -q '^press [0-9]* [0-9]* s134$' "$1" && fail "F12 reached the recording $1"
  # KEEP_RECORDINGS=DIR keeps them for a look afterwards.
  [[ -z ${KEEP_RECORDINGS:-} ]] || cp "$1" "$KEEP_RECORDINGS/"
}

# The display, once for every game but after one that took it away.
ensure_display() {
  [[ -n $xvfb_pid ]] && return 0
  start_xvfb 1280x1024 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The road through the logo and the title to the old man's question.
to_the_question() {
  ensure_display
  start_window_game --record "$1"
  expect_screen "D"
  press x
  expect_screen "The Saga Of Brimmel"
  press x
  expect_screen "☻"
  press space
  expect_screen "would you?" 60
}

# answer TEXT KEY: KEY and Enter once the picture shows TEXT, the riddle's
# last choice; keys typed before the line is read wait in the queue for it.
answer() {
  expect_screen "$1" 60
  press "$2" Return
}

# The whole winning game, as in the terminal's test: the cave's keys are
# typed while the old man's last tune plays, so that they wait for the
# cave's first passes, one a pass, and no bat moves before they are all
# taken. Four steps left bring the hero to column 5, whose left swing kills
# the unseen first bat in column 2, one more step to column 4, from where
# each left swing kills again the bat that then waits in column 1.
play_win() {
  local recording=$work/win.brimrec
  to_the_question "$recording"
  press n Return
  expect_screen "Good, go south" 30
  press 4 4 4 4 4 7 4 7 7 7 7 7 7
  answer "D. Drovek Man" d
  answer "D. \\/axtor" c
  answer "D. A & C" d
  expect_screen "steal my gem" 60
  # A key typed while the blessing's tune is still queued does not end the
  # wait that follows it, and nothing on the picture tells when the wait
  # has begun: Space again until the blessing gives way to the walk. One
  # that lands in the walk is not taken by the thanks' wait, which needs a
  # key pressed after it began, and the walk outlasts a picture's lag.
  local deadline=$((SECONDS + 60))
  while take_picture && grep -qF "steal my gem" "$work/screen"; do
    ((SECONDS < deadline)) || fail "Space never ended the blessing"
    press space
    sleep 1
  done
  expect_screen "Metal of the gods" 60
  press space
  expect_screen "challenge." 30
  end_recorded_game "$recording"
  check "$recording" program
  echo "  $(wc -c <"$recording") bytes, $(wc -l <"$recording") lines"
}

# Into the cave, where a bat on his left flies at the hero and he lets it,
# then Esc on the closing screen. Then the same recording replayed in real
# time in the window: the line that says how it compared comes once the
# game has ended, while the window still shows the last picture.
play_bat() {
  local recording=$work/bat.brimrec
  to_the_question "$recording"
  press n Return
  expect_screen "Good, go south" 30
  cave_until 60 '[[ $hero == 10 ]]' || fail "the cave never began"
  bat_on_the_left 3
  expect_screen "▓▓▓▓▓▓" 60
  press Escape
  end_recorded_game "$recording"
  check "$recording" program

  launch_window_game --replay "$recording"
  local played
  played=$(($(awk '$1 == "end" { print $3 }' "$recording") / 1000000000))
  for _ in $(seq $(((played + 60) * 10))); do
    grep -q "^brimmel: replayed exactly$" "$work/out" && break
    sleep 0.1
  done
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
  grep -q "^brimmel: replayed exactly$" "$work/out" ||
    fail "the window's replay did not say it replayed exactly: $(cat "$work/out")"
  [[ -s $work/err ]] && fail "the replay wrote on stderr"
}

# A display that goes away in the village: the recording says so, and
# replays exactly up to there.
play_lost() {
  local recording=$work/lost.brimrec status
  ensure_display
  start_window_game --record "$recording"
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
  check "$recording" display-lost
}

games=("${@:3}")
((${#games[@]} > 0)) || games=(win bat lost)
for name in "${games[@]}"; do
  echo "$name:"
  "play_$name"
done
echo "window_record_e2e: passed"
