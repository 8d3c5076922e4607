#!/bin/bash
# `make play` gives the shell the game's own status, and after Ctrl-C twice
# (status 130) prints no line of make's. A stand-in game ends with each
# status; make is told not to build it.
# Usage: make_play_status_e2e.sh path/to/source
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# status_of STATUS: make play with a game that ends with STATUS.
status_of() {
  printf '#!/bin/sh\nexit %s\n' "$1" >"$work/brimmel"
  chmod +x "$work/brimmel"
  make --no-print-directory -C "$source" -o build play BUILD="$(realpath --relative-to="$source" "$work")" 2>"$work/err"
}

for expected in 0 130 143; do
  status_of "$expected"
  status=$?
  if [[ $status != "$expected" || -s $work/err ]]; then
    echo "FAIL: a game ending with $expected: make play gave $status and said '$(cat "$work/err")'"
    failures=$((failures + 1))
  fi
done
# A game that could not start says so itself; make's failure is its own.
status_of 1
status=$?
[[ $status == 2 ]] || {
  echo "FAIL: a game ending with 1: make play gave $status"
  failures=$((failures + 1))
}
[[ $failures == 0 ]]
