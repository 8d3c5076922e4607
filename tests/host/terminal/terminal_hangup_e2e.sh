#!/bin/bash
# Closes the terminal of the built game (a tmux window) while the old man's
# tune plays: the program ends within a second instead of running on, or
# spinning, without a terminal.
# Usage: terminal_hangup_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

# Closes the game's window and reports in milliseconds how long the game
# outlived it; fails when it is still there after 3 s, and kills it then.
close_terminal() {
  local what=$1 pid started now
  pid=$(tmux_ display -p -t "$pane" '#{pane_pid}')
  kill -0 "$pid" 2>/dev/null || { fail "the game was not running $what"; return; }
  started=$(date +%s%N)
  tmux_ kill-window -t "$pane"
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s%N)
    if ((now - started > 3000000000)); then
      fail "the game outlived its terminal $what by more than 3 s"
      kill -KILL "$pid"
      return
    fi
    sleep 0.01
  done
  now=$(date +%s%N)
  echo "the game ended $(((now - started) / 1000000)) ms after its terminal closed $what"
}

# --- While the plea's tune plays, before the question is asked.
start_pane
start_game_window
enter_village
tmux_ send-keys -t "$pane" Space
expect_screen "'Greetings, young warrior!"
sleep 1
screen | grep -qF "would you?" && fail "the tune was over before the terminal closed"
close_terminal "during the plea's tune"

# --- While the question waits for its answer and the tune sounds on.
start_pane
start_game_window
enter_village
ask_question
close_terminal "during the question"

finish "terminal hangup"
