#!/usr/bin/env bash
# brimmel --export end to end. A recording of the winning game exports to
# the very cast, GIF and WAV that the writers make of the game as it was
# played, with one line that says what was written; a bad name, a missing
# file and a file that is not a recording each get one line and status 2.
# The cast plays in the recorder's own player: `asciinema cat` writes it
# into an 80 by 25 tmux pane, which then shows the picture the cast ended
# on, glyph for glyph and colour for colour, with the cursor where it was.
# Cut after a few pictures along the game as well, so that every picture's
# changes build on what the terminal was left with.
#   export_e2e.sh BRIMMEL WINNING_GAME_FILES
set -uo pipefail
brimmel=${1:?usage: export_e2e.sh BRIMMEL WINNING_GAME_FILES}
files=${2:?usage: export_e2e.sh BRIMMEL WINNING_GAME_FILES}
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

# Plays the cast $1 into a fresh pane and holds the pane against the
# picture in $2; $3 names the case.
expect_cast_shows() {
  start_pane
  # The shell's prompt must not come back over the picture.
  tmux_ send-keys -t "$pane" "clear; asciinema cat $1; tmux -L $socket wait-for -S played; sleep 600" Enter
  timeout 30 tmux -L "$socket" wait-for played || { fail "asciinema cat never ended ($3)"; return; }
  held_screen >"$work/screen"
  compare_screen "$2" "$work/screen" >"$work/differences" ||
    fail "$3: the pane differs from the picture:$(printf '\n'; cat "$work/differences")"
  read -r cursor_row cursor_column cursor_shown < <(tail -n 1 "$2")
  cursor=$(tmux_ display -p -t "$pane" '#{cursor_y} #{cursor_x} #{cursor_flag}')
  if ((cursor_shown)); then
    [[ $cursor == "$((cursor_row - 1)) $((cursor_column - 1)) 1" ]] ||
      fail "$3: the cursor is at $cursor (row, column from 0, shown), not $cursor_row $cursor_column"
  else
    [[ $cursor == *" 0" ]] || fail "$3: the cursor shows"
  fi
}

# The whole game: its recording exported by the program.
"$files" "$work" >"$work/expected" || fail "winning_game_files failed"
for kind in cast gif wav; do
  "$brimmel" --export="$work/game.$kind" --from="$work/game.brimrec" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 0 ]] || fail "--export to .$kind ended with status $status: $(cat "$work/err")"
  [[ -s $work/err ]] && fail "--export to .$kind wrote on standard error: $(cat "$work/err")"
  grep -qE "^brimmel: wrote $work/game\.$kind: [0-9.]+ (bytes|kB|MB), [0-9]+ pictures, 0:[0-9]{2}\.[0-9]{2}\$" "$work/out" &&
    [[ $(wc -l <"$work/out") == 1 ]] || fail "--export to .$kind said: $(cat "$work/out")"
  cmp -s "$work/game.$kind" "$work/played.$kind" ||
    fail "the exported .$kind differs from the writer's file of the game as played"
done
expect_cast_shows "$work/game.cast" "$work/expected" "the whole game"

# Pictures of the winning game to cut the cast after: the logo, the title,
# the question with its cursor, the cave, the riddles.
for pictures in 1 3 8 30 60; do
  "$files" "$work" "$pictures" >"$work/expected" || { fail "winning_game_files failed ($pictures)"; continue; }
  expect_cast_shows "$work/played.cast" "$work/expected" "after $pictures pictures"
done

# A recording that the game departs from (the old man's answer taken out):
# the export holds the game up to there, and says so with status 1.
"$files" "$work" >/dev/null
grep -v ' c110$' "$work/game.brimrec" >"$work/departs.brimrec"
cmp -s "$work/game.brimrec" "$work/departs.brimrec" && fail "the answer's key was not found to take out"
"$brimmel" --export="$work/departs.gif" --from="$work/departs.brimrec" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 1 ]] || fail "an export that departs ended with status $status"
grep -qF "brimmel: wrote $work/departs.gif: " "$work/out" || fail "an export that departs said: $(cat "$work/out")"
[[ $(wc -l <"$work/err") == 1 ]] && grep -qF "the replay departed from the recording" "$work/err" ||
  fail "an export that departs said on standard error: $(cat "$work/err")"

# A file that cannot be written (a disk that is full): one line, status 1.
if [[ -w /dev/full ]]; then
  for kind in cast gif wav; do
    ln -sf /dev/full "$work/full.$kind"
    "$brimmel" --export="$work/full.$kind" --from="$work/game.brimrec" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status == 1 ]] || fail "an export to a full disk (.$kind) ended with status $status"
    [[ $(wc -l <"$work/err") == 1 ]] && grep -qF "brimmel: $work/full.$kind: " "$work/err" ||
      fail "an export to a full disk (.$kind) said: $(cat "$work/err")"
  done
fi

# What cannot be exported: one line on standard error, status 2, no file.
printf 'not a recording\n' >"$work/notes.txt"
while IFS='|' read -r out from says; do
  "$brimmel" --export="$work/$out" --from="$work/$from" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 2 ]] || fail "--export=$out --from=$from ended with status $status"
  [[ $(wc -l <"$work/err") == 1 ]] && grep -qF -- "$says" "$work/err" ||
    fail "--export=$out --from=$from said: $(cat "$work/err")"
  [[ -s $work/out ]] && fail "--export=$out --from=$from wrote on standard output: $(cat "$work/out")"
  [[ -e $work/$out ]] && fail "--export=$out --from=$from left a file"
done <<'CASES'
game.png|game.brimrec|game.png: not a name of an export (.cast, .gif or .wav)
none.gif|missing.brimrec|missing.brimrec: No such file or directory
bad.gif|notes.txt|notes.txt:1:
CASES
finish export_e2e
