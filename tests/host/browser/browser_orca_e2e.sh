#!/bin/bash
# The slow test with the whole chain a Linux screen-reader user has: the
# page in Chromium on a virtual X display, AT-SPI on a private D-Bus
# session, Orca with a debug file, speech-dispatcher with the espeak-ng
# voice into a PulseAudio null sink. Enter starts the game; Orca has gone
# into focus mode by itself on the game's application, which has the
# keyboard, so the game's keys reach the game with no key of Orca's: x ends
# the logo, Space talks to the old man. Orca's
# utterances include the logo's sentence, the title, the plea and the
# question, the plea and the question once each. Not part of make test
# (make test-screen-reader runs it).
# Usage: browser_orca_e2e.sh PAGE.html
set -u

page=$(realpath "$1")
packages="orca at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libatk-adaptor dbus dbus-x11"
for tool in orca dbus-run-session Xvfb xdotool speech-dispatcher pulseaudio python3; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: $tool is missing (apt-get install $packages chromium)"; exit 77; }
done
chromium=/usr/lib/chromium/chromium
[[ -x $chromium ]] || { echo "skipped: Chromium is not installed"; exit 77; }
[[ -f $page ]] || { echo "FAIL: $page was not built"; exit 1; }
# A D-Bus session of its own, so that Orca and AT-SPI meet no one else's;
# the warnings of the services it starts for Chromium (portals) go nowhere.
if [[ -z ${BRIMMEL_ORCA_SESSION:-} ]]; then
  BRIMMEL_ORCA_SESSION=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi

work=$(mktemp -d)
pids=()
cleanup() {
  local i
  # The last started first: Chromium and Orca before the display and sound.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- Orca said:"
  utterances | tail -n 20
  exit 1
}
# start NAME COMMAND...: in the background, its output in $work/NAME.log.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
}
wait_for_file() {
  for _ in $(seq 100); do
    [[ -e $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/pulse" "$work/speechd/log" "$work/orca" "$work/chromium"
start pulse env PULSE_RUNTIME_PATH="$work/pulse" HOME="$work/pulse" pulseaudio -n \
  --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
  --load="module-null-sink sink_name=speech"
export PULSE_SERVER=unix:$work/pulse/native
wait_for_file "$work/pulse/native" || fail "PulseAudio did not start"

cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speechd/log"
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
start speechd speech-dispatcher -s -t 0 -C "$work/speechd" -S "$work/speechd/socket" \
  -P "$work/speechd/pid"
export SPEECHD_ADDRESS=unix_socket:$work/speechd/socket
wait_for_file "$work/speechd/socket" || fail "speech-dispatcher did not start"

export ACCESSIBILITY_ENABLED=1 GTK_MODULES=gail:atk-bridge
start atspi /usr/libexec/at-spi-bus-launcher --launch-immediately
sleep 1
# Orca hung once in a run here: it is ended by a timeout whatever happens.
# Its debug file is a plain file that it writes through a buffer and never
# flushes, so what it said last could wait there unseen for as long as it
# then stays quiet: it writes to its terminal instead, a pseudo-terminal of
# script's, where each line goes out as it ends, and script puts each in the
# file at once.
start orca script -q -f -e -c "env HOME='$work/orca' timeout 180 orca -u '$work/orca' --debug-file=/dev/tty" "$work/orca.debug"
wait_for_file "$work/orca.debug" || fail "Orca did not start"
sleep 2
start chromium env HOME="$work/chromium" "$chromium" --no-sandbox \
  --user-data-dir="$work/chromium" --force-renderer-accessibility --no-first-run \
  --autoplay-policy=no-user-gesture-required "file://$page"

# What Orca said, one utterance a line, its own line ends as " / ".
utterances() {
  python3 - "$work/orca.debug" <<'PY'
import re, sys
try:
    text = open(sys.argv[1], errors="replace").read()
except FileNotFoundError:
    text = ""
text = text.replace("\r", "")  # the terminal's line ends
for said in re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{'established'", text, re.S):
    # A line end in the debug file is followed by its indent.
    print(re.sub(r"\n\s*", " / ", said))
PY
}
said_times() { utterances | grep -cF -- "$1"; }
wait_said() {
  local deadline=$((SECONDS + ${2:-30}))
  until ((SECONDS >= deadline)); do
    (($(said_times "$1") > 0)) && return 0
    sleep 0.2
  done
  fail "Orca never said '$1'"
}

wait_said "Finished loading The Saga Of Brimmel" 60
window=$(xdotool search --onlyvisible --class chromium | head -n1)
[[ -n $window ]] || fail "no Chromium window"
xdotool windowfocus --sync "$window"
sleep 1
xdotool key Return  # the start button: the game starts
wait_said "The logo is playing. Press a key."
# No Orca+A (Insert+A): the game's application asks for focus mode itself.
wait_said "Focus mode" 10
xdotool key x
wait_said "The Saga Of Brimmel / Commands:"
sleep 1
xdotool key space
wait_said "would you?"
plea="'Greetings, young warrior! If you hadn't come along I don't know what I"
(($(said_times "$plea") == 1)) || fail "Orca said the plea $(said_times "$plea") times"
(($(said_times "would you?") == 1)) || fail "Orca said the question $(said_times "would you?") times"
echo "Orca said:"
utterances | sed 's/^/  /'
echo "screen reader chain end-to-end: all passed"
