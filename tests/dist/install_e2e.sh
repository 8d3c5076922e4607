#!/bin/bash
# Installs the build into a temporary DESTDIR the way `make install` does and
# checks what lands where: everything below the prefix, and the program runs
# from there and says its version.
# Usage: install_e2e.sh path/to/build
set -u

build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /opt/brimmel >"$work/log" 2>&1 ||
  fail "cmake --install: $(cat "$work/log")"
root=$work/root/opt/brimmel

for file in games/brimmel share/man/man6/brimmel.6.gz share/applications/brimmel.desktop \
  share/doc/brimmel/README.md share/doc/brimmel/copyright share/doc/brimmel/changelog.gz \
  share/icons/hicolor/48x48/apps/brimmel.png; do
  [[ -f $root/$file ]] || fail "$file is not installed"
done
# Every document the installed README links to lies beside it.
links=$(grep -o '](docs/[^)]*)' "$root/share/doc/brimmel/README.md" | sed 's/^](//; s/)$//')
[[ -n $links ]] || fail "the README links to no document"
for link in $links; do
  [[ -f $root/share/doc/brimmel/$link ]] || fail "the README links to $link, which is not installed"
done
# Each icon is a PNG of the size its folder names.
for icon in "$root"/share/icons/hicolor/*/apps/brimmel.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  [[ $(file -b "$icon") == "PNG image data, ${size/x/ x },"* ]] ||
    fail "$icon: $(file -b "$icon")"
done
# Nothing is installed outside the prefix.
[[ $(ls "$work/root") == opt ]] || fail "installed outside the prefix: $(ls "$work/root")"

version=$(cd / && "$root/games/brimmel" --version | head -n 1)
[[ $version =~ ^brimmel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the installed program says '$version'"

echo "installed: $version"
