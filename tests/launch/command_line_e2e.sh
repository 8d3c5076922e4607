#!/bin/bash
# Runs the built program with a table of command lines and checks each exit
# status and first line. A command line that does not start the game must
# start nothing: no output beside its text, no sound device opened (SDL's
# disk driver would create its file), and no terminal taken (without one the
# game itself would end with status 1).
# Usage: command_line_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS STREAM FIRST_LINE ARGUMENT...: STREAM (out or err) carries
# FIRST_LINE first; the other stream stays empty.
expect() {
  local status=$1 stream=$2 first=$3
  shift 3
  rm -f "$work/sound.raw"
  DISPLAY= WAYLAND_DISPLAY= SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    timeout 10 "$brimmel" "$@" </dev/null >"$work/out" 2>"$work/err"
  local got=$? other=out
  [[ $stream == out ]] && other=err
  local problem=
  [[ $got == "$status" ]] || problem="status $got, not $status"
  [[ $(head -n 1 "$work/$stream") == "$first" ]] ||
    problem+=" first line '$(head -n 1 "$work/$stream")'"
  [[ -s $work/$other ]] && problem+=" std$other holds '$(head -c 200 "$work/$other")'"
  [[ -e $work/sound.raw ]] && problem+=" a sound device was opened"
  if [[ -n $problem ]]; then
    echo "FAIL: brimmel $*:$problem"
    failures=$((failures + 1))
  fi
}

try="; try 'brimmel --help'"
version=$("$brimmel" --version | head -n 1)
[[ $version =~ ^brimmel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || {
  echo "FAIL: --version says '$version'"
  failures=$((failures + 1))
}

expect 0 out "Usage: brimmel [OPTION]..." --help
expect 0 out "Usage: brimmel [OPTION]..." -h --bogus
expect 0 out "$version" --version
expect 0 out "$version" --mute -V
expect 2 err "brimmel: unknown option '--bogus'$try" --bogus
expect 2 err "brimmel: unknown option '-x'$try" -x
expect 2 err "brimmel: bad value 'loud' for --volume (a whole number from 0 to 100)$try" --volume=loud
expect 2 err "brimmel: bad value '101' for --volume (a whole number from 0 to 100)$try" --volume 101
expect 2 err "brimmel: option '--volume' needs a value$try" --volume
expect 2 err "brimmel: bad value 'big' for --scale (aspect, integer or stretch; 1 or 2 for a GIF)$try" --scale=big
expect 2 err "brimmel: bad value 'rgb' for --palette (vga or terminal)$try" --palette rgb
expect 2 err "brimmel: option '--mute' takes no value$try" --mute=yes
expect 2 err "brimmel: unexpected argument 'play'$try" --window play
expect 2 err "brimmel: unexpected argument '--mute'$try" -- --mute
# Good options start the game, which without a terminal says so and ends
# with status 1 before it opens the sound.
refusal=$("$brimmel" --terminal </dev/null 2>&1 >/dev/null | head -n 1)
expect 1 err "$refusal" --terminal --mute --volume=30
# Without a terminal and without a display to open a window on, one line
# that names both ways.
expect 1 err "brimmel: no terminal and no display: run it in a terminal, or with DISPLAY or WAYLAND_DISPLAY set for a window" --mute
# A window asked for without a display refuses in one line too, instead of
# playing on unseen in a window that nothing shows.
expect 1 err "brimmel: cannot open a window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" --window --mute
# A display named but not there: the same, whatever SDL says on the way.
DISPLAY=:999 timeout 10 "$brimmel" --window --mute </dev/null >/dev/null 2>"$work/err"
status=$?
if [[ $status != 1 ]] || ! grep -qxF "brimmel: cannot open a window: the display could not be opened" "$work/err"; then
  echo "FAIL: brimmel --window on a display that is not there: status $status, '$(cat "$work/err")'"
  failures=$((failures + 1))
fi

[[ $failures == 0 ]] || exit 1
echo "all command lines behave"
