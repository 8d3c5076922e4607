#!/bin/bash
# Time stands still in the window on a virtual X display (Xvfb) with no
# window manager; the script gives the window the keyboard focus as one
# would (xdotool windowfocus). In the cave, with a bat thirty columns behind
# the hero (it covers that in about 14 s), time stands still for 20 s:
# while another window has the keyboard, while the window is unmapped, and
# after Pause, each in a game and on a display of its own, the three side
# by side where there are the cores (most of their time is the standstill
# itself). Each time the
# hero lives and the bat has not moved on, but for what it may fly in the
# moments around the standstill when time runs, however long a busy machine
# makes them; pictures taken during the pause are the same. The key that
# ends the pause is used up. Meanwhile the window's title says why time
# stands still, and once it goes on, the game's name alone.
# Usage: window_standstill_e2e.sh path/to/brimmel path/to/picture_text path/to/other_window
set -u

brimmel=$(realpath "$1")
picture_text=$(realpath "$2")
other_window=$(realpath "$3")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/../../support/xvfb_lib.sh"
. "$(dirname "$0")/../../support/window_lib.sh"
. "$(dirname "$0")/../../support/cave_bat_lib.sh"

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
focus() { xdotool windowfocus --sync "$1"; }
# expect_title TITLE: waits until the window's title begins with TITLE and
# goes on with nothing or with the notice of a picture saved.
expect_title() {
  local title
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == "$1" || $title == "$1: saved "* ]] && return 0
    sleep 0.1
  done
  fail "the window's title is \"$title\", not \"$1\""
}

still_seconds=20
lead=30

# The cave as it stands, into hero_before and bat_before, and the time
# before its picture, in microseconds, into noted_us.
note_cave() {
  noted_us=${EPOCHREALTIME/./}
  read_cave_shown
  hero_before=$hero bat_before=$bat
}

# flown_bound MS: the most columns the bat may fly in MS ms of time that
# runs. It flies on one pass in 900, 2,000 passes a second: 2.2 columns a
# second on average, by chance; four standard deviations above that, and
# two columns, it goes once in tens of thousands of runs.
flown_bound() {
  awk -v ms="$1" 'BEGIN { m = (ms > 0 ? ms : 0) / 1000 * 2000 / 900; printf "%d", m + 4 * sqrt(m) + 2 }'
}

# The cave's row 20 once two pictures in a row show the same, as they do
# once time stands still and the last picture before it has been drawn.
settled_row() {
  local last= now
  now=$(cave_row)
  for _ in $(seq 20); do
    [[ $now == "$last" ]] && break
    last=$now
    now=$(cave_row)
  done
  echo "$now"
}

# expect_stood_still WHAT: the cave is as note_cave left it, but for the
# columns that the bat may have flown in the moments when time ran: all of
# the time since note_cave but the standstill's (a picture takes a second in
# a sanitizer build, and longer on a busy machine).
expect_stood_still() {
  read_cave_shown
  local ran_ms=$(((${EPOCHREALTIME/./} - noted_us) / 1000 - still_seconds * 1000)) flown
  flown=$(flown_bound "$ran_ms")
  grep -qF "▓▓▓▓▓▓" "$work/screen" && fail "the hero died while $1"
  [[ $hero == "$hero_before" ]] || fail "the hero moved from column $hero_before to '$hero' while $1"
  [[ -n $bat ]] && ((bat >= bat_before && bat <= bat_before + flown)) ||
    fail "the bat went from column $bat_before to '$bat' while $1, more than the $flown columns of the ${ran_ms} ms that ran (the hero stands at $hero)"
}

# As in window_e2e: the X and GL libraries keep memory to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# into_the_cave: a display and a game of their own, brought into the cave.
into_the_cave() {
  start_xvfb 1280x1024 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  # SDL's own software renderer, onto X's own framebuffer: Mesa's GL driver
  # races among its own threads under ThreadSanitizer, and how the picture is
  # drawn does not matter here.
  (cd "$work" && exec env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 "$brimmel" </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^The Saga Of Brimmel$' | head -n1)
  [[ -n $window ]] || fail "no window appeared"
  focus "$window"
  wait_for_first_picture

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
}

# Another window takes the keyboard, and gives it back.
stand_still_without_keyboard() {
  bat_on_the_left "$lead"
  note_cave
  "$other_window" brimmel-test-other 2>/dev/null &
  local other_pid=$! other
  other=$(timeout 20 xdotool search --sync --name '^brimmel-test-other$' | head -n1)
  [[ -n $other ]] || fail "the other window did not appear"
  focus "$other"
  expect_title "The Saga Of Brimmel (paused: no keyboard)"
  sleep "$still_seconds"
  focus "$window"
  expect_title "The Saga Of Brimmel"
  expect_stood_still "another window had the keyboard"
  kill "$other_pid"
}

# The window is unmapped, as a minimised one is, and mapped again.
stand_still_unmapped() {
  bat_on_the_left "$lead"
  note_cave
  xdotool windowunmap --sync "$window"
  expect_title "The Saga Of Brimmel (paused: minimised)"
  sleep "$still_seconds"
  xdotool windowmap --sync "$window"
  focus "$window"  # as a window manager does for a window it brings back
  expect_stood_still "the window was unmapped"
}

# Pause, then a key that ends the pause and is used up. F12 does not end
# it: the pictures show the pause itself, and do not change.
stand_still_paused() {
  bat_on_the_left "$lead"
  hero_before=$hero
  press Pause
  expect_title "The Saga Of Brimmel (paused)"
  local paused
  paused=$(settled_row)
  [[ $paused == *")0("* ]] || fail "no bat in the cave as the pause began: '$paused'"
  sleep "$still_seconds"
  [[ $(cave_row) == "$paused" ]] || fail "the cave changed during the pause"
  grep -qF "▓▓▓▓▓▓" "$work/screen" && fail "the hero died during the pause"
  press 4 4  # the first ends the pause, the second steps left
  expect_title "The Saga Of Brimmel"
  cave_until 10 "[[ \$hero == $((hero_before - 1)) ]]" || fail "the hero did not step left once"
  read_cave_shown
  [[ $hero == $((hero_before - 1)) ]] || fail "the key that ended the pause moved the hero too"
}

# stand_still HOW: one standstill in a game of its own, in a folder of its
# own under the script's; the subshell's status is the part's (77 for a
# cave that sent no bat from the left).
stand_still() {
  work=$work/$1
  mkdir "$work"
  export HOME=$work
  trap cleanup EXIT  # this part's game and display
  into_the_cave
  "stand_still_$1"
  [[ -s $work/err ]] && fail "the game wrote on stderr"
  exit 0
}

# Side by side where the machine has cores for three games and their
# displays; on a small one, one after another: the cave's keys race its
# passes, and three games at once on two busy cores starve the keys.
parts=(without_keyboard unmapped paused)
run_part() { (stand_still "$1") >"$work/$1.log" 2>&1; }
statuses=()
if (($(nproc) >= 6)); then
  pids=()
  for part in "${parts[@]}"; do
    run_part "$part" &
    pids+=($!)
  done
  for i in "${!parts[@]}"; do
    wait "${pids[$i]}"
    statuses+=($?)
  done
else
  for part in "${parts[@]}"; do
    run_part "$part"
    statuses+=($?)
  done
fi
failed=0 skipped=0
for i in "${!parts[@]}"; do
  status=${statuses[$i]}
  echo "--- standing still ${parts[$i]//_/ }: status $status"
  cat "$work/${parts[$i]}.log"
  ((status == 77)) && skipped=1
  ((status != 0 && status != 77)) && failed=1
done
((failed)) && exit 1
((skipped)) && exit 77
echo "window_standstill_e2e: passed"
