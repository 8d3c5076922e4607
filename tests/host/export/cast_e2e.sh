#!/usr/bin/env bash
# The cast plays in the recorder's own player: `asciinema cat` writes it
# into an 80 by 25 tmux pane, which then shows the picture the cast ended
# on, glyph for glyph and colour for colour. Cut after a few pictures along
# the winning game, and whole, so that every picture's changes build on
# what the terminal was left with.
#   cast_e2e.sh CAST_OF_PLAYED_GAME
set -uo pipefail
tool=${1:?usage: cast_e2e.sh CAST_OF_PLAYED_GAME}
brimmel=$tool
here=$(dirname "$0")
source "$here/../../support/tmux_lib.sh"
command -v asciinema >/dev/null || { echo "asciinema is missing"; exit 77; }

# The pane's screen, glyphs and SGR colours (tmux's own, as it holds them).
held_screen() { tmux_ capture-pane -p -e -N -t "$pane"; }

# Holds the screen (file $2) against the tool's picture (file $1): prints
# each cell that differs and fails.
compare_screen() {
  python3 - "$1" "$2" <<'PY'
import re, sys
expected = open(sys.argv[1], encoding="utf-8").read().split("\n")
glyphs, colours = expected[:25], [row.split(" ") for row in expected[25:50]]
screen = open(sys.argv[2], encoding="utf-8").read().split("\n")[:25]
fg = bg = "default"
problems = []
for r, line in enumerate(screen):
    cells = []
    for token in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
        sgr, glyph = token
        if glyph:
            cells.append((glyph, f"{fg}/{bg}"))
            continue
        codes = sgr.split(";") if sgr else ["0"]
        while codes:
            code = codes.pop(0)
            if code in ("38", "48") and codes[:1] == ["2"]:
                value = "%02x%02x%02x" % tuple(int(c) for c in codes[1:4])
                fg, bg = (value, bg) if code == "38" else (fg, value)
                codes = codes[4:]
            elif code == "0":
                fg = bg = "default"
            elif code == "39":
                fg = "default"
            elif code == "49":
                bg = "default"
    want = list(zip(glyphs[r], colours[r]))
    if len(cells) != len(want):
        problems.append(f"row {r + 1}: {len(cells)} cells, not {len(want)}")
        continue
    for c, (got, wanted) in enumerate(zip(cells, want)):
        if got != wanted:
            problems.append(f"row {r + 1}, column {c + 1}: {got}, not {wanted}")
for problem in problems[:20]:
    print(problem)
sys.exit(1 if problems else 0)
PY
}

# Pictures of the winning game to cut after: the logo, the title, the
# village, the cave, the riddles, and all.
for pictures in 1 3 8 30 60 all; do
  count=$([[ $pictures == all ]] && echo "" || echo "$pictures")
  "$tool" "$work/game.cast" $count >"$work/expected" || { fail "the tool failed ($pictures)"; continue; }
  start_pane
  # The shell's prompt must not come back over the picture.
  tmux_ send-keys -t "$pane" "clear; asciinema cat $work/game.cast; tmux -L $socket wait-for -S played; sleep 600" Enter
  timeout 30 tmux -L "$socket" wait-for played || { fail "asciinema cat never ended ($pictures)"; continue; }
  held_screen >"$work/screen"
  compare_screen "$work/expected" "$work/screen" >"$work/differences" ||
    fail "after $pictures pictures the pane differs from the picture:$(printf '\n'; cat "$work/differences")"
  read -r cursor_row cursor_column cursor_shown < <(tail -n 1 "$work/expected")
  cursor=$(tmux_ display -p -t "$pane" '#{cursor_y} #{cursor_x} #{cursor_flag}')
  if ((cursor_shown)); then
    [[ $cursor == "$((cursor_row - 1)) $((cursor_column - 1)) 1" ]] ||
      fail "after $pictures pictures the cursor is at $cursor (row, column from 0, shown), not $cursor_row $cursor_column"
  else
    [[ $cursor == *" 0" ]] || fail "after $pictures pictures the cursor shows"
  fi
done
finish cast_e2e
