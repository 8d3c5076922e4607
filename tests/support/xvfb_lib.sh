# A virtual X display of our own for the window's scripts, on whichever
# number is free, and a way out that takes down the game and the display.
# Sourcing it sets work (a folder removed at the end), xvfb_pid and
# game_pid (the scripts set it), and traps EXIT. The game's home is $work,
# with no settings of the user's: its F12 pictures land there.

# Mesa's software GL, behind the window on Xvfb, syncs its threads in ways
# ThreadSanitizer cannot see; its reports from inside Mesa are left out.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/window_tsan.supp"

work=$(mktemp -d)
export HOME=$work
unset XDG_CONFIG_HOME XDG_PICTURES_DIR
xvfb_pid=
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: starts the display and exports DISPLAY for it;
# fails (status 1) when Xvfb does not start within 10 s, its log in
# $work/xvfb.log. Without -noreset the server resets each time its last
# client leaves (a game that ended, SDL's probe of the display), and drops
# a client that connects meanwhile, which on a busy machine is often.
start_xvfb() {
  # The redirection below empties the file only once the background job
  # runs, which on a busy machine can come after the wait below has read
  # the last display's number from it.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}
