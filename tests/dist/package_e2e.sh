#!/bin/bash
# Builds the Debian package from the build into a temporary folder, as
# `make package` does, and checks its control fields, its contents and what
# lintian says of it.
# Usage: package_e2e.sh path/to/build
set -u

build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && cpack -B "$work") >"$work/log" 2>&1 || fail "cpack: $(cat "$work/log")"
version=$("$build/brimmel" --version | head -n 1 | cut -d' ' -f2)
arch=$(dpkg --print-architecture)
deb=$work/brimmel_${version}_$arch.deb
[[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == brimmel ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
# Computed from the program: the libraries it links.
for library in libc6 libncursesw6 libsdl2-2.0-0 libstdc++6; do
  [[ $(field Depends) == *"$library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
[[ $(field Description | wc -l) -ge 3 ]] || fail "no long description: $(field Description)"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/games/brimmel ./usr/share/man/man6/brimmel.6.gz \
  ./usr/share/applications/brimmel.desktop ./usr/share/doc/brimmel/copyright \
  ./usr/share/doc/brimmel/changelog.gz ./usr/share/doc/brimmel/README.md \
  ./usr/share/doc/brimmel/docs/window.md \
  ./usr/share/icons/hicolor/48x48/apps/brimmel.png; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
outside=$(grep -v '^\./usr/' "$work/contents" | grep -vx '\./')
[[ -z $outside ]] || fail "files outside /usr: $outside"

# Errors and warnings fail; pedantic and informational notes do not.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"

echo "$(basename "$deb"): $(wc -l <"$work/contents") entries"
