#!/bin/bash
# Games played with real keys in a terminal (tmux) under --record, each then
# checked with --replay FILE --check, which must say "exact" and exit 0:
#   win     the whole winning game, and the picture the terminal showed last
#   bat     an early ending that the random seed decides: the hero waits in
#           the cave until a bat touches him
#   busy    the winning game again while every core spins
#   sigterm, ctrl_c, hangup
#           a game ended in the cave by SIGTERM, by Ctrl-C twice, or by its
#           terminal's closing still replays to there, and says how it ended
#   replay  the bat's recording replayed in real time: paused, and stopped
#   break   Break from outside at the old man's question
# Usage: terminal_record_e2e.sh path/to/brimmel [win|bat|replay|break|sigterm|ctrl_c|hangup|busy]...
# (all when none is named)
set -u

game=$(realpath "$1")
shift
games=("$@")
((${#games[@]} > 0)) || games=(win bat replay break sigterm ctrl_c hangup busy)

brimmel=$game
. "$(dirname "$0")/../../support/tmux_lib.sh"
. "$(dirname "$0")/../../support/cave_bat_lib.sh"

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
  # KEEP_RECORDINGS=DIR keeps them, for a look afterwards or for the
  # page to replay (terminal_replay_in_page_e2e).
  [[ -z ${KEEP_RECORDINGS:-} ]] || cp "$1" "$KEEP_RECORDINGS/"
}

# Starts the game recording into $work/$1.brimrec and brings it to the old
# man's question.
to_the_question() {
  start_pane
  brimmel="$game --record $work/$1.brimrec"
  run_game
  enter_village
  ask_question
}

# answer ROW_ABOVE TEXT: types TEXT and Enter at the prompt below ROW_ABOVE.
answer() {
  expect_screen "$1" 60
  press "$2" Enter
}

# win_game NAME: the whole winning game. The cave's keys are typed while the
# old man's last tune plays, so that they wait for the cave's first passes,
# one a pass; a pass that takes a key throws no dice, so no bat moves before
# they are all taken, whatever the seed. Four steps left bring the hero to
# column 5, whose left swing kills the unseen first bat in column 2, one
# more step to column 4, from where each left swing kills again the bat
# that then waits in column 1.
win_game() {
  to_the_question "$1"
  press n Enter
  expect_screen "Good, go south" 10
  press 4 4 4 4 4 7 4 7 7 7 7 7 7
  answer "D. Drovek Man" d
  answer "D. \\/axtor" c
  answer "D. A & C" d
  expect_screen "steal my gem" 30
  # A Space typed while the blessing's tune is still queued is lost to the
  # wait that follows it, and nothing on the picture tells when that wait
  # has begun: Space again until the blessing gives way to the walk. One
  # that lands in the walk is not taken by the thanks' wait, which needs a
  # key pressed after it began, and the walk outlasts a second's lag.
  local deadline=$((SECONDS + 60))
  while shows "steal my gem"; do
    ((SECONDS < deadline)) || give_up "Space never ended the blessing"
    press Space
    sleep 1
  done
  expect_screen "Metal of the gods" 60
  press Space
  # The farewell's second line is the last the game writes: the picture
  # the terminal showed last, kept beside the recording for the page's
  # replay of it to end on.
  expect_row 2 '^challenge\.$' 30
  screen >"$work/$1.screen"
  expect_screen "status=0" 30
  check "$work/$1.brimrec" program
  [[ -z ${KEEP_RECORDINGS:-} ]] || cp "$work/$1.screen" "$KEEP_RECORDINGS/"
}

play_win() {
  win_game win
  echo "  $(wc -c <"$work/win.brimrec") bytes, $(wc -l <"$work/win.brimrec") lines"
}

# bat_game NAME: into the cave, where a bat on his left flies at the hero
# and he lets it, then Esc on the closing screen.
bat_game() {
  to_the_question "$1"
  enter_cave
  bat_on_the_left 3
  expect_screen "$closing_figure" 60
  press Escape
  expect_screen "status=0" 10
  check "$work/$1.brimrec" program
}

play_bat() { bat_game bat; }

# The winning game with a spinner on every core, each started and ended here
# by its process id.
spinners=()
stop_spinners() {
  ((${#spinners[@]} > 0)) || return 0
  kill "${spinners[@]}" 2>/dev/null
  wait "${spinners[@]}" 2>/dev/null
  spinners=()
}
trap 'stop_spinners; cleanup' EXIT

play_busy() {
  local i
  for ((i = 0; i < $(nproc); i++)); do
    (while :; do :; done) &
    spinners+=($!)
  done
  win_game busy
  stop_spinners
}

# Ended from outside, each in the cave: the recording says how, and replays
# exactly up to there.
play_sigterm() {
  to_the_question sigterm
  enter_cave
  sleep 1
  kill -TERM "$(pgrep -P "$(tmux_ display -p -t e2e "#{pane_pid}")")"
  expect_screen "status=143" 10
  check "$work/sigterm.brimrec" terminated
}

play_ctrl_c() {
  to_the_question ctrl_c
  enter_cave
  sleep 1
  press C-c C-c
  expect_screen "status=130" 10
  check "$work/ctrl_c.brimrec" interrupted
}

# Break (SIGINT from outside) while line input waits for the answer: the
# stop request is an input of its own, and replays where it came.
play_break() {
  to_the_question break
  kill -INT "$(pgrep -P "$(tmux_ display -p -t e2e "#{pane_pid}")")"
  expect_screen "Hit any key to return to system" 10
  sleep 1  # the stop ignores keys for a moment
  press x
  expect_screen "status=0" 10
  check "$work/break.brimrec" program
  grep -q "^break " "$work/break.brimrec" || fail "the recording holds no break"
}

# The game alone in a tmux window, which is closed: its terminal hangs up.
play_hangup() {
  start_pane
  brimmel="$game --record $work/hangup.brimrec"
  start_game_window
  enter_village
  ask_question
  enter_cave
  local pid
  pid=$(tmux_ display -p -t "$pane" '#{pane_pid}')
  tmux_ kill-window -t "$pane"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  check "$work/hangup.brimrec" hangup
}

# The bat's game again in real time (after bat): Space stands time still for
# 3 s in the cave, and the replay still ends exact, those seconds later than
# the recorded time; then a replay that Esc stops in the cave.
play_replay() {
  local recording=$work/bat.brimrec started ended played
  [[ -e $recording ]] || { fail "replay needs the bat's recording first"; return; }
  start_pane
  brimmel="$game --replay $recording"
  started=$SECONDS
  run_game
  expect_row 20 "$(hero_in_cave_at 10)" 60
  press Space
  sleep 0.5
  local still
  still=$(screen)
  sleep 3
  [[ $(screen) == "$still" ]] || fail "the picture changed while the replay stood still"
  press Space
  expect_screen "status=0" 120
  ended=$SECONDS
  shows "brimmel: replayed exactly" || fail "the replay did not say it replayed exactly: $(screen)"
  played=$(($(awk '$1 == "end" { print $3 }' "$recording") / 1000000000))
  ((ended - started >= played + 3)) ||
    fail "a replay of ${played} s with 3 s standing still took $((ended - started)) s"

  # Esc where the picture stands longest, in the cave: the title of this
  # game stands for a moment only, and a busy machine can miss it.
  start_pane
  brimmel="$game --replay $recording"
  run_game
  expect_row 20 "$(hero_in_cave_at 10)" 60
  press Escape
  expect_screen "status=0" 10
  shows "brimmel: replay stopped at look" || fail "Esc did not stop the replay: $(screen)"
}

for name in "${games[@]}"; do
  echo "$name:"
  "play_$name"
done
finish "terminal recording"
