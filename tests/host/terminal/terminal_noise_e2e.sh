#!/bin/bash
# Types random bytes and broken escape sequences into every scene of the
# built game in a real terminal (a tmux pane): nothing crashes, a scene that
# such keys must not end goes on, and the game still answers its keys after.
# Usage: terminal_noise_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"
. "$(dirname "$0")/../../support/noise_lib.sh"

pause=0.1  # between chunks: well past the wait for an escape sequence's rest

still_running() {
  game_pid >/dev/null || fail "the game is gone after the noise $1; the screen shows: $(screen)"
}

# Keys that end or change a scene, kept out of the random bytes there (the
# chunks' tails are still sent: Esc in them is always part of a sequence).
# Ctrl-C twice ends the program and Ctrl-Z suspends it in every scene.
anywhere_keys="03 1a"
village_keys="$anywhere_keys 1b 20 32 34 36 37 38 39"  # Esc, space, the moves and the swings
answer_keys="$anywhere_keys 0d 1b"                     # Enter, Esc
cave_keys="$anywhere_keys 34 36 37 39"                 # the steps and the swings
closing_keys="$anywhere_keys 1b"                       # Esc

# --- The logo: any key ends it, so everything may be sent, all at once; the
# title then waits for a key pressed after it began.
start_pane
run_game
expect_screen "D"
send_noise_at_once 1 40 $anywhere_keys
expect_screen "The Saga Of Brimmel"
sleep 1
screen | grep -qF "The Saga Of Brimmel" || fail "the title did not wait for a key of its own: $(screen)"
still_running "in the logo"
kill -TERM "$(game_pid)"
expect_restored 143

# --- The title, the village, the answer and the cave, one after the other.
start_pane
run_game
expect_screen "D"
tmux_ send-keys -t "$pane" x  # a key during the logo
expect_screen "The Saga Of Brimmel"
send_noise "$pause" 2 5 $village_keys  # the first key ends the title
expect_screen "☺"
send_noise "$pause" 3 30 $village_keys
still_running "in the village"
tmux_ send-keys -t "$pane" 6 C  # one step right, then the hero's row and column
expect_row 12 '^ 10 {12}11$'
ask_question
send_noise "$pause" 4 30 $answer_keys
still_running "in the answer"
expect_row 14 '^would you\?   \(Y/N\)$'
expect_row 15 '^\? '
tmux_ send-keys -t "$pane" Escape  # empties the line
sleep 0.3                          # so that "n" is not taken for Alt-n
tmux_ send-keys -t "$pane" n Enter
expect_screen "Good, go south" 10
expect_row 20 "$(hero_in_cave_at 10)" 30
# A bat may reach the hero at any time, a few seconds in at the earliest;
# that ending is the cave's own, so a game that meets it is played again,
# with the same noise in the cave.
for attempt in 1 2 3; do
  if ((attempt > 1)); then
    start_pane
    run_game
    enter_village
    ask_question
    enter_cave
  fi
  send_noise 0.05 5 15 $cave_keys
  screen | grep -qF "$closing_figure" || break
  echo "a bat reached the hero in attempt $attempt; the cave again"
done
still_running "in the cave"
expect_row 20 "$(hero_in_cave_at 10)"  # the hero may be between two pictures
tmux_ send-keys -t "$pane" 6  # a step right
expect_row 20 "$(hero_in_cave_at 11)"
kill -TERM "$(game_pid)"
expect_restored 143

# --- The closing screen reads one key a step and drops all but Esc.
start_pane
run_game
enter_village
tmux_ send-keys -t "$pane" Escape  # the village's way out
expect_screen "$closing_figure"
send_noise "$pause" 6 10 $closing_keys
still_running "in the closing screen"
expect_screen "Push Esc" 60
expect_screen "$closing_figure"
tmux_ send-keys -t "$pane" Escape  # behind whatever noise is still pending
expect_restored 0 60

finish "terminal noise"
