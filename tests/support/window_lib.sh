# Reading the window's picture for the scripts that drive the game under
# Xvfb: F12 (the window's own key, which never reaches the game) saves it
# into the game's folder, $work, and picture_text reads it back into text.
# Source it after xvfb_lib.sh, with picture_text set to the reader's path
# and a function fail MESSAGE that ends the script.

# press KEY...: the keys, sent at once. Between keys xdotool would sleep
# 12 ms, and on a busy machine each of those sleeps can hold it back far
# longer, while the cave's bats fly on; sent together, they wait in the
# game's queue, and the game takes one a pass, in order.
press() { xdotool key --delay 0 "$@"; }

# The picture now, read back from a fresh F12 PNG, into $work/screen.
take_picture() {
  rm -f "$work"/brimmel-*.png
  xdotool key F12
  local picture
  for _ in $(seq 200); do
    picture=$(ls "$work"/brimmel-*.png 2>/dev/null | head -n1)
    if [[ -n $picture ]] && "$picture_text" "$picture" >"$work/screen" 2>/dev/null; then
      return 0
    fi
    sleep 0.05
  done
  fail "F12 saved no picture"
}

# Waits, for as long as a sanitizer build on a busy machine could need, until
# the window answers F12 at all, pressing it anew each second: the window
# may not have the keyboard yet when it first appears.
wait_for_first_picture() {
  local deadline=$((SECONDS + 40)) picture
  rm -f "$work"/brimmel-*.png
  while ((SECONDS < deadline)); do
    xdotool key F12
    for _ in $(seq 20); do
      picture=$(ls "$work"/brimmel-*.png 2>/dev/null | head -n1)
      [[ -n $picture ]] && return 0
      sleep 0.05
    done
  done
  fail "the window never saved a picture"
}

# expect_screen TEXT [SECONDS]: waits until the picture holds TEXT; the
# default is long enough for a logo cycle in a sanitizer build on a busy
# machine, and a passing wait ends at once.
expect_screen() {
  local deadline=$((SECONDS + ${2:-40}))
  while ((SECONDS < deadline)); do
    take_picture
    grep -qF -- "$1" "$work/screen" && return 0
    sleep 0.2
  done
  fail "the window never showed \"$1\""
}
