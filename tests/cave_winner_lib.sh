# Winning the cave against whatever bats the dice send: seven kills, read
# off the pictures. Source it after cave_bat_lib.sh and defining what that
# needs (cave_row, press, give_up), and `shows TEXT`.
# What makes it safe: the cave takes one queued key a pass, and a pass that
# takes a key moves no bat, so keys sent together run with the bats held
# still. Only between a look at the screen and the keys' arrival can a bat
# move, and a bat from the right then moves towards the hero: he never steps
# up beside one, but waits two columns away and swings every 20 ms, so the
# swing meets it in the column beside him before it can move on.

# A bat on his left, slow and seen all the time: he steps to stand just right
# of it and swings left.
kill_bat_on_the_left() {
  local gap=$((hero - bat - 3))
  if ((gap > 0)); then
    press_times "$gap" 4
  elif ((gap < 0)); then
    press_times $((-gap)) 6
  fi
  press 7
}

# A bat on his right: close up to two columns away, then swing until it is
# gone from his side or, if it stays put (a bat that turned at column 60),
# step beside it and swing at once.
kill_bat_on_the_right() {
  local gap=$((bat - hero - 2)) since=$SECONDS
  ((gap > 0)) && press_times "$gap" 6
  while ((SECONDS < since + 3)); do
    press 9
    sleep 0.02
    read_cave
    [[ -n $bat && -n $hero ]] || continue
    ((bat > hero + 2 || bat < hero)) && return 0
  done
  read_cave
  [[ -n $bat && -n $hero && $bat == $((hero + 2)) ]] && press 6 9
  return 0
}

# Until the gem chamber: reads the cave and goes for the bat in sight.
win_the_cave() {
  local deadline=$((SECONDS + 300))
  while ((SECONDS < deadline)); do
    shows "steal my gem" && return 0
    # The walk to the gem: the hero and the gem on row 20, no bat.
    row 20 | grep -qF "♦" && return 0
    read_cave
    if [[ -z $hero || -z $bat ]]; then
      sleep 0.05
    elif ((bat < hero)); then
      kill_bat_on_the_left
      sleep 0.1
    else
      kill_bat_on_the_right
    fi
  done
  give_up "the cave was not won within 300 s"
}
