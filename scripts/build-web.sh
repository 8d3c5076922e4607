#!/usr/bin/env bash
# Builds the browser's page, WEB_DIR/brimmel.html, in a tree of its own
# configured with emscripten's CMake toolchain (configured again only when
# the CMAKE_ARGS given differ from the last ones, then built as the sources
# change). Exits 77, saying so, where emscripten is not installed.
#   build-web.sh WEB_DIR [JOBS [CMAKE_ARGS...]]
set -euo pipefail
web_dir=${1:?usage: build-web.sh WEB_DIR [JOBS [CMAKE_ARGS...]]}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

if ! command -v emcc >/dev/null || [[ ! -f $toolchain ]]; then
  echo "skipped: emscripten is not installed"
  exit 77
fi
# Debian's emscripten runs its JavaScript tools on node with Debian's node
# modules (acorn), which a node of the machine's own does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Built for size (-Oz, compiled and linked): the page is what a player
# downloads, and the game's pace leaves its code time to spare.
arguments=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG"
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@")
stamp=$web_dir/configure-arguments
if [[ ! -f $web_dir/build.ninja ]] || ! printf '%s\n' "${arguments[@]}" | cmp -s - "$stamp"; then
  cmake --fresh -S "$source_dir" -B "$web_dir" "${arguments[@]}"
  printf '%s\n' "${arguments[@]}" >"$stamp"
fi
cmake --build "$web_dir" -j "$jobs"
