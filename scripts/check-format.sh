#!/usr/bin/env bash
# Fails, naming the places, when a C++ file of the project is not laid out as
# .clang-format says. Run from anywhere; installs clang-format if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh --format

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
clang-format --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files laid out as .clang-format says"
