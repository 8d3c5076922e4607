// Plays the built page (brimmel.html, opened from file://) in headless
// Chromium, driven over the DevTools protocol as a player would: the start
// line, a start key used up, the logo, the title pixel for pixel as the
// virtual host composes it, Shift alone leaving the title, the village's
// keys, a saved picture, Pause, a hidden tab standing still, Esc and Esc ending
// with the last picture, sound off opening no audio, and, on an emulated
// touch screen, a step and the quest answer through the touch pad with the
// old man's tune at its periods.
// The pictures are read back into text by picture_text.
//   node browser_e2e.js PAGE.html PICTURE_TEXT BROWSER_TITLE_PICTURE
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, poll } = require('./browser/devtools.js');
const { picturePng } = require('./browser/page_picture.js');

const [pagePath, pictureText, titlePicture] = process.argv.slice(2).map((p) => path.resolve(p));
const pageUrl = 'file://' + pagePath;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-browser-e2e-'));
const downloads = path.join(work, 'downloads');

// Generous: a sanitizer build on a busy machine runs the other tests beside this one.
const LONG = 40000;

const KEYS = {
  x: { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 },
  space: { code: 'Space', key: ' ', text: ' ', keyCode: 32 },
  escape: { code: 'Escape', key: 'Escape', keyCode: 27 },
  shift: { code: 'ShiftLeft', key: 'Shift', keyCode: 16, location: 1 },
};
const digit = (d) => ({ code: 'Digit' + d, key: d, text: d, keyCode: 48 + Number(d) });

const HERO = '\u263B'; // ☻
const SHADE = '\u2593'; // ▓

function fail(message) {
  throw new Error(message);
}

// The picture as text, one string a row, through a PNG the page writes.
async function screenRows(page) {
  const file = path.join(work, 'screen.png');
  fs.writeFileSync(file, await picturePng(page));
  const result = spawnSync(pictureText, [file], { encoding: 'utf8' });
  if (result.status !== 0) fail(`picture_text failed: ${result.stderr}`);
  return result.stdout.split('\n');
}
const trimmed = (row) => (row || '').replace(/\s+$/, '');

async function expectScreen(page, what, test, ms = LONG) {
  let rows = [];
  try {
    return await poll(what, async () => {
      rows = await screenRows(page);
      return test(rows) ? rows : null;
    }, ms, 100);
  } catch (error) {
    fail(`${error.message}; the screen was:\n${rows.join('\n')}`);
  }
}
const showing = (text) => (rows) => rows.some((row) => row.includes(text));

// Where the hero stands: [row, column] from 1, or null.
function heroAt(rows) {
  for (let row = 0; row < rows.length; ++row) {
    const column = Array.from(rows[row]).indexOf(HERO);
    if (column >= 0) return [row + 1, column + 1];
  }
  return null;
}

const diagnostics = (page) => page.evaluate('Module.brimmelPage.diagnostics()');
const soundReport = (page) => page.evaluate('Module.brimmelPage.soundReport()');

async function canvasRgba(page) {
  const base64 = await page.evaluate(`(() => {
    const data = Module.brimmelPage.pixels();
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  })()`);
  return Buffer.from(base64, 'base64');
}

// --- The whole short game with the keyboard.
async function keyboardGame(browser) {
  const page = await browser.newPage(pageUrl);
  if (await page.evaluate('document.title') !== 'The Saga Of Brimmel') fail('the page title is wrong');
  const start = await page.evaluate(
    '({ text: document.getElementById("start").textContent, hidden: document.getElementById("start").hidden })');
  if (start.text !== 'Click or press a key to start' || start.hidden) {
    fail(`the start line reads "${start.text}" (hidden: ${start.hidden})`);
  }
  if ((await diagnostics(page)).started) fail('the game started before a key');
  const shape = await page.evaluate(`(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { width: r.width, height: r.height,
      rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
  })()`);
  if (Math.abs(shape.width * 3 - shape.height * 4) > 4 || shape.rendering !== 'pixelated') {
    fail(`the picture is ${shape.width} by ${shape.height}, ${shape.rendering}, not sharp 4:3`);
  }
  console.log('ok: the start line');

  // The start key is used up: the logo runs on into its second cycle.
  await page.press(KEYS.x);
  await expectScreen(page, "the logo's first lines",
    (rows) => trimmed(rows[0]) === 'D' && trimmed(rows[1]) === ' R  G');
  console.log("ok: the logo's first lines");
  await expectScreen(page, "the logo's second cycle", (rows) => trimmed(rows[6]) === 'D');
  console.log('ok: the start key was used up');

  // A key: the title follows the logo's cycle, pixel for pixel as composed.
  await page.press(KEYS.x);
  await expectScreen(page, 'the title', showing('The Saga Of Brimmel'));
  const expected = path.join(work, 'title.rgba');
  const made = spawnSync(titlePicture, [expected], { encoding: 'utf8' });
  if (made.status !== 0) fail(`browser_title_picture failed: ${made.stderr}`);
  const phases = [expected, expected + '.off'].filter((f) => fs.existsSync(f))
    .map((f) => fs.readFileSync(f));
  await poll('the title pixel for pixel', async () => {
    const shown = await canvasRgba(page);
    return phases.some((phase) => phase.equals(shown));
  }, 5000, 100).catch(() => fail('the canvas is not the title the virtual host composes'));
  console.log('ok: the title is pixel for pixel the composed picture');

  // Save picture: a PNG of the unscaled screen, named with the date and time.
  await page.evaluate('document.getElementById("save").click()');
  const saved = await poll('the saved picture', () =>
    fs.readdirSync(downloads).find((name) => /^brimmel-\d{8}-\d{6}\.png$/.test(name)), 10000)
    .catch(() => fail('Save picture wrote no brimmel-YYYYMMDD-HHMMSS.png'));
  const savedRows = spawnSync(pictureText, [path.join(downloads, saved)], { encoding: 'utf8' });
  if (savedRows.status !== 0 || !savedRows.stdout.includes('The Saga Of Brimmel')) {
    fail(`the saved picture is not the title: ${savedRows.stderr}${savedRows.stdout}`);
  }
  console.log('ok: Save picture writes the screen as a PNG');

  // The title waits; Shift alone ends the wait.
  await new Promise((resolve) => setTimeout(resolve, 500));
  if (!showing('The Saga Of Brimmel')(await screenRows(page))) fail('the title did not wait');
  await page.keyDown({ ...KEYS.shift, modifiers: 8 });
  await page.keyUp(KEYS.shift);
  const village = await expectScreen(page, 'the village', (rows) => heroAt(rows) !== null);
  if (showing('The Saga Of Brimmel')(village)) fail('Shift alone did not leave the title');
  console.log('ok: Shift alone ends the title');

  // The village's keys move the hero.
  const [row, column] = heroAt(village);
  await page.press(digit('6'));
  await expectScreen(page, 'the hero a step right', (rows) => {
    const at = heroAt(rows);
    return at && at[0] === row && at[1] === column + 1;
  });
  await page.press(digit('8'));
  await expectScreen(page, 'the hero a step up', (rows) => {
    const at = heroAt(rows);
    return at && at[0] === row - 1 && at[1] === column + 1;
  });
  console.log('ok: the village keys move the hero');

  // Pause: time stands still until the next key, which is used up.
  await page.press({ code: 'Pause', key: 'Pause', keyCode: 19 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const pausedAt = (await diagnostics(page)).clockMs;
  await new Promise((resolve) => setTimeout(resolve, 700));
  if ((await diagnostics(page)).clockMs !== pausedAt) fail('the clock ran on after Pause');
  await page.press(digit('6'));
  await poll('the clock going on after the pause', async () =>
    (await diagnostics(page)).clockMs > pausedAt, 5000)
    .catch(() => fail('a key did not end the pause'));
  await new Promise((resolve) => setTimeout(resolve, 300));
  const afterPause = heroAt(await screenRows(page));
  if (!afterPause || afterPause[0] !== row - 1 || afterPause[1] !== column + 1) {
    fail('the key that ended the pause moved the hero');
  }
  console.log('ok: Pause stands still until a key, which is used up');

  await hiddenTabStandsStill(browser, page);

  // Esc leaves the village for the closing screen, Esc there ends the program.
  await page.press(KEYS.escape);
  await expectScreen(page, 'the closing screen', showing(SHADE + SHADE));
  await page.press(KEYS.escape);
  await poll('the ended title', async () =>
    (await page.evaluate('document.title')) === 'The Saga Of Brimmel (ended)', LONG)
    .catch(() => fail('the title never said "(ended)"'));
  // The closing screen's last picture was cleared for its next line: it
  // stays, blank, with the cursor back at its top left, blinking (read as
  // '?', no glyph, or as nothing).
  const blankWithCursor = (rows) => ['?', ''].includes(trimmed(rows[0])) &&
    rows.slice(1, 25).every((row) => trimmed(row) === '');
  await expectScreen(page, 'the last picture with its cursor',
    (rows) => trimmed(rows[0]) === '?' && blankWithCursor(rows), 5000);
  await new Promise((resolve) => setTimeout(resolve, 700));
  const last = await screenRows(page);
  if (!blankWithCursor(last)) fail(`the last picture did not stay:\n${last.join('\n')}`);
  if (await page.evaluate('document.getElementById("play-again").hidden')) {
    fail('no "Play again" after the end');
  }
  if (page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);
  console.log('ok: Esc, Esc ends with the last picture and "(ended)"');
}

// Another tab in front hides the game's: its clock stops, its audio is
// suspended, and once shown again the clock goes on from where it stood.
async function hiddenTabStandsStill(browser, page) {
  const running = await poll('the clock running', async () => {
    const first = (await diagnostics(page)).clockMs;
    await new Promise((resolve) => setTimeout(resolve, 100));
    return (await diagnostics(page)).clockMs > first;
  }, 5000);
  if (!running) fail('the clock does not run');
  const other = await browser.newPage('about:blank');
  await other.send('Target.activateTarget', { targetId: other.targetId });
  await other.bringToFront();
  await poll('the game tab hidden', async () =>
    (await page.evaluate('document.visibilityState')) === 'hidden', 10000)
    .catch(() => fail('the game tab never became hidden'));
  const hiddenAt = (await diagnostics(page)).clockMs;
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const stillAt = await diagnostics(page);
  if (stillAt.clockMs !== hiddenAt) {
    fail(`the clock ran on in a hidden tab: ${hiddenAt} ms, then ${stillAt.clockMs} ms`);
  }
  if (stillAt.audioState === 'running') fail('the audio ran on in a hidden tab');
  await page.bringToFront();
  await poll('the game tab shown', async () =>
    (await page.evaluate('document.visibilityState')) === 'visible', 10000)
    .catch(() => fail('the game tab never became visible again'));
  const shownAt = (await diagnostics(page)).clockMs;
  // Nothing caught up: the clock goes on from where it stood, not 3 s on.
  if (shownAt - hiddenAt > 1500) fail(`the clock jumped by ${shownAt - hiddenAt} ms once shown`);
  await poll('the clock running again', async () =>
    (await diagnostics(page)).clockMs > shownAt, 5000)
    .catch(() => fail('the clock did not go on once shown'));
  await browser.send('Target.closeTarget', { targetId: other.targetId });
  console.log('ok: a hidden tab stops the clock');
}

// --- On a touch screen: the pad, a step, the old man's tune, the answer.
async function touchGame(browser) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const { Page } = require('./browser/devtools.js');
  const page = new Page(browser, targetId, sessionId);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Emulation.setDeviceMetricsOverride',
    { width: 412, height: 860, deviceScaleFactor: 2, mobile: true });
  await page.navigate(pageUrl);
  await page.bringToFront();

  const pad = await poll('the touch pad', () => page.evaluate(`(() => {
    const pad = document.getElementById('touchpad');
    if (pad.hidden) return null;
    const picture = document.getElementById('screen').getBoundingClientRect();
    const box = pad.getBoundingClientRect();
    return { labels: Array.from(pad.querySelectorAll('button')).map((b) => b.textContent),
      overlaps: !(box.bottom <= picture.top || box.top >= picture.bottom ||
        box.right <= picture.left || box.left >= picture.right) };
  })()`), 10000).catch(() => fail('no touch pad on a touch screen'));
  const labels = ['7', '8', '9', '4', '6', '2', 'Y', 'N', 'C', 'A', 'B', 'D', 'Esc', 'Backspace',
    'Enter', 'Space'];
  if (JSON.stringify(pad.labels) !== JSON.stringify(labels)) {
    fail(`the touch pad reads ${pad.labels.join(' ')}`);
  }
  if (pad.overlaps) fail('the touch pad covers the picture');
  const tap = (label) => page.tap(`#touchpad button[data-key="${label}"]`);

  await tap('Space'); // starts the game, used up
  await expectScreen(page, 'the logo', (rows) => trimmed(rows[0]) === 'D');
  await tap('Y');
  await expectScreen(page, 'the title', showing('The Saga Of Brimmel'));
  await tap('N'); // ends the title; the village has no use for it
  const village = await expectScreen(page, 'the village', (rows) => heroAt(rows) !== null);
  const [row, column] = heroAt(village);
  await tap('6');
  await expectScreen(page, 'the hero a step right by touch', (rows) => {
    const at = heroAt(rows);
    return at && at[0] === row && at[1] === column + 1;
  });
  console.log('ok: a step through the touch pad');

  const toneBefore = (await page.evaluate('Module.brimmelPage.toneLog()')).length;
  const old = await soundReport(page);
  await tap('Space'); // talk: the plea, the old man's tune and the question
  await tonesAtTheirPeriods(page, toneBefore, old);
  await expectScreen(page, 'the question', showing('(Y/N)'));
  await tap('N');
  await tap('Enter');
  await expectScreen(page, 'the quest accepted', showing('go south to the cave'));
  console.log('ok: the quest answer through the touch pad');
}

// The old man's tune, one run of the period clock: every change lies a
// whole number of periods after the one before it, and reached the audio
// before its sample was due, so it sounds on that very sample. Only the
// page's small log is read meanwhile, so that reading the canvas back does
// not hold up the page's timers.
async function tonesAtTheirPeriods(page, from, before) {
  const periodNs = 2048 * 1e9 / 1193180;
  let heard = -1;
  let quietSince = Date.now();
  const tune = await poll('the tune played to its end', async () => {
    const log = await page.evaluate(`Module.brimmelPage.toneLog(${from})`);
    if (log.length !== heard) {
      heard = log.length;
      quietSince = Date.now();
    }
    return log.length >= 40 && Date.now() - quietSince > 1500 ? log : null;
  }, LONG, 250).catch(() => fail('the old man\'s tune never reached the audio'));
  for (let i = 1; i < tune.length; ++i) {
    const periods = (tune[i][0] - tune[0][0]) / periodNs;
    if (Math.abs(periods - Math.round(periods)) * periodNs > 2) {
      fail(`tone change ${i} lies ${periods} periods into the tune`);
    }
  }
  const state = (await diagnostics(page));
  if (state.audioState !== 'running') fail(`the audio is ${state.audioState}`);
  const after = await soundReport(page);
  if (after.changes <= before.changes) fail('no tone change reached the worklet');
  if (after.late !== before.late) {
    fail(`${after.late - before.late} tone changes came late, by up to ` +
      `${after.worstLateSamples} samples`);
  }
  console.log(`ok: ${tune.length} tone changes at their periods, none late ` +
    `(${after.changes} in all, each at least ${after.leastLeadFrames} frames early, posted at ` +
    `most ${state.worstPostLagMs.toFixed(1)} ms after their time)`);
}

// With the sound switched off no audio is opened at all.
async function soundOff(browser) {
  const page = await browser.newPage(pageUrl);
  await page.evaluate('document.getElementById("sound").click()');
  if (await page.evaluate('document.getElementById("sound").getAttribute("aria-pressed")') !== 'false') {
    fail('the sound button did not switch the sound off');
  }
  await page.press(KEYS.x);
  await expectScreen(page, 'the logo without sound', (rows) => trimmed(rows[1]) === ' R  G');
  const report = await diagnostics(page);
  if (report.audioState !== 'closed' || report.tonesPosted !== 0) {
    fail(`with the sound off the audio is ${report.audioState}, ${report.tonesPosted} tone changes`);
  }
  await page.evaluate('document.getElementById("sound").click()'); // on again for later visits
  console.log('ok: sound off opens no audio');
}

// Where a browser has no AudioWorklet, the same module renders on the page
// through a ScriptProcessor.
async function noAudioWorklet(browser) {
  const page = await browser.newPage('about:blank');
  await page.send('Page.addScriptToEvaluateOnNewDocument',
    { source: 'delete BaseAudioContext.prototype.audioWorklet;' });
  await page.navigate(pageUrl);
  if (await page.evaluate('"audioWorklet" in AudioContext.prototype')) fail('the worklet is still there');
  await page.press(KEYS.x);
  await expectScreen(page, 'the logo without a worklet', (rows) => trimmed(rows[1]) === ' R  G');
  const report = await poll('tone changes rendered on the page', async () => {
    const sound = await soundReport(page);
    return sound && sound.changes > 10 ? sound : null;
  }, LONG).catch(() => fail('no tone change was rendered without a worklet'));
  if (report.leastLeadFrames !== undefined) fail('the tones went to a worklet after all');
  console.log(`ok: without an AudioWorklet the page renders the tones (${report.changes} changes)`);
}

(async () => {
  const browser = await Browser.launch();
  try {
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await keyboardGame(browser);
    await touchGame(browser);
    await soundOff(browser);
    await noAudioWorklet(browser);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log('browser_e2e: passed');
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
