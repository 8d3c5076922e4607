#!/usr/bin/env bash
# Builds the browser's page, WEB_DIR/brimmel.html, in a tree of its own
# configured with emscripten's CMake toolchain (configured once, then built
# as the sources change). Exits 77, saying so, where emscripten is not
# installed.
#   build-web.sh WEB_DIR [JOBS]
set -euo pipefail
web_dir=${1:?usage: build-web.sh WEB_DIR [JOBS]}
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

if ! command -v emcc >/dev/null || [[ ! -f $toolchain ]]; then
  echo "skipped: emscripten is not installed"
  exit 77
fi
# Debian's emscripten runs its JavaScript tools on node with Debian's node
# modules (acorn), which a node of the machine's own does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [[ ! -f $web_dir/build.ninja ]]; then
  cmake -S "$source_dir" -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
fi
cmake --build "$web_dir" -j "$jobs"
