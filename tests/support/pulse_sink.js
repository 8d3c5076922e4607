// A PulseAudio server of our own with a null sink, for browsers that play
// only where there is a sound server: started as our child (not a daemon)
// in a runtime folder of its own, ended by its process id. With `log`,
// its messages (-vvvv) go to that file, underruns among them.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { poll } = require('./devtools.js');

function pulseaudioInstalled() {
  return spawnSync('sh', ['-c', 'command -v pulseaudio'], { stdio: 'ignore' }).status === 0;
}

// { env, stop }: `env` points a client at the server.
async function startPulseSink(log = null) {
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-pulse-'));
  fs.chmodSync(runtime, 0o700);
  // Without rewinds: a null sink that rewinds renders up to 2 s ahead while
  // idle, and when a stream asks for a short latency it rewinds only that
  // much, so the stream's first samples wait out the rest. Firefox, which
  // runs its audio only once they are taken, then ran 1.2-2 s after the
  // start key (1.97 s where the sink changed its rate for the stream).
  const args = ['--daemonize=no', '-n', '--exit-idle-time=-1', '--use-pid-file=no',
    '--load=module-null-sink sink_name=nothing norewinds=1', '--load=module-native-protocol-unix'];
  if (log) args.push('-vvvv', '--log-time=1', `--log-target=file:${log}`);
  const child = spawn('pulseaudio', args, {
    stdio: 'ignore', env: { ...process.env, XDG_RUNTIME_DIR: runtime, HOME: runtime },
  });
  const socket = path.join(runtime, 'pulse', 'native');
  await poll('the PulseAudio server', () => fs.existsSync(socket), 10000, 50);
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    stop: async () => {
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      await ended;
      fs.rmSync(runtime, { recursive: true, force: true });
    },
  };
}

module.exports = { pulseaudioInstalled, startPulseSink };
