#!/bin/bash
# Time stands still while the terminal is too small for the picture (a tmux
# pane shrunk below 80 by 24, which shows the size message instead): keys
# typed meanwhile are not taken, and in the cave a bat that would reach the
# hero within seconds has not moved on once the pane is big enough again,
# when the whole picture is back. Meanwhile the pane's title says why time
# stands still, and once it goes on, the game's name alone; after the end
# (Ctrl-C twice) it is the pane's title from before the game again.
# Usage: terminal_standstill_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"
. "$(dirname "$0")/../../support/cave_bat_lib.sh"

cave_row() { row 20; }
press() { tmux_ send-keys -t "$pane" "$@"; }
give_up() {
  fail "$1; the screen shows:"
  screen
  finish "terminal standstill"
}

pane_title_is() { [[ $(tmux_ display -p -t "$pane" '#{pane_title}') == "$1" ]]; }
expect_title() {
  poll 5 pane_title_is "$1" || fail "the pane's title is \"$(tmux_ display -p -t "$pane" '#{pane_title}')\", not \"$1\""
}

shrink() {
  tmux_ resize-window -t e2e -x 70 -y 25
  expect_screen "at least 80 columns by 24 rows"
  expect_title "The Saga Of Brimmel (paused: too small)"
}
grow() {
  tmux_ resize-window -t e2e -x 80 -y 25
  expect_title "The Saga Of Brimmel"
}

# How long the cave stands still: at its full pace a bat covers the hero's
# lead of eight columns in about 4 s, and flies more than the three columns
# allowed below within 8 s in all but about one run in forty thousand. Past
# the sound's quiet close (3 s), too.
still_seconds=8

start_pane
title_before=$(tmux_ display -p -t "$pane" '#{pane_title}')
run_game
enter_village

# --- The village: 444 typed behind the size message does not move the hero.
expect_row 10 "^.{9}☻"
shrink
press 4 4 4
# Nothing on the screen tells when the keys have been read: the terminal
# takes them within milliseconds, and a key read after the pane has grown
# again would move the hero, which the test below sees.
sleep 2
grow
expect_row 10 "^.{9}☻"
# Had the three keys been taken, this step would leave him at column 8.
press 6
expect_row 10 "^.{10}☻"

# --- The cave: a bat on the hero's left, eight columns behind him.
press 4  # back to column 10, where the old man's question is asked
expect_row 10 "^.{9}☻"
ask_question
enter_cave
bat_on_the_left 8
read_cave_shown
hero_before=$hero bat_before=$bat
shrink
press 4 4 4  # towards the bat, were they taken
sleep "$still_seconds"
grow
cave_until 10 '[[ -n $hero ]]' || give_up "the cave did not come back"
screen | grep -qF "$closing_figure" && fail "the hero died while the size message showed"
[[ $hero == "$hero_before" ]] || fail "the hero moved from column $hero_before to $hero"
[[ -n $bat ]] && ((bat >= bat_before && bat <= bat_before + 3)) ||
  fail "the bat went from column $bat_before to '${bat}' (the hero stands at $hero)"

# --- Ctrl-C twice ends the game, and the title from before comes back.
press C-c C-c
expect_restored 130
expect_title "$title_before"

finish "terminal standstill"
