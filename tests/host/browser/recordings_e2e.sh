#!/usr/bin/env bash
# The page's recordings in headless Chromium (see recordings_e2e.js);
# skipped only where node, Chromium or emscripten is not installed.
#   recordings_e2e.sh PAGE.html PICTURE_TEXT BRIMMEL WINNING_GAME_FILES
set -u
page=$1
here=$(dirname "$0")
if ! command -v node >/dev/null; then echo "skipped: node is not installed"; exit 77; fi
if [[ ! -x /usr/lib/chromium/chromium && ! -x /usr/bin/chromium && -z ${CHROMIUM:-} ]]; then
  echo "skipped: Chromium is not installed"
  exit 77
fi
if [[ ! -f $page ]]; then
  if ! command -v emcc >/dev/null; then echo "skipped: emscripten is not installed"; exit 77; fi
  echo "FAIL: $page was not built" >&2
  exit 1
fi
exec node "$here/recordings_e2e.js" "$@"
