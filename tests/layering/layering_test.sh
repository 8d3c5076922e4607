#!/usr/bin/env bash
# The layering check passes on the project and fails on each planted fault.
#   layering_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: layering_test.sh SOURCE_DIR}
check="$source_dir/tests/layering/layering_check.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$source_dir"

# A tree with one file of each layer; `plant` writes one include into it.
plant() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/game" "$scratch/tree/console" "$scratch/tree/host/window" \
    "$scratch/tree/host/browser" "$scratch/tree/host/pc" "$scratch/tree/host/export" \
    "$scratch/tree/launch" \
    "$scratch/tree/tests/launch" "$scratch/tree/tests/host/window" "$scratch/tree/bench"
  printf '#include "console/console.h"\n' >"$scratch/tree/game/scene.cpp"
  printf '#include "host/clock.h"\n' >"$scratch/tree/console/part.cpp"
  printf '#include "host/pc/cp437.h"\n' >"$scratch/tree/host/window/part.cpp"
  printf '#include "host/display.h"\n' >"$scratch/tree/host/browser/part.cpp"
  printf '#include "host/display.h"\n' >"$scratch/tree/host/pc/part.cpp"
  printf '#include "host/display.h"\n' >"$scratch/tree/host/export/part.cpp"
  printf '#include "host/launch_options.h"\n' >"$scratch/tree/launch/part.cpp"
  printf '#include "host/platform.h"\n' >"$scratch/tree/main.cpp"
  printf '#include "host/launch_options.h"\n' >"$scratch/tree/tests/launch/part_test.cpp"
  printf '#include "host/window/window_host.h"\n' >"$scratch/tree/tests/host/window/part_test.cpp"
  printf '#include "console/console.h"\n' >"$scratch/tree/bench/part.cpp"
  printf '%s\n' "$2" >>"$scratch/tree/$1"
}

expect() {
  local outcome=$1 file=$2 line=$3
  plant "$file" "$line"
  if "$check" "$scratch/tree" 2>/dev/null; then result=passes; else result=fails; fi
  if [ "$result" != "$outcome" ]; then
    echo "layering check $result on $file with: $line" >&2
    exit 1
  fi
}

expect passes console/part.cpp '#include "host/sound.h"'
expect passes game/scene.cpp '#include "console/text_screen.h"'
expect fails game/scene.cpp '#include "host/clock.h"'
expect fails game/scene.cpp '  #  include <host/virtual/virtual_host.h>'
expect fails console/part.cpp '#include "host/terminal/terminal_host.h"'
expect fails console/part.cpp '#include "../host/sound/sdl_sound.h"'
expect fails console/part.cpp '#include "launch/real_host.h"'
expect passes host/window/part.cpp '#include "host/window/window_keys.h"'
expect passes host/browser/part.cpp '#include "host/pc/text_mode_picture.h"'
expect passes host/browser/part.cpp '#include "host/sound/tone_renderer.h"'
expect fails host/window/part.cpp '#include "host/terminal/cp437.h"'
expect fails host/browser/part.cpp '#include "../host/window/window_keys.h"'
expect fails host/pc/part.cpp '#include "host/window/window_host.h"'
expect passes host/export/part.cpp '#include "host/terminal/terminal_colours.h"'
expect passes host/export/part.cpp '#include "host/sound/tone_renderer.h"'
expect fails host/export/part.cpp '#include "host/window/sharp_scaler.h"'
expect fails host/window/part.cpp '#include "host/export/gif_writer.h"'
expect fails host/pc/part.cpp '#include "../host/export/gif_writer.h"'
expect passes launch/part.cpp '#include "launch/front_end_choice.h"'
expect passes main.cpp '#include "launch/real_host.h"'
expect passes tests/launch/part_test.cpp '#include "launch/command_line.h"'
expect fails host/window/part.cpp '#include "launch/real_host.h"'
expect fails host/window/part.cpp '#include "../../launch/front_end_choice.h"'
expect fails game/scene.cpp '#include <launch/command_line.h>'
expect fails tests/host/window/part_test.cpp '#include "launch/front_end_choice.h"'
expect fails bench/part.cpp '  # include "launch/real_host.h"'
echo "layering holds, and each planted fault is found"
