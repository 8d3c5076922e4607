# Sourced by the measuring scripts: the game's sound rendered in real time
# into nothing. By default SDL's disk driver into /dev/null, which keeps its
# device open throughout (a reopened disk driver would start its file
# afresh). With MEASURE_SOUND=pulse, where PulseAudio is installed
# (apt-get install pulseaudio), a private server of its own with a null sink
# reached through SDL's pulseaudio driver: a real sound server, on which the
# device closes while all is quiet, as on a player's machine.
# Sets sound_env (assignments for `env`) and sound_name; stop_sound ends the
# server.
sound_runtime=
if [[ ${MEASURE_SOUND:-} == pulse ]]; then
  command -v pulseaudio >/dev/null || { echo "MEASURE_SOUND=pulse needs pulseaudio" >&2; exit 1; }
  sound_runtime=$(mktemp -d)
  chmod 700 "$sound_runtime"
  # Without rewinds, as the browsers' tests have it (tests/support/pulse_sink.js):
  # an idle null sink that rewinds makes a new stream's first samples wait
  # up to 2 s.
  XDG_RUNTIME_DIR=$sound_runtime pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=nothing norewinds=1" --load=module-native-protocol-unix \
    >/dev/null 2>&1
  for _ in $(seq 50); do
    [[ -S $sound_runtime/pulse/native ]] && break
    sleep 0.1
  done
  sound_env=(SDL_AUDIODRIVER=pulseaudio "PULSE_SERVER=unix:$sound_runtime/pulse/native")
  sound_name="PulseAudio's null sink"
else
  sound_env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)
  sound_name="SDL's disk driver"
fi

stop_sound() {
  [[ -n $sound_runtime ]] || return 0
  XDG_RUNTIME_DIR=$sound_runtime pulseaudio --kill >/dev/null 2>&1
  rm -rf "$sound_runtime"
}
