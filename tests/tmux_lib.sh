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

screen() { tmux_ capture-pane -p -t "$pane"; }

# Waits up to $2 seconds (default 5) for the pane to show the text $1.
wait_for() {
  local deadline=$((SECONDS + ${2:-5}))
  while ((SECONDS < deadline)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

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
# and after and the exit status.
run_game() {
  tmux_ send-keys -t e2e "clear; stty -a > $work/before; SDL_AUDIODRIVER=dummy $brimmel; echo \"status=\$?\"; stty -a > $work/after" Enter
}

# The game started from the pane's shell.
game_pid() { pgrep -P "$(tmux_ display -p -t e2e '#{pane_pid}')" -f "^$brimmel\$"; }

expect_restored() {
  local status=$1
  expect_screen "status=$status"
  wait_for 'ready>' || true
  sleep 0.2
  cmp -s "$work/before" "$work/after" || fail "terminal modes differ after the game: $(diff "$work/before" "$work/after")"
  [[ $(tmux_ display -p -t e2e '#{cursor_flag}') == 1 ]] || fail "cursor not visible after the game"
  [[ $(tmux_ display -p -t e2e '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
}
