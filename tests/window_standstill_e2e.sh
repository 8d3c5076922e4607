#!/bin/bash
# Time stands still in the window on a virtual X display (Xvfb) with no
# window manager; the script gives the window the keyboard focus as one
# would (xdotool windowfocus). In the cave, with a bat eight columns behind
# the hero (at its full pace it covers that in about 4 s), time stands still
# for 12 s three times: while another window has the keyboard, while the
# window is unmapped, and after Pause. Each time the hero lives and the bat
# has not moved on; the key that ends the pause is used up.
# Usage: window_standstill_e2e.sh path/to/brimmel path/to/picture_text path/to/other_window
set -u

brimmel=$(realpath "$1")
picture_text=$(realpath "$2")
other_window=$(realpath "$3")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/xvfb_lib.sh"
. "$(dirname "$0")/window_lib.sh"
. "$(dirname "$0")/cave_bat_lib.sh"

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/screen ]] && { echo "--- last picture:" >&2; cat "$work/screen" >&2; }
  [[ -s $work/err ]] && { echo "--- the game's stderr:" >&2; cat "$work/err" >&2; }
  exit 1
}
give_up() { fail "$@"; }
cave_row() {
  take_picture
  sed -n 20p "$work/screen"
}
press() { xdotool key "$@"; }
focus() { xdotool windowfocus --sync "$1"; }

still_seconds=12

# Before a standstill: the cave as it stands.
note_cave() {
  bat_on_the_left 8
  read_cave
  hero_before=$hero bat_before=$bat
}

# expect_stood_still WHAT: the cave is as note_cave left it, but for a
# column or two the bat may have flown since time went on again.
expect_stood_still() {
  read_cave
  grep -qF "▓▓▓▓▓▓" "$work/screen" && fail "the hero died while $1"
  [[ $hero == "$hero_before" ]] || fail "the hero moved from column $hero_before to '$hero' while $1"
  [[ -n $bat ]] && ((bat >= bat_before && bat <= bat_before + 3)) ||
    fail "the bat went from column $bat_before to '$bat' while $1 (the hero stands at $hero)"
}

start_xvfb 1280x1024 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
# As in window_e2e: the X and GL libraries keep memory to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

(cd "$work" && exec env SDL_AUDIODRIVER=dummy "$brimmel" </dev/null >"$work/out" 2>"$work/err") &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^The Saga Of Brimmel$' | head -n1)
[[ -n $window ]] || fail "no window appeared"
focus "$window"

# --- Into the cave.
expect_screen "D"
press x  # ends the logo
expect_screen "The Saga Of Brimmel"
press x  # ends the title; the village ignores it
expect_screen "☻"
press space
expect_screen "would you?" 60
press n Return
expect_screen "Good, go south" 30
cave_until 60 '[[ $hero == 10 ]]' || fail "the cave never began"

# --- Another window takes the keyboard, and gives it back.
note_cave
"$other_window" brimmel-test-other 2>/dev/null &
other_pid=$!
other=$(timeout 20 xdotool search --sync --name '^brimmel-test-other$' | head -n1)
[[ -n $other ]] || fail "the other window did not appear"
focus "$other"
sleep "$still_seconds"
focus "$window"
expect_stood_still "another window had the keyboard"

# --- The window is unmapped, as a minimised one is, and mapped again.
note_cave
xdotool windowunmap --sync "$window"
sleep "$still_seconds"
xdotool windowmap --sync "$window"
focus "$window"  # as a window manager does for a window it brings back
expect_stood_still "the window was unmapped"

# --- Pause, then a key that ends the pause and is used up.
note_cave
press Pause
sleep "$still_seconds"
expect_stood_still "the game was paused"  # F12 does not end the pause
press 4 4  # the first ends the pause, the second steps left
cave_until 10 "[[ \$hero == $((hero_before - 1)) ]]" || fail "the hero did not step left once"
read_cave
[[ $hero == $((hero_before - 1)) ]] || fail "the key that ended the pause moved the hero too"

kill "$other_pid"
[[ -s $work/err ]] && fail "the game wrote on stderr"
echo "window_standstill_e2e: passed"
