// Headless Firefox driven over Marionette, with node alone: firefox-esr
// --headless --marionette with a fresh profile whose Marionette port is 0,
// so that Firefox picks a free one and writes it into the profile
// (MarionetteActivePort). Each message is its length, a colon and a JSON
// array: [0, id, command, parameters] out, [1, id, error, result] back.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { poll, withTimeout } = require('./devtools.js');
const { withKeys } = require('./webdriver_keys.js');

// Sound is left as a player's Firefox has it: blocked until a gesture,
// which the driver's keys are (allowing it from the start ran the page's
// audio from its load, so that no test saw it start at the start key).
const PREFERENCES = {
  'marionette.port': 0,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'app.update.disabledForTesting': true,
};

function firefoxPath() {
  return ['/usr/bin/firefox-esr', '/usr/bin/firefox'].find((file) => fs.existsSync(file)) || null;
}

class Marionette {
  // Starts Firefox with a profile of its own; `env` is added to its
  // environment.
  static async launch(env = {}) {
    const binary = firefoxPath();
    if (!binary) throw new Error('no Firefox found');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'), Object.entries(PREFERENCES)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
      .join(''));
    const child = spawn(binary, ['--headless', '--marionette', '--no-remote', '-profile', profile,
      'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, ...env } });
    const driver = withKeys(new Marionette(child, profile));
    const portFile = path.join(profile, 'MarionetteActivePort');
    const port = await poll('Marionette listening', () => fs.existsSync(portFile) &&
      Number(fs.readFileSync(portFile, 'utf8')), 60000, 100);
    await driver.connect(port);
    await driver.command('WebDriver:NewSession', { capabilities: {} });
    return driver;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  connect(port) {
    return new Promise((resolve, reject) => {
      let greeted = false;
      let buffered = Buffer.alloc(0);
      this.socket = net.connect(port, '127.0.0.1');
      this.socket.on('error', reject);
      this.socket.on('data', (chunk) => {
        buffered = Buffer.concat([buffered, chunk]);
        for (;;) {
          const colon = buffered.indexOf(':');
          if (colon < 0) return;
          const length = Number(buffered.subarray(0, colon).toString());
          if (buffered.length < colon + 1 + length) return;
          const message = JSON.parse(buffered.subarray(colon + 1, colon + 1 + length).toString());
          buffered = buffered.subarray(colon + 1 + length);
          if (!greeted) {
            greeted = true;
            resolve();
          } else {
            this.receive(message);
          }
        }
      });
    });
  }

  receive([, id, error, result]) {
    const waiting = this.pending.get(id);
    if (!waiting) return;
    this.pending.delete(id);
    if (error) waiting.reject(new Error(`${waiting.name}: ${error.error}: ${error.message}`));
    else waiting.resolve(result);
  }

  command(name, parameters = {}) {
    const id = this.nextId++;
    const text = Buffer.from(JSON.stringify([0, id, name, parameters]));
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, name });
      this.socket.write(`${text.length}:`);
      this.socket.write(text);
    });
  }

  async navigate(url) { await this.command('WebDriver:Navigate', { url }); }

  // The value of a JavaScript expression in the page, awaited if a promise.
  async evaluate(expression) {
    const { value } = await this.command('WebDriver:ExecuteScript',
      { script: `return (${expression});`, args: [] });
    return value;
  }

  // Key actions of the WebDriver kind: [{ type: 'keyDown', value }, ...].
  async keyActions(actions) {
    await this.command('WebDriver:PerformActions',
      { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async close() {
    try {
      await withTimeout(this.command('Marionette:Quit', { flags: ['eForceQuit'] }), 10000, 'Quit');
    } catch (e) {
      this.child.kill('SIGKILL');
    }
    if (this.socket) this.socket.destroy();
    await withTimeout(this.exited, 10000, 'Firefox ending').catch(() => this.child.kill('SIGKILL'));
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { Marionette, firefoxPath };
