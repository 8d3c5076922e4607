#!/bin/bash
# Runs the built game in a real terminal (a tmux pane) and checks what it
# draws, the size message on a small terminal, and that every way out leaves
# the terminal as it found it.
# Usage: terminal_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

# --- Not a terminal and no display: one line on stderr, status 1, at once.
env -u DISPLAY -u WAYLAND_DISPLAY "$brimmel" </dev/null >"$work/out" 2>"$work/err"
status=$?
[[ $status == 1 ]] || fail "without a terminal the status is $status, not 1"
[[ $(wc -l <"$work/err") == 1 ]] || fail "without a terminal stderr holds: $(cat "$work/err")"

# --- The whole road to the normal end: logo, title, village, closing screen.
start_pane
run_game
expect_screen "D"
tmux_ send-keys -t e2e x  # a key during the logo
expect_screen "The Saga Of Brimmel"
tmux_ send-keys -t e2e x  # leaves the title; the village ignores it
expect_screen "☺"
expect_screen "☻"

# Too small: the message in place of the picture; large enough: the picture back.
tmux_ resize-window -t e2e -x 60 -y 20
expect_screen "at least 80 columns by 24 rows"
screen | grep -qF "☺" && fail "the picture stayed on a terminal too small for it"
tmux_ resize-window -t e2e -x 80 -y 25
expect_screen "☺"

tmux_ send-keys -t e2e Escape  # the village's way out, to the closing screen
expect_screen "This is a Drovek Game" 15
tmux_ send-keys -t e2e Escape  # the closing screen's way out
expect_restored 0

# --- SIGTERM: the terminal restored, and the program dies of the signal.
start_pane
run_game
expect_screen "D"
kill -TERM "$(game_pid)"
expect_restored 143

# --- SIGINT is Ctrl-Break, not the end; a key typed as Ctrl-C is a key.
start_pane
run_game
expect_screen "D"
tmux_ send-keys -t e2e C-c
sleep 0.5
pid=$(game_pid) || fail "Ctrl-C ended the program"
kill -INT "$pid"  # Ctrl-Break from outside: a stop request, not the end
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "SIGINT ended the program"
kill -TERM "$pid"
expect_restored 143

# --- The terminal goes away: the program ends within a second.
start_pane
start_game_window
sleep 1
pid=$(tmux_ display -p -t e2e:game '#{pane_pid}')
kill -0 "$pid" 2>/dev/null || fail "the game did not start in its own window"
tmux_ kill-window -t e2e:game
gone=0
for _ in $(seq 10); do
  sleep 0.1
  kill -0 "$pid" 2>/dev/null || { gone=1; break; }
done
((gone)) || { fail "the game outlived its terminal by more than a second"; kill -KILL "$pid"; }

finish "terminal end-to-end"
