# Bringing the cave to where a bat is sure to kill the hero unless time
# stands still: a bat seen on the hero's left flies right, one column at a
# time, and touches him once it reaches his column. A bat seen on his right
# may never come (it turns and stays at column 60), so that one is killed and
# the next awaited. Source it after defining
#   cave_row     prints the cave's row 20 as text
#   press KEY... sends the keys to the game, in order
#   give_up MSG  reports that the cave never came to that point, and stops
# The game takes queued keys one a pass, so a picture may show the cave from
# before the last keys sent: each wait looks for a cave that only the keys
# could have made.
# Columns count from 1; the row's ☻ (the hero) is the one character that is
# not ASCII left of column 80, and is counted as one.

# The columns of the hero and the bat in row 20, into `hero` and `bat`
# (empty where either is not shown).
read_cave() {
  local row
  row=$(cave_row)
  row=${row//☻/H}
  local left_of_hero=${row%%H*} left_of_bat=${row%%")0("*}
  hero= bat=
  [[ $left_of_hero != "$row" ]] && hero=$((${#left_of_hero} + 1))
  [[ $left_of_bat != "$row" ]] && bat=$((${#left_of_bat} + 1))
  return 0
}

# read_cave, until the hero shows: the pass that moves a bat clears the
# screen and draws the bat, and the hero comes back only with the next pass,
# so a picture may catch the cave without him. Up to 10 s, for a cave that
# has ended.
read_cave_shown() {
  cave_until 10 '[[ -n $hero ]]'
  return 0
}

# press_times N KEY: KEY, N times (nothing for N <= 0).
press_times() {
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=("$2"); done
  ((${#keys[@]} > 0)) && press "${keys[@]}"
  return 0
}

# cave_until SECONDS CONDITION: reads the cave until the bash CONDITION on
# `hero` and `bat` holds; fails after SECONDS.
cave_until() {
  local deadline=$((SECONDS + $1 + 1))
  while ((SECONDS < deadline)); do
    read_cave
    eval "$2" && return 0
    sleep 0.1
  done
  return 1
}

# bat_on_the_left MARGIN: returns once a bat flies towards the hero from his
# left, with the hero at least MARGIN columns ahead of it; after the six
# bats the cave allows before its last, all from the right, the test is
# skipped (exit 77).
bat_on_the_left() {
  local margin=$1 attempt
  for attempt in 1 2 3 4 5 6; do
    cave_until 60 '[[ -n $hero && -n $bat ]]' || give_up "no bat came into the cave"
    if ((bat < hero)); then
      press_times $((bat + margin - hero)) 6
      cave_until 10 "[[ \$hero == $((hero > bat + margin ? hero : bat + margin)) ]]" ||
        give_up "the hero did not step ahead of the bat"
      return 0
    fi
    # On the right: it stays for good once at 60. The hero steps up beside
    # it, kills it and at once steps well away, before the next bat can come
    # in at 60 and fly onto him; then he goes back to his own place.
    # The hero too: the pass that moves the bat to 60 clears him away, and a
    # picture taken before the next pass draws him has no hero to count
    # from (the walk would then be 59 steps, through the bat).
    cave_until 60 '[[ -n $hero && $bat == 60 ]]' ||
      give_up "the bat on the right never settled at column 60"
    press_times $((59 - hero)) 6
    press 9 4 4 4 4 4 4 4 4 4 4 4 4
    cave_until 20 '[[ $hero == 47 ]]' || give_up "the hero did not swing at the bat at 60 and step away"
    # The next bat may already fly from the first column: walking back, the
    # hero could meet it on its way. It is the bat wanted; the next round
    # takes it from where he stands.
    [[ -n $bat ]] && ((bat < hero)) && continue
    press_times 37 4
    cave_until 20 '[[ $hero == 10 ]]' || give_up "the hero did not step back to column 10"
  done
  # The game's dice, not a fault: about one cave in sixty-four sends every
  # bat from the right, and no bat is left to fly at the hero. Said, and
  # counted as skipped, rather than failed.
  echo "skipped: six bats in a row came from the right, so none flew at the hero"
  exit 77
}
