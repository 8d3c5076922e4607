#!/bin/bash
# Games played with real keys in a terminal (tmux) under --record, each then
# checked with --replay FILE --check, which must say "exact" and exit 0:
#   win     the whole winning game, the cave won against the dice's bats
#   bat     an early ending that the random seed decides: the hero waits in
#           the cave until a bat touches him
#   busy    the winning game again while every core spins
#   sigterm a game ended by SIGTERM in the cave still replays to there
# Usage: terminal_record_e2e.sh path/to/brimmel [win|bat|busy|sigterm]...
# (all but busy when none is named)
set -u

game=$(realpath "$1")
shift
games=("$@")
((${#games[@]} > 0)) || games=(win bat sigterm)

brimmel=$game
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/cave_bat_lib.sh"
. "$(dirname "$0")/cave_winner_lib.sh"

cave_row() { row 20; }
press() { tmux_ send-keys -t "$pane" "$@"; }
give_up() {
  fail "$1; the screen shows:"
  screen
  finish "terminal recording"
}

# check FILE ENDING: the recording replays exactly and ended as named.
check() {
  local line status
  line=$("$game" --replay "$1" --check 2>&1)
  status=$?
  echo "  $line"
  [[ $status == 0 && $line == "ending $2, "*": exact" ]] ||
    fail "--check of $1 gave status $status: $line"
  grep -q "^end $2 " "$1" || fail "$1 does not end with its $2 line: $(tail -n 1 "$1")"
  # KEEP_RECORDINGS=DIR keeps them for a look afterwards.
  [[ -z ${KEEP_RECORDINGS:-} ]] || cp "$1" "$KEEP_RECORDINGS/"
}

# Starts the game recording into $work/$1.brimrec and brings it to the cave.
into_the_cave() {
  start_pane
  brimmel="$game --record $work/$1.brimrec"
  run_game
  enter_village
  ask_question
  enter_cave
}

# answer ROW_ABOVE TEXT: types TEXT and Enter at the prompt below ROW_ABOVE.
answer() {
  expect_screen "$1" 60
  press "$2" Enter
}

play_to_the_end() {
  win_the_cave
  answer "D. Drovek Man" d
  answer "D. \\/axtor" c
  answer "D. A & C" d
  expect_screen "steal my gem" 30
  sleep 3  # the blessing's tune; a key during it would be lost to the wait
  press Space
  expect_screen "Metal of the gods" 60
  press Space
  expect_screen "status=0" 30
}

play_win() {
  into_the_cave win
  play_to_the_end
  check "$work/win.brimrec" program
  echo "  $(wc -c <"$work/win.brimrec") bytes, $(wc -l <"$work/win.brimrec") lines"
}

play_bat() {
  into_the_cave bat
  # A bat on his left flies at him, and he lets it.
  bat_on_the_left 3
  expect_screen "$closing_figure" 60
  press Escape
  expect_screen "status=0" 10
  check "$work/bat.brimrec" program
}

play_busy() {
  local spinners=() cores i
  cores=$(nproc)
  for ((i = 0; i < cores; i++)); do
    (while :; do :; done) &
    spinners+=($!)
  done
  into_the_cave busy
  play_to_the_end
  kill "${spinners[@]}"
  wait "${spinners[@]}" 2>/dev/null
  check "$work/busy.brimrec" program
}

play_sigterm() {
  into_the_cave sigterm
  sleep 1
  kill -TERM "$(pgrep -P "$(tmux_ display -p -t e2e "#{pane_pid}")")"
  expect_screen "status=143" 10
  check "$work/sigterm.brimrec" terminated
}

for name in "${games[@]}"; do
  echo "$name:"
  "play_$name"
done
finish "terminal recording"
