// Headless Chromium driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: we write to its file descriptor 3 and read its 4,
// one JSON message per NUL-terminated record), with node alone.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The Chromium binary: $CHROMIUM, or Debian's.
function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']
    .filter(Boolean);
  return candidates.find((candidate) => fs.existsSync(candidate)) || null;
}

class Browser {
  // Starts Chromium with a profile of its own; `extraArgs` are added.
  // Muted unless `sound`; `env` is added to its environment (a sound
  // server's address).
  static async launch(extraArgs = [], { sound = false, env = {} } = {}) {
    const binary = chromiumPath();
    if (!binary) throw new Error('no Chromium found');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-chromium-'));
    const args = [
      '--headless=new',
      '--remote-debugging-pipe',
      `--user-data-dir=${profile}`,
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(sound ? [] : ['--mute-audio']),
      ...extraArgs,
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(binary, args, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], env: { ...process.env, ...env },
    });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    child.on('exit', () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error('Chromium exited'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) {
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      } else {
        waiting.resolve(message.result);
      }
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // One protocol command, to the browser or to an attached session.
  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error('Chromium exited'));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new tab at `url`, attached: a Page.
  async newPage(url = 'about:blank') {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    if (url !== 'about:blank') await page.navigate(url);
    return page;
  }

  async close() {
    if (!this.exited) {
      try { await withTimeout(this.send('Browser.close'), 5000, 'Browser.close'); } catch (e) {
        this.child.kill('SIGKILL');
      }
    }
    if (!this.exited) await new Promise((resolve) => this.child.on('exit', resolve));
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
    browser.on((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        this.errors.push((details.exception && details.exception.description) || details.text);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      this.browser.on((message) => {
        if (message.sessionId === this.sessionId && message.method === 'Page.loadEventFired') {
          resolve();
        }
      });
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited if a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception
        ? exceptionDetails.exception.description : exceptionDetails.text}`);
    }
    return result.value;
  }

  // A key's keydown and keyup, as a keyboard sends them. `key` is
  // { code, key, text?, keyCode, modifiers? }.
  async keyDown(key) {
    await this.send('Input.dispatchKeyEvent', {
      type: key.text ? 'keyDown' : 'rawKeyDown',
      code: key.code,
      key: key.key,
      text: key.text,
      unmodifiedText: key.text,
      windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode,
      modifiers: key.modifiers || 0,
      location: key.location || 0,
    });
  }
  async keyUp(key) {
    await this.send('Input.dispatchKeyEvent', {
      type: 'keyUp',
      code: key.code,
      key: key.key,
      windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode,
      modifiers: key.modifiers || 0,
      location: key.location || 0,
    });
  }
  async press(key) {
    await this.keyDown(key);
    await this.keyUp(key);
  }

  // A tap with one finger at the centre of the element `selector`.
  async tap(selector) {
    const box = await this.centreOf(selector);
    const point = [{ x: box.x, y: box.y, id: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The centre of the element `selector`, in CSS pixels of the viewport.
  async centreOf(selector) {
    return this.evaluate(`(() => {
      const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
  }

  // A click of the left mouse button at the centre of the element `selector`.
  async click(selector) {
    const { x, y } = await this.centreOf(selector);
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
  }

  async bringToFront() { await this.send('Page.bringToFront'); }
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took over ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Asks `probe` until it gives a true value, every `everyMs`, for at most
// `ms`; gives that value, or fails with `what`.
async function poll(what, probe, ms = 30000, everyMs = 50) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}

module.exports = { Browser, Page, chromiumPath, poll, withTimeout };
