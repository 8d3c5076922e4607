#!/usr/bin/env bash
# Makes sure the build's tools and libraries are on this machine. Installs the
# missing Debian packages with apt-get (as root, or through sudo), or stops
# with one line that names them. With --fuzz, also clang and its libFuzzer
# runtime; with --format, also clang-format.
set -euo pipefail

missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_pc() { pkg-config --exists "$1" 2>/dev/null || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd pkg-config pkg-config
need_cmd tmux tmux
need_cmd python3 python3
# The direct-colour terminal descriptions (xterm-direct, tmux-direct) for exact colours.
need_file /usr/share/terminfo/x/xterm-direct ncurses-term
# The window's end-to-end test: a virtual X display (with its keymap
# compiler) and XTEST keys.
need_cmd Xvfb xvfb
need_cmd xkbcomp x11-xkb-utils
need_cmd xdotool xdotool
# A window manager for the window's full-screen end, its minimum size and
# the full-screen measurements, and xprop to read the hints it is given.
need_cmd openbox openbox
need_cmd xprop x11-utils
# The package and its checks: CPack's dependency list (dpkg-shlibdeps, file),
# lintian, the manual's linter and the desktop entry's validator.
need_cmd dpkg-shlibdeps dpkg-dev
need_cmd file file
need_cmd lintian lintian
need_cmd mandoc mandoc
need_cmd groff groff-base
need_cmd desktop-file-validate desktop-file-utils
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
# The exports: giflib writes the GIF (it has no pkg-config file), libsndfile
# the WAV, and asciinema plays the cast in its test.
need_file /usr/include/gif_lib.h libgif-dev
need_cmd asciinema asciinema
if command -v pkg-config >/dev/null 2>&1; then
  need_pc ncursesw libncurses-dev
  need_pc sdl2 libsdl2-dev
  need_pc libpng libpng-dev
  need_pc x11 libx11-dev
  need_pc sndfile libsndfile1-dev
  # --speak: speech-dispatcher's client library.
  need_pc speech-dispatcher libspeechd-dev
else
  missing+=(libncurses-dev libsdl2-dev libpng-dev libx11-dev libsndfile1-dev libspeechd-dev)
fi
# The speech test: a private speech-dispatcher with the espeak-ng voice,
# speaking into a PulseAudio null sink.
need_cmd speech-dispatcher speech-dispatcher
need_cmd pulseaudio pulseaudio
need_file /usr/lib/speech-dispatcher-modules/sd_espeak-ng speech-dispatcher-espeak-ng

if [ "${1:-}" = "--format" ]; then
  need_cmd clang-format clang-format
fi

if [ "${1:-}" = "--fuzz" ]; then
  need_cmd clang clang
  if command -v clang >/dev/null 2>&1; then
    need_file "$(clang -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a" libclang-rt-dev
  fi
fi

# The browser's page and its tests: emscripten builds it, headless
# Chromium, Firefox ESR and WebKit (WebKitWebDriver, on a session bus of
# its own) play it, into a PulseAudio null sink where the engine needs a
# sound server. Installed with
# the rest where they can be, one by one; where one cannot be, the build
# goes on and the tests that need it say they are skipped.
web_missing=()
command -v emcc >/dev/null 2>&1 || web_missing+=(emscripten)
[ -x /usr/lib/chromium/chromium ] || web_missing+=(chromium)
command -v firefox-esr >/dev/null 2>&1 || web_missing+=(firefox-esr)
command -v WebKitWebDriver >/dev/null 2>&1 || web_missing+=(webkit2gtk-driver)
command -v dbus-daemon >/dev/null 2>&1 || web_missing+=(dbus-daemon)
command -v pulseaudio >/dev/null 2>&1 || web_missing+=(pulseaudio)

[ ${#missing[@]} -eq 0 ] && [ ${#web_missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && { [ ${#missing[@]} -gt 0 ] || sudo -n true 2>/dev/null; }; then
  sudo=(sudo)
elif [ ${#missing[@]} -eq 0 ]; then
  echo "brimmel: without ${web_missing[*]} the browser tests that need them are skipped" >&2
  exit 0
else
  echo "brimmel needs these packages: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if ! command -v apt-get >/dev/null 2>&1; then
  if [ ${#missing[@]} -eq 0 ]; then
    echo "brimmel: without ${web_missing[*]} the browser tests that need them are skipped" >&2
    exit 0
  fi
  echo "brimmel needs these packages (Debian names): ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]} ..." >&2
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
for package in "${web_missing[@]}"; do
  echo "Installing $package ..." >&2
  "${sudo[@]}" apt-get install -y -qq "$package" >/dev/null ||
    echo "brimmel: $package could not be installed; the browser tests that need it are skipped" >&2
done
