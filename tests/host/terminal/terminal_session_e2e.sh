#!/bin/bash
# The built game at home in a real terminal (a tmux pane): the keypad under
# several terminal types, Ctrl-C twice as the way out of any scene, suspend
# and resume, a terminal of 24 rows, what the end leaves on the screen, and
# TERM unset.
# Usage: terminal_session_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

plain_env=$game_env

# After a suspend the shell no longer runs the rest of run_game's command
# line: waits for the game to end and checks the modes itself.
expect_gone_and_restored() {
  poll 5 bash -c "! kill -0 $1 2>/dev/null" || fail "the game did not end"
  sleep 0.2
  rm -f "$work/after" "$work/after.done"
  tmux_ send-keys -t "$pane" "stty -a > $work/after; touch $work/after.done" Enter
  poll 5 test -e "$work/after.done" || fail "the shell did not come back after the game"
  cmp -s "$work/before" "$work/after" || fail "terminal modes differ after the game: $(diff "$work/before" "$work/after")"
  [[ $(tmux_ display -p -t e2e '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
}
hero_step_shown='^ 10 {12}11$'  # "C" after one step right: row 10, column 11

# --- The keypad's digits are digits and its Enter is Enter, whatever TERM says.
for term in xterm-256color tmux-256color screen-256color xterm; do
  start_pane
  game_env="$plain_env TERM=$term"
  run_game
  enter_village
  tmux_ send-keys -t "$pane" KP6 C
  wait_row 12 "$hero_step_shown" || fail "TERM=$term: keypad 6 did not step right: $(screen)"
  if [[ $term == tmux-256color || $term == xterm ]]; then
    ask_question
    tmux_ send-keys -t "$pane" n KPEnter
    wait_for "Good, go south" 10 || fail "TERM=$term: keypad Enter did not end the answer: $(screen)"
  fi
  kill -TERM "$(game_pid)"
  expect_restored 143
done
game_env=$plain_env

# --- Ctrl-C once is a key; twice within a second ends the program from the
# village, with the terminal restored and the last picture left.
start_pane
run_game
enter_village
tmux_ send-keys -t "$pane" C-c
sleep 1.3
tmux_ send-keys -t "$pane" C-c
sleep 0.5
game_pid >/dev/null || fail "two Ctrl-C more than a second apart ended the program"
tmux_ send-keys -t "$pane" C-c C-c
expect_restored 130
shows "☺" || fail "the last picture is not left after Ctrl-C twice: $(screen)"

# --- Ctrl-Z in a line input: the shell takes over with its own modes; after
# fg the whole picture is back and the answer goes on without a code 26.
start_pane
run_game
enter_village
ask_question
tmux_ send-keys -t "$pane" a
expect_row 15 '^\? a$'
tmux_ send-keys -t "$pane" C-z
expect_screen "Stopped"
[[ $(tmux_ display -p -t "$pane" '#{alternate_on}') == 0 ]] || fail "suspended on the alternate screen"
tmux_ send-keys -t "$pane" "stty -a > $work/suspended" Enter
poll 5 test -s "$work/suspended" || fail "the shell did not run a command while the game was suspended"
cmp -s "$work/before" "$work/suspended" || fail "terminal modes differ while suspended: $(diff "$work/before" "$work/suspended")"
tmux_ send-keys -t "$pane" clear Enter
sleep 0.3
tmux_ send-keys -t "$pane" fg Enter
expect_row 14 '^would you\?   \(Y/N\)$'
expect_row 15 '^\? a$'
tmux_ send-keys -t "$pane" BSpace n Enter
expect_screen "Good, go south" 10

# --- SIGTSTP from outside suspends the same way; SIGSTOP from outside leaves
# the terminal to the shell with the game's modes, and fg must set it up again.
for stop in TSTP STOP; do
  kill -"$stop" "$(game_pid)"
  expect_screen "Stopped"
  tmux_ send-keys -t "$pane" clear Enter
  sleep 0.3
  tmux_ send-keys -t "$pane" fg Enter
  expect_row 20 "$(hero_in_cave_at 10)" 30
  tmux_ send-keys -t "$pane" 6  # a key that must arrive at once, unechoed
  wait_row 20 "$(hero_in_cave_at 11)" || fail "after SIG$stop and fg the cave does not answer: $(screen)"
  tmux_ send-keys -t "$pane" 4
  wait_row 20 "$(hero_in_cave_at 10)" || true
done
pid=$(game_pid)
tmux_ send-keys -t "$pane" C-c C-c  # the way out of the cave
expect_gone_and_restored "$pid"

# --- Started through a wrapper that stays in the job's process group (as
# make play starts it), Ctrl-Z suspends the whole job all the same.
start_pane
tmux_ send-keys -t e2e "clear; env $game_env sh -c '$brimmel; exit \$?'" Enter
poll 20 on_alternate_screen || fail "the wrapped game never took the screen"
tmux_ send-keys -t "$pane" C-z
expect_screen "Stopped"
tmux_ send-keys -t "$pane" fg Enter
poll 5 on_alternate_screen || fail "fg did not bring the wrapped game back"
tmux_ send-keys -t "$pane" C-c C-c
off_alternate_screen() { ! on_alternate_screen; }
poll 5 off_alternate_screen || fail "Ctrl-C twice did not end the wrapped game"
# fg's status is the job's.
tmux_ send-keys -t "$pane" 'echo "status=$?"' Enter
expect_screen "status=130"

# --- 80 by 24 plays; smaller names 80 by 24.
start_pane
tmux_ resize-window -t e2e -x 80 -y 24
run_game
enter_village
tmux_ resize-window -t e2e -x 80 -y 23
expect_screen "at least 80 columns by 24 rows"
tmux_ resize-window -t e2e -x 80 -y 24
expect_screen "☺"
shows "at least" && fail "the size message stayed on a terminal of 80 by 24"

# Runs the game in a fresh pane on a description that can set the cursor's
# shape, with everything it writes recorded in $work/output.
run_recorded_game_that_sets_shapes() {
  start_pane
  tmux_ pipe-pane -t e2e -O "cat > $work/output"
  game_env="$plain_env TERM=tmux-256color"
  run_game
  game_env=$plain_env
}

# --- The end leaves the closing screen's empty last picture as nothing but
# the cursor at the top, and no cursor shape set where none was changed, on
# a description that can set shapes.
run_recorded_game_that_sets_shapes
enter_village
tmux_ send-keys -t "$pane" Escape
expect_screen "This is a Drovek Game" 15
tmux_ send-keys -t "$pane" Escape
expect_restored 0
expect_row 1 '^status=0$'
grep -qF $'\e[0 q' "$work/output" && fail "the cursor shape was reset though the game never changed it"
grep -qF $'\e[2 q' "$work/output" && fail "a steady block cursor was forced on the terminal"

# --- The shape set in a line input is given back as the user's own.
run_recorded_game_that_sets_shapes
enter_village
ask_question
tmux_ send-keys -t "$pane" C-c C-c
expect_restored 130
grep -qF $'\e[0 q' "$work/output" || fail "the cursor shape set in the line input was not reset"

# --- TERM unset.
start_pane
tmux_ send-keys -t e2e "env -u TERM $brimmel 2> $work/err; echo status=\$?" Enter
expect_screen "status=1"
grep -qF "TERM is not set" "$work/err" || fail "without TERM the message is: $(cat "$work/err")"

finish "terminal session"
