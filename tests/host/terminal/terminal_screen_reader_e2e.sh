#!/bin/bash
# Plays the whole winning game by keys with --screen-reader in a real
# terminal (a tmux pane), and checks that the pane holds exactly what a
# screen reader should read: each announcement once, in order, and each
# typed answer on its own line after its prompt. Then, recorded: Ctrl-Z at
# the question suspends the game and fg brings it back, each said once in a
# line of its own, and SIGTERM ends it with the terminal's modes given back
# and a recording that says how it ended and replays exactly, and whose
# real-time replay reads the same lines out again. Then, in the normal
# picture mode, that the cursor shows at the answer's cell at a prompt and
# is hidden, and still, while nothing can be typed.
# Usage: terminal_screen_reader_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
. "$(dirname "$0")/../../support/tmux_lib.sh"

# The pane's whole history, from the game's first line on (after the line
# "---"), without blanks
# and the shell's prompt.
transcript() {
  tmux_ capture-pane -p -J -S - -E - -t "$pane" | sed -n '/^---$/,$p' | sed '1d; s/ *$//' | grep -v -e '^$' -e '^ready>'
}
last_line() { transcript | tail -n 1; }
last_line_is() { [[ $(last_line) == "$1" ]]; }
# Waits for the prompt that follows the line $1.
expect_prompt_after() {
  poll 30 last_line_is "?" && transcript | tail -n 2 | head -n 1 | grep -qxF -- "$1" || {
    fail "no prompt after '$1'; the pane ends:"
    transcript | tail -n 5
  }
}
expect_line() {
  poll "${2:-10}" shows_line "$1" || {
    fail "the pane never held '$1'; it ends:"
    transcript | tail -n 5
  }
}
shows_line() { transcript | grep -qxF -- "$1"; }
transcript_has() { transcript | grep -qF -- "$1"; }
# From the logo to the old man's question, as the plain lines tell it.
to_the_question() {
  expect_line "The logo is playing. Press a key."
  sleep 1
  tmux_ send-keys -t e2e x
  expect_line "[7] L attack [9] R attack"
  sleep 1
  tmux_ send-keys -t e2e Space
  expect_prompt_after "would you?   (Y/N)"
}

# --- The winning game as plain lines.
start_pane
tmux_ send-keys -t e2e "echo ---; env $game_env $brimmel --screen-reader; echo status=\$?" Enter
to_the_question
tmux_ send-keys -t e2e n Enter
# While the old man's tune still plays, the cave's keys wait pending, and
# its first passes take them one each, before any bat can move: four steps
# left and a swing kill the unseen bat in column 2, one more step, and each
# swing kills the next bat, which waits in column 1.
expect_line "alive, with the magic gem from the cave, I will reward you greatly."
tmux_ send-keys -t e2e 4 4 4 4 4 7 4 7 7 7 7 7 7
expect_prompt_after "D. Drovek Man"
tmux_ send-keys -t e2e d Enter
expect_prompt_after 'D. \/axtor'
tmux_ send-keys -t e2e c Enter
expect_prompt_after "D. A & C"
tmux_ send-keys -t e2e d Enter
expect_line "steal my gem! Continue on, proud stranger, for you have my blessing!"
sleep 2  # the blessing's tune, before its key wait
tmux_ send-keys -t e2e Space
expect_line "but it's made of GOLD!! Metal of the gods it is!"
tmux_ send-keys -t e2e Space
expect_line "status=0" 30

expected=$(
  cat <<'TEXT'
The logo is playing. Press a key.
The Saga Of Brimmel
Commands:
<space> talk
[4] left     [6] right
[8] up       [2] down
[7] L attack [9] R attack
'Greetings, young warrior! If you hadn't come along I don't know what I
would have done. I need your help, you wouldn't refuse to help an old man
would you?   (Y/N)
? n
n
'Good, go south to the cave of hairy armpits and battle the bats. If you return
alive, with the magic gem from the cave, I will reward you greatly.
A new screen.
WHO
DARES STEAL THE GEM OF ALLAH-SAN-OKAH-RYSA?
I will let you live if you can answer this question:
Who is the spokesman for Drovek Games?
Is it:
A. Tobias Wrenfield
B. Marla Voskin
C. Uncle Borvis
D. Drovek Man
? d
d
Correct.
What is the name of the first Drovek Game?
Is it:
A.  The Journeys of Fimbo the Bedbug
B. }{arrow }{ill: }{ill of }{arrow
C. /\/umbril
D. \/axtor
? c
c
Correct again.
Riddle me this-here:
In Dorian's Cold Soup, what is the motive for murder?
Is it:
A. Greed
B. Passion
C. Hatred
D. A & C
? d
d
It does my heart good to know thatr such an intelligent warrior would
steal my gem! Continue on, proud stranger, for you have my blessing!
A new screen.
Thank you warrior. For getting this gem to me I shall reward you.
Take this golden sword. It's really heavy and dosen't cut well...
It also dents easily, so don't use it too often...
but it's made of GOLD!! Metal of the gods it is!
The brave warrior walks off into the sunset, seeking the next great
challenge.
status=0
TEXT
)
if [[ $(transcript) != "$expected" ]]; then
  fail "the pane does not hold the announcements once each, in order:"
  diff <(echo "$expected") <(transcript)
fi
# Plain lines only: the pane never left the normal screen.
[[ $(tmux_ display -p -t e2e '#{alternate_on}') == 0 ]] || fail "the plain lines took the alternate screen"

# --- Plain lines, recorded, suspended and resumed, then ended by SIGTERM.
# The game runs under a script of its own, which the stop and fg take along,
# as make's recipe would be.
cat >"$work/plain.sh" <<SCRIPT
stty -a > $work/before
env $game_env $brimmel --screen-reader --record $work/plain.brimrec
echo status=\$?
stty -a > $work/after
SCRIPT
start_pane
tmux_ send-keys -t e2e "echo ---; bash $work/plain.sh" Enter
to_the_question
tmux_ send-keys -t e2e C-z
expect_line "Time stands still: suspended."
poll 10 transcript_has "Stopped" || fail "the shell never had the game stopped"
tmux_ send-keys -t e2e fg Enter
expect_line "Time goes on."
# The game has the terminal's keys one by one and unechoed again.
modes=$(stty -a -F "$(tmux_ display -p -t e2e '#{pane_tty}')")
[[ $modes == *" -icanon "* && $modes == *" -echo "* ]] || fail "after fg the terminal is not raw: $modes"
tmux_ send-keys -t e2e n Enter
expect_line "alive, with the magic gem from the cave, I will reward you greatly."
kill -TERM "$(pgrep -P "$(pgrep -P "$(tmux_ display -p -t e2e '#{pane_pid}')")")"
expect_line "status=143"
poll 5 shows_line "ready>" || true
for said in "Time stands still: suspended." "Time goes on."; do
  times=$(transcript | grep -cxF -- "$said")
  [[ $times == 1 ]] || fail "'$said' was said $times times"
done
cmp -s "$work/before" "$work/after" || fail "terminal modes differ after the game: $(diff "$work/before" "$work/after")"
checked=$("$brimmel" --replay "$work/plain.brimrec" --check 2>&1)
[[ $checked == "ending terminated, "*": exact" ]] || fail "--check of the plain game's recording: $checked"
grep -q "^end terminated " "$work/plain.brimrec" ||
  fail "the plain game's recording ends $(tail -n 1 "$work/plain.brimrec")"

# --- The recording replayed in real time with --screen-reader reads out the
# same lines again, up to where the game was ended.
start_pane
tmux_ send-keys -t e2e "echo ---; env $game_env $brimmel --screen-reader --replay $work/plain.brimrec; echo status=\$?" Enter
expect_line "would you?   (Y/N)" 30
expect_line "alive, with the magic gem from the cave, I will reward you greatly." 30
expect_line "status=0" 10
transcript_has "replayed exactly up to where the recording ended (terminated)" ||
  fail "the replay did not say how it compared; the pane ends: $(transcript | tail -n 3)"

# --- The picture mode: the cursor only where an answer is typed.
start_pane
run_game
enter_village
# Hidden, and still in the top left corner, while the hero walks.
for key in 4 6 2 8; do
  tmux_ send-keys -t e2e "$key"
  sleep 0.2
  cursor=$(tmux_ display -p -t e2e '#{cursor_x},#{cursor_y} #{cursor_flag}')
  [[ $cursor == "0,0 0" ]] || fail "in the village the cursor is at '$cursor', not hidden at '0,0'"
done
ask_question
sleep 0.2
# Row 15, column 3 (tmux counts from 0): the cell after the prompt.
cursor=$(tmux_ display -p -t e2e '#{cursor_x},#{cursor_y} #{cursor_flag}')
[[ $cursor == "2,14 1" ]] || fail "at the prompt the cursor is at '$cursor', not '2,14 1'"
tmux_ send-keys -t e2e n
sleep 0.3
cursor=$(tmux_ display -p -t e2e '#{cursor_x},#{cursor_y} #{cursor_flag}')
[[ $cursor == "3,14 1" ]] || fail "after a key the cursor is at '$cursor', not '3,14 1'"
tmux_ send-keys -t e2e Enter
expect_screen "Good, go south" 10
[[ $(tmux_ display -p -t e2e '#{cursor_flag}') == 0 ]] || fail "the cursor still shows after the answer"
kill -TERM "$(game_pid)"
expect_restored 143

finish "screen reader terminal end-to-end"
