#!/usr/bin/env bash
# Builds the browser's page and measures it in headless Chromium (see
# measure-web.js): size, start time, CPU per scene, key-to-picture latency.
#   scripts/measure-web.sh [BUILD_DIR] [SECONDS_PER_SCENE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
make web BUILD="$build" JOBS=6
# picture_text, which reads the pictures back, comes from the machine's own
# tree: configured here where only make web was run.
[[ -f $build/build.ninja ]] || make "$build/build.ninja" BUILD="$build"
cmake --build "$build" --target picture_text -j 6 >/dev/null
exec node scripts/measure-web.js "$build/web/brimmel.html" "$build/tests/picture_text" "${2:-5}"
