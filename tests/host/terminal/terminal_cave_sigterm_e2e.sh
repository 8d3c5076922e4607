#!/bin/bash
# SIGTERM to the built game in the cave, in a real terminal (a tmux pane):
# the program dies of the signal and leaves the terminal as it found it,
# although the cave is busy with its passes and the old man's tune.
# Usage: terminal_cave_sigterm_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

start_pane
run_game
enter_village
ask_question
enter_cave
tmux_ send-keys -t "$pane" 6  # a step, so the cave is seen answering
expect_row 20 "$(hero_in_cave_at 11)"
screen | grep -qF "$closing_figure" && fail "the cave was over before the signal"
kill -TERM "$(game_pid)"
expect_restored 143

finish "terminal SIGTERM in the cave"
