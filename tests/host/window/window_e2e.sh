#!/bin/bash
# Plays the built game in its window on a virtual X display (Xvfb), with
# keys sent through XTEST (xdotool) as a player would: the window opens by
# itself when there is no terminal, Shift alone leaves the title screen for
# the village, Esc and Esc end the program, the title says so, a key closes
# the window and the status is 0; closing the window after the end does the
# same, and closing it during the game ends the program at once. F12 saves
# into the pictures folder and the title says so. Under a window manager
# (openbox) the window cannot be shrunk below the picture, and a game
# started full screen leaves full screen at its end. The pictures are taken
# with F12 and read back into text by picture_text; the window is closed by
# close_window, as a window manager would.
# Full screen on and off, with and without a window manager, gives the
# window back its place and size and the picture its place (drawn_area
# finds where the screen is not black).
# Usage: window_e2e.sh path/to/brimmel path/to/picture_text path/to/close_window
#        path/to/drawn_area
set -u

brimmel=$(realpath "$1")
picture_text=$(realpath "$2")
close_window=$(realpath "$3")
drawn_area=$(realpath "$4")

for tool in Xvfb xdotool xprop openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/../../support/xvfb_lib.sh"

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/screen ]] && { echo "--- last picture:" >&2; cat "$work/screen" >&2; }
  [[ -s $work/err ]] && { echo "--- the game's stderr:" >&2; head -c 4000 "$work/err" >&2; }
  exit 1
}
. "$(dirname "$0")/../../support/window_lib.sh"

# --- A display of our own, on whichever number is free.
screen_size=1280x1024
start_xvfb "$screen_size" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
# The X, GL and D-Bus libraries behind a real window keep memory to the end,
# some of it in modules already unloaded when a leak check runs; the window
# host's own leaks are checked on SDL's dummy driver (window_host_tests).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_game [OPTIONS]: no terminal, a display: the window opens.
start_game() {
  (cd "$work" && exec "$brimmel" "$@" </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  # Once it is mapped: keys and the focus go only to a window on the screen.
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' | head -n1)
  [[ -n $window ]] || fail "no window appeared"
  # No window manager here: the test gives the window the focus as one would.
  xdotool windowfocus --sync "$window"
}

# expect_gone_with_status_0 WHAT: the program ends within 10 s of WHAT,
# with status 0 and nothing on stderr.
expect_gone_with_status_0() {
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$game_pid"
  local status=$?
  game_pid=
  [[ $status == 0 ]] || fail "after $1 the status is $status, not 0 ($(cat "$work/err"))"
  [[ -s $work/err ]] && fail "after $1 the program wrote on stderr: $(cat "$work/err")"
}

# expect_title TITLE [prefix]: waits until the title is TITLE, or with
# "prefix" until it begins with TITLE.
expect_title() {
  local title
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == "$1" || (${2:-} == prefix && $title == "$1"*) ]] && return 0
    sleep 0.1
  done
  fail "the window's title is \"$title\", not \"$1\"${2:+ and more}"
}

# play_to_the_end: x ends the logo, Shift the title, Esc the village and
# Esc the closing screen; the title then says the program has ended.
play_to_the_end() {
  xdotool key x
  expect_screen "The Saga Of Brimmel"
  xdotool key Shift_L
  expect_screen "☺"
  xdotool key Escape
  expect_screen "▓▓"
  xdotool key Escape
  expect_title "The Saga Of Brimmel (ended)"
}

# expect_fullscreen yes|no: waits until the window manager has the window
# full screen, or not.
expect_fullscreen() {
  local state
  for _ in $(seq 100); do
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)
    if [[ $state == *_NET_WM_STATE_FULLSCREEN* ]]; then
      [[ $1 == yes ]] && return 0
    else
      [[ $1 == no ]] && return 0
    fi
    sleep 0.1
  done
  fail "full screen is not \"$1\": $state"
}

# The window's place and size, as "X,Y WIDTHxHEIGHT".
window_place() {
  xdotool getwindowgeometry "$window" |
    sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p; s/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p' | paste -sd' '
}

# expect_soon WHAT EXPECTED COMMAND...: waits until COMMAND prints EXPECTED.
expect_soon() {
  local what=$1 expected=$2 got
  shift 2
  for _ in $(seq 100); do
    got=$("$@")
    [[ $got == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "$what is \"$got\", not \"$expected\""
}

# fullscreen_and_back WHERE: on the title screen, which stands still, F11
# makes the window cover the screen, and Alt+Enter puts it back where it
# stood, as large as it was, with the picture drawn where it was.
fullscreen_and_back() {
  start_game
  expect_screen "D"
  xdotool key x
  expect_screen "The Saga Of Brimmel"
  sleep 0.5
  local place drawn
  place=$(window_place)
  drawn=$("$drawn_area")
  xdotool key F11
  expect_soon "$1: the full-screen window's place" "0,0 $screen_size" window_place
  xdotool key alt+Return
  expect_soon "$1: the window's place after full screen" "$place" window_place
  expect_soon "$1: where the picture is drawn after full screen" "$drawn" "$drawn_area"
  "$close_window" "$window"
  expect_gone_with_status_0 "closing the window after full screen $1"
}

# --- A whole short game: the logo, the title, the village and the way out.
start_game
expect_screen "D"
xdotool key x  # a key during the logo: the title follows the logo's cycle
expect_screen "The Saga Of Brimmel"
sleep 0.5
grep -qF "The Saga Of Brimmel" "$work/screen" || fail "the title screen did not wait for a key"

# The window's own keys, modifiers and all, never reach the game: the
# scaling key round all three scalings, and full screen on and off.
xdotool key shift+F11 shift+F11 shift+F11 alt+Return alt+Return
sleep 1
take_picture
grep -qF "The Saga Of Brimmel" "$work/screen" || fail "the window's own keys left the title"

# Shift alone is a key going down: the title ends, and nothing is pending.
xdotool key Shift_L
expect_screen "☺"
grep -qF "The Saga Of Brimmel" "$work/screen" && fail "Shift alone did not leave the title"

xdotool key Escape  # the village's way out, to the closing screen
expect_screen "▓▓"
xdotool key Escape  # the closing screen's way out: the program ends
expect_title "The Saga Of Brimmel (ended)"
# The last picture stays until a key closes the window.
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the window closed before a key was pressed"
xdotool search --name '^The Saga Of Brimmel \(ended\)$' >/dev/null || fail "the window is gone"
grep -qF "▓▓" "$work/screen" || fail "the last picture did not stay"
xdotool key space
expect_gone_with_status_0 "a key after the end"

fullscreen_and_back "without a window manager"

# --- After the end, closing the window closes it just as a key does.
start_game
play_to_the_end
"$close_window" "$window"
expect_gone_with_status_0 "closing the window after the end"

# --- Closing the window during the game ends the program at once, even
# while the logo's tune plays. Before that, F12 puts its pictures into the
# user's pictures folder, here ~/Pictures once there is one, and the title
# names the file for a few seconds; where the folder cannot be written, the
# title says so.
start_game
expect_screen "D"
mkdir "$work/Pictures"
xdotool key F12
for _ in $(seq 200); do
  picture=$(ls "$work"/Pictures/brimmel-*.png 2>/dev/null | head -n1)
  [[ -n $picture ]] && break
  sleep 0.05
done
[[ -n $picture ]] || fail "F12 saved nothing into ~/Pictures"
expect_title "The Saga Of Brimmel: saved $(basename "$picture")"
expect_title "The Saga Of Brimmel"
mkdir -p "$work/.config"
echo 'XDG_PICTURES_DIR="/proc"' >"$work/.config/user-dirs.dirs"
xdotool key F12
expect_title "The Saga Of Brimmel: could not save a picture in /proc: " prefix
rm -r "$work/.config/user-dirs.dirs" "$work/Pictures"
"$close_window" "$window"
expect_gone_with_status_0 "closing the window during the game"

# --- With a window manager: the window tells it its minimum size, the
# unscaled picture; a game started full screen leaves full screen at its
# end, so that the title shows it has ended, and waits for a key.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"
fullscreen_and_back "under a window manager"
start_game --fullscreen
expect_fullscreen yes
play_to_the_end
expect_fullscreen no
xdotool windowsize --sync "$window" 100 50 2>/dev/null
read -r width height < <(xdotool getwindowgeometry "$window" |
  sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
((width >= 720 && height >= 400)) || fail "the window could be shrunk to $width by $height"
kill -0 "$game_pid" 2>/dev/null || fail "the window closed before a key was pressed"
xdotool key space
expect_gone_with_status_0 "a key after the end in full screen"
kill "$openbox_pid"
echo "window_e2e: passed"
