#!/usr/bin/env bash
# Runs one of the page's tests in headless Chromium (browser_e2e.js,
# recordings_e2e.js, terminal_replay_in_page_e2e.js); skipped only where node,
# Chromium or emscripten is not installed.
#   page_test.sh SCRIPT.js PAGE.html ARGUMENTS...
set -u
script=$1
page=$2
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
shift
exec node "$here/$script" "$@"
