#!/bin/bash
# --speak in the window, on a virtual X display, against a speech-dispatcher
# of the test's own (the espeak-ng module, a private socket, no audio
# device but a PulseAudio null sink of its own, without which the espeak-ng
# module stalls the server after a few messages): the logo's sentence, the title, the plea, the question and the
# acceptance reach it as the keys are played, and its log queues the plea
# and the question once each. Where no speech-dispatcher can be reached or
# started, one line on stderr says so and the game plays on.
# Usage: window_speak_e2e.sh path/to/brimmel
set -u

brimmel=$(realpath "$1")
for tool in Xvfb xdotool speech-dispatcher pulseaudio python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]] ||
  { echo "skipped: speech-dispatcher-espeak-ng is not installed"; exit 77; }

. "$(dirname "$0")/../../support/xvfb_lib.sh"
speechd_pid=
pulse_pid=
trap 'for pid in $speechd_pid $pulse_pid; do kill "$pid" 2>/dev/null; done; cleanup' EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/err ]] && { echo "--- the game's stderr:" >&2; head -c 4000 "$work/err" >&2; }
  exit 1
}

start_xvfb 1280x1024 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy

# --- Sound into nothing, for the speech module.
mkdir -p "$work/pulse"
PULSE_RUNTIME_PATH=$work/pulse HOME=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --use-pid-file=no --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
  --load="module-null-sink sink_name=speech" >"$work/pulse/out" 2>&1 &
pulse_pid=$!
export PULSE_SERVER=unix:$work/pulse/native
for _ in $(seq 100); do
  [[ -S $work/pulse/native ]] && break
  sleep 0.1
done
[[ -S $work/pulse/native ]] || fail "PulseAudio did not start: $(cat "$work/pulse/out")"

# --- A speech-dispatcher of our own: every message it queues is in its log.
mkdir -p "$work/speechd/log"
cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 5
LogDir "$work/speechd/log"
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
socket=$work/speechd/socket
speech-dispatcher -s -t 0 -C "$work/speechd" -S "$socket" -P "$work/speechd/pid" \
  >"$work/speechd/out" 2>&1 &
speechd_pid=$!
for _ in $(seq 100); do
  [[ -S $socket ]] && break
  sleep 0.1
done
[[ -S $socket ]] || fail "speech-dispatcher did not start: $(cat "$work/speechd/out")"

# The messages queued so far, one a line, their own line ends shown as " / ".
queued() {
  python3 - "$work/speechd/log/speech-dispatcher.log" <<'PY'
import re, sys
try:
    log = open(sys.argv[1], errors="replace").read()
except FileNotFoundError:
    log = ""
for text in re.findall(r"Queueing message \|(.*?)\| with priority", log, re.S):
    print(text.replace("\n", " / "))
PY
}
times_queued() { queued | grep -cF -- "$1"; }
wait_queued() {
  local deadline=$((SECONDS + ${2:-40}))
  until ((SECONDS >= deadline)); do
    (($(times_queued "$1") > 0)) && return 0
    sleep 0.2
  done
  fail "speech-dispatcher never queued '$1'; it queued: $(queued)"
}

# start_game: the window, speaking to the private speech-dispatcher.
start_game() {
  (cd "$work" && exec env "$@" "$brimmel" --window --speak </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^The Saga Of Brimmel$' | head -n1)
  [[ -n $window ]] || fail "no window appeared"
  xdotool windowfocus --sync "$window"
}

start_game SPEECHD_ADDRESS="unix_socket:$socket"
wait_queued "The logo is playing. Press a key."
xdotool key x
wait_queued "The Saga Of Brimmel"
sleep 1
xdotool key x  # leaves the title; the village ignores it
sleep 0.5
xdotool key space
wait_queued "would you?   (Y/N)"
xdotool key n Return
wait_queued "I will reward you greatly."
plea="'Greetings, young warrior! If you hadn't come along I don't know what I"
(($(times_queued "$plea") == 1)) || fail "the plea was queued $(times_queued "$plea") times: $(queued)"
question="would you?   (Y/N)"
(($(times_queued "$question") == 1)) ||
  fail "the question was queued $(times_queued "$question") times: $(queued)"
[[ -s $work/err ]] && fail "the game wrote on stderr with speech-dispatcher there"
kill -TERM "$game_pid"
wait "$game_pid"

# --- No speech-dispatcher to reach, and none to start: one line, and the
# game goes on.
start_game SPEECHD_ADDRESS="unix_socket:$work/nothing-here" SPEECHD_CMD=/nonexistent
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "without speech-dispatcher the game ended"
[[ $(wc -l <"$work/err") == 1 ]] && grep -q "speech-dispatcher" "$work/err" ||
  fail "without speech-dispatcher stderr does not hold one line that says so"
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=

echo "window speech end-to-end: all passed"
