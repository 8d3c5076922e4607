#!/usr/bin/env bash
# The layers hold: the game talks only to the console, never to host/; the
# console reaches the platform only through the interface headers that lie
# directly in host/, never through a host of a subfolder; a front end
# (terminal, window, browser) never includes another front end's files, and
# what the front ends share (host/pc) includes none of them. The exports
# (host/export) are other displays and sound devices for a replay: they use
# what the PC is, the tone renderer and the terminal's text, never the
# window or the page, and no front end and nothing shared includes them.
# The wiring in launch/ sits above them all: only launch/ itself, main.cpp
# and the tests of launch/ include it. Prints each include that breaks a
# rule and fails.
#   layering_check.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: layering_check.sh SOURCE_DIR}"

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*host/'
wiring='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*launch/'
status=0
report() {
  while IFS= read -r hit; do
    echo "$1: $hit" >&2
    status=1
  done
}

report "the game includes the host" < <(grep -rnE "$include" game || true)
report "the console includes a host" < <(grep -rnE "${include}[^\">]*/" console || true)
front_ends=(terminal window browser)
for front_end in "${front_ends[@]}"; do
  for other in "${front_ends[@]}"; do
    [ "$other" = "$front_end" ] && continue
    [ -d "host/$front_end" ] || continue
    report "the $front_end includes the $other" \
      < <(grep -rnE "${include}${other}/" "host/$front_end" || true)
  done
done
if [ -d host/pc ]; then
  report "what the front ends share includes a front end" \
    < <(grep -rnE "${include}(terminal|window|browser)/" host/pc || true)
fi
if [ -d host/export ]; then
  report "an export includes the window or the page" \
    < <(grep -rnE "${include}(window|browser)/" host/export || true)
  report "a front end or what they share includes an export" \
    < <(grep -rnE "${include}export/" host/pc "${front_ends[@]/#/host/}" 2>/dev/null || true)
fi
for part in game console host bench fuzz dist tests; do
  [ -d "$part" ] || continue
  report "the wiring is included from below it" \
    < <(grep -rnE "$wiring" "$part" | grep -v '^tests/launch/' || true)
done
exit "$status"
