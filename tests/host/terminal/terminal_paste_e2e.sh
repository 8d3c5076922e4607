#!/bin/bash
# Pastes 10,000 characters into the old man's question in a real terminal (a
# tmux pane): the answer line stops at 255 characters and the game goes on as
# the answer says.
# Usage: terminal_paste_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

# Pastes the file $1 as one burst of typing, as a terminal's paste does.
paste_file() {
  tmux_ load-buffer -b paste "$1"
  tmux_ paste-buffer -d -b paste -t "$pane"
}

# The answer line as the screen shows it: the prompt on row 15 and the rows
# it wraps onto, 80 characters each.
answer_rows() { screen | sed -n '15,19p' | tr -d '\n'; }

# --- Visible characters: the first 255 stay, the answer accepts the quest.
pattern=abcdefghijklmnopqrstuvwxyz0123456789
long=""
while ((${#long} < 10000)); do long+=$pattern; done
long=${long:0:10000}
printf '%s' "$long" >"$work/long"

start_pane
run_game
enter_village
ask_question
expected="? ${long:0:255}"
shows_expected_line() { [[ $(answer_rows) == "$expected" ]]; }
started=$(date +%s%N)
paste_file "$work/long"
poll 20 shows_expected_line &&
  echo "the pasted line showed its 255 characters $((($(date +%s%N) - started) / 1000000)) ms after the paste"
sleep 1  # time for anything typed past the limit to show
shows_expected_line || {
  fail "the answer rows do not hold exactly the prompt and 255 pasted characters; they show:"
  screen | sed -n '15,19p'
}
tmux_ send-keys -t "$pane" Enter
expect_screen "Good, go south" 10  # a long answer accepts the quest
expect_row 20 "$(hero_in_cave_at 10)" 30  # and the cave begins
kill -TERM "$(game_pid)"
expect_restored 143

# --- "y" and blanks: the line is cut at 255, the blanks are dropped from the
# answer, and "y" refuses the quest.
printf 'y%9999s' "" >"$work/refusal"
start_pane
run_game
enter_village
ask_question
paste_file "$work/refusal"
expect_row 15 '^\? y$'
sleep 1
tmux_ send-keys -t "$pane" Enter
expect_screen "$closing_figure" 10
screen | grep -qF "Good, go south" && fail "the answer 'y' with blanks accepted the quest"
tmux_ send-keys -t "$pane" Escape  # the closing screen's way out
expect_restored 0

finish "terminal paste"
