// WebKit driven over classic W3C WebDriver, with node alone: Debian's
// WebKitWebDriver on a free port, running MiniBrowser in automation mode on
// an X display of our own (Xvfb, its number picked by -displayfd).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { poll, withTimeout } = require('./devtools.js');
const { withKeys } = require('./webdriver_keys.js');

// MiniBrowser, where webkit2gtk-driver's WebKitGTK keeps it.
function miniBrowserPath() {
  const lib = '/usr/lib';
  for (const triplet of fs.existsSync(lib) ? fs.readdirSync(lib) : []) {
    for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      const file = path.join(lib, triplet, version, 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}
function webkitDriverPath() {
  return fs.existsSync('/usr/bin/WebKitWebDriver') ? '/usr/bin/WebKitWebDriver' : null;
}

// A server of our own that writes, once ready, one line to its file
// descriptor 3: { line, stop }.
function startServer(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return withTimeout(new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        resolve({ line: text.trim(), stop: async () => { child.kill('SIGTERM'); await ended; } });
      }
    });
    child.on('error', reject);
  }), 20000, command);
}

// An X server of our own: { display, stop }.
async function startXvfb() {
  const { line, stop } = await startServer('Xvfb',
    ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp']);
  return { display: `:${line}`, stop };
}

// A session bus of our own: { address, stop }. Without one, GLib in the
// browser's processes finds the bus by spawning dbus-launch for the X
// display, and the web process does so on the start key, where its audio
// begins, passing GLib's setuid check twice instead of once: the check
// the web process was seen to abort in on a busy machine ("getauxval ()
// failed: Interrupted system call", a signal landing in it).
async function startSessionBus() {
  const { line, stop } = await startServer('dbus-daemon',
    ['--session', '--nofork', '--nopidfile', '--print-address=3']);
  return { address: line, stop };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebKit {
  // Starts WebKitWebDriver and a MiniBrowser session; `env` is added to
  // their environment.
  static async launch(env = {}) {
    const xvfb = await startXvfb();
    const bus = await startSessionBus().catch(async (error) => { await xvfb.stop(); throw error; });
    const port = await freePort();
    const child = spawn(webkitDriverPath(), [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, ...env, DISPLAY: xvfb.display, DBUS_SESSION_BUS_ADDRESS: bus.address },
    });
    const driver = withKeys(new WebKit(child, port, [bus, xvfb]));
    await poll('WebKitWebDriver listening', () => driver.request('GET', '/status')
      .then(() => true, () => false), 20000, 100);
    const { sessionId } = await driver.request('POST', '/session', {
      capabilities: { alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': {
        binary: miniBrowserPath(), args: ['--automation'] } } },
    });
    driver.session = `/session/${sessionId}`;
    return driver;
  }

  // `servers` are stopped in turn once the driver has ended.
  constructor(child, port, servers) {
    this.child = child;
    this.port = port;
    this.servers = servers;
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  // One WebDriver command: its value, or an error with WebDriver's message.
  request(method, route, body) {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    return new Promise((resolve, reject) => {
      const request = http.request({ host: '127.0.0.1', port: this.port, path: route, method,
        headers: data ? { 'Content-Type': 'application/json', 'Content-Length': data.length } : {},
      }, (response) => {
        let text = '';
        response.on('data', (chunk) => { text += chunk; });
        response.on('end', () => {
          let value;
          try {
            value = JSON.parse(text).value;
          } catch (e) {
            reject(new Error(`${method} ${route}: ${text}`));
            return;
          }
          if (response.statusCode !== 200) {
            reject(new Error(`${method} ${route}: ${value.error}: ${value.message}\n` +
              `WebKitWebDriver and the browser last wrote:\n${this.stderr.slice(-1500)}`));
          } else {
            resolve(value);
          }
        });
      });
      request.on('error', reject);
      if (data) request.write(data);
      request.end();
    });
  }

  async navigate(url) { await this.request('POST', `${this.session}/url`, { url }); }

  // The value of a JavaScript expression in the page, awaited if a promise.
  evaluate(expression) {
    return this.request('POST', `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve(${expression}).then(done, (error) => done({ brimmelError: String(error) }));`,
      args: [],
    }).then((value) => {
      if (value && value.brimmelError) throw new Error(`${expression}: ${value.brimmelError}`);
      return value;
    });
  }

  async keyActions(actions) {
    await this.request('POST', `${this.session}/actions`,
      { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async close() {
    if (this.session) {
      await withTimeout(this.request('DELETE', this.session), 10000, 'the session ending')
        .catch(() => {});
    }
    this.child.kill('SIGTERM');
    await withTimeout(this.exited, 10000, 'WebKitWebDriver ending')
      .catch(() => this.child.kill('SIGKILL'));
    for (const server of this.servers) await server.stop();
  }
}

module.exports = { WebKit, miniBrowserPath, webkitDriverPath };
