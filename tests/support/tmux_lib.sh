# Helpers shared by the scripts that drive the built game in a tmux pane.
# Source it after setting `brimmel` to the game's full path; it makes the
# scratch directory `work` and removes it, and the tmux server, on exit.
# Functions that look at a pane look at `$pane` (the shell's pane unless a
# script points it at another window).

command -v tmux >/dev/null || { echo "tmux is missing"; exit 77; }

work=$(mktemp -d)
pane=e2e
# A private tmux server per pane, so parallel runs never meet.
panes=0
socket="brimmel-e2e-$$-$panes"
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The game's environment: no sound device, and a sanitizer build's reports
# in files, since the game's stderr does not reach the terminal.
sanitizer_log=$work/sanitizer
game_env=$(printf '%q ' SDL_AUDIODRIVER=dummy \
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$sanitizer_log" \
  "UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$sanitizer_log" \
  "TSAN_OPTIONS=${TSAN_OPTIONS:+$TSAN_OPTIONS:}log_path=$sanitizer_log")

# The end of a script: any sanitizer report fails it; $1 names it.
finish() {
  local report
  for report in "$sanitizer_log".*; do
    [[ -e $report ]] || continue
    fail "a sanitizer reported:"
    cat "$report"
  done
  ((failures == 0)) && echo "$1: all passed"
  exit $((failures > 0))
}

screen() { tmux_ capture-pane -p -t "$pane"; }

# Runs the command $2... until it succeeds, trying at least once and for at
# least $1 seconds (SECONDS counts whole seconds, hence the one more).
poll() {
  local deadline=$((SECONDS + $1 + 1))
  until "${@:2}"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

shows() { screen | grep -qF -- "$1"; }

# Waits up to $2 seconds (default 5) for the pane to show the text $1.
wait_for() { poll "${2:-5}" shows "$1"; }

expect_screen() {
  wait_for "$1" "${2:-5}" || {
    fail "the screen never showed '$1'; it shows:"
    screen
  }
}

# A fresh 80x25 pane running a plain shell.
start_pane() {
  tmux_ kill-server 2>/dev/null
  panes=$((panes + 1))
  socket="brimmel-e2e-$$-$panes"
  pane=e2e
  tmux_ -f /dev/null new-session -d -x 80 -y 25 -s e2e "env PS1='ready> ' bash --norc --noprofile"
  tmux_ set -sg escape-time 10
  tmux_ set -g status off
  wait_for 'ready>' || fail "the shell in the pane did not start"
}

# Runs the game from the pane's shell, recording the terminal modes before
# and after and the exit status. Returns once the game has taken the screen
# (the alternate one), so that what the pane shows is no longer the command
# line, and keys sent go to the game rather than to the shell.
run_game() {
  tmux_ send-keys -t e2e "clear; stty -a > $work/before; env $game_env $brimmel; echo \"status=\$?\"; stty -a > $work/after" Enter
  poll 20 on_alternate_screen || fail "the game never took the screen"
}

on_alternate_screen() { [[ $(tmux_ display -p -t e2e '#{alternate_on}') == 1 ]]; }

# The game started from the pane's shell.
game_pid() { pgrep -P "$(tmux_ display -p -t e2e '#{pane_pid}')" -f "^$brimmel\$"; }

# Waits up to $2 seconds (default 5) for the game to end with status $1.
expect_restored() {
  local status=$1
  expect_screen "status=$status" "${2:-5}"
  wait_for 'ready>' || true
  sleep 0.2
  cmp -s "$work/before" "$work/after" || fail "terminal modes differ after the game: $(diff "$work/before" "$work/after")"
  [[ $(tmux_ display -p -t e2e '#{cursor_flag}') == 1 ]] || fail "cursor not visible after the game"
  [[ $(tmux_ display -p -t e2e '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
}

# Row $1 of the pane (1 at the top), without its trailing blanks.
row() { screen | sed -n "${1}p"; }

row_matches() { row "$1" | grep -qE -- "$2"; }

# Waits up to $3 seconds (default 5) for row $1 to match the extended
# regular expression $2.
wait_row() { poll "${3:-5}" row_matches "$1" "$2"; }

expect_row() {
  wait_row "$1" "$2" "${3:-5}" || {
    fail "row $1 never matched '$2'; the screen shows:"
    screen
  }
}

# The game as the only process of a window of its own, so that closing the
# window takes its terminal away; the helpers then look at that window.
start_game_window() {
  tmux_ new-window -d -t e2e -n game "exec env $game_env $brimmel"
  pane=e2e:game
}

# The road through the logo and the title into the village.
enter_village() {
  expect_screen "D"
  tmux_ send-keys -t "$pane" x  # a key during the logo
  expect_screen "The Saga Of Brimmel"
  tmux_ send-keys -t "$pane" x  # leaves the title; the village ignores it
  expect_screen "☺"
}

# Space in the village: the old man's plea, his tune, then the answer's
# prompt on row 15 once most of the tune has sounded.
ask_question() {
  tmux_ send-keys -t "$pane" Space
  expect_screen "would you?" 30
  expect_row 15 '^\?$'
}

# The cave's row 20 with the hero in column $1; a bat may share the row.
# Everything left of the hero is ASCII, so this counts the same in any locale.
hero_in_cave_at() { echo "^.{$(($1 - 1))}☻"; }

# "n" accepts the quest; the cave follows the second tune.
enter_cave() {
  tmux_ send-keys -t "$pane" n Enter
  expect_screen "Good, go south" 10
  expect_row 20 "$(hero_in_cave_at 10)" 30
}

# The closing screen's figure, whose top is the same at every step.
closing_figure="▓▓▓▓▓▓"
