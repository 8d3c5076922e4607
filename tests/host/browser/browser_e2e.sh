#!/usr/bin/env bash
# The built page in headless Chromium (see browser_e2e.js); skipped only
# where Chromium or emscripten is not installed.
#   browser_e2e.sh PAGE.html PICTURE_TEXT BROWSER_TITLE_PICTURE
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
exec node "$here/browser_e2e.js" "$@"
