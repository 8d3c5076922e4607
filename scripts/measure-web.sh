#!/usr/bin/env bash
# Builds the browser's page and measures it in headless Chromium (see
# measure-web.js): size, start time, CPU per scene, key-to-picture latency.
# With --logo, instead, the logo's main thread with the sound on and off
# against a bare page drawing one row at its pace on the same canvas, in
# turns in the same run, and their ratio (see measure-web-floor.js).
#   scripts/measure-web.sh [BUILD_DIR] [SECONDS_PER_SCENE]
#   scripts/measure-web.sh --logo [BUILD_DIR] [SECONDS_EACH] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
logo=false
if [[ ${1:-} == --logo ]]; then
  logo=true
  shift
fi
build=${1:-build}
make web BUILD="$build" JOBS=6
if $logo; then
  exec node scripts/measure-web-floor.js "${2:-6}" "${3:-3}" "$build/web/brimmel.html"
fi
# picture_text, which reads the pictures back, comes from the machine's own
# tree: configured here where only make web was run.
[[ -f $build/build.ninja ]] || make "$build/build.ninja" BUILD="$build"
cmake --build "$build" --target picture_text -j 6 >/dev/null
exec node scripts/measure-web.js "$build/web/brimmel.html" "$build/tests/picture_text" "${2:-5}"
