// What the browsers' end-to-end tests share: the keys as a player presses
// them, the page's picture read back into text (by picture_text), and the
// core game every engine must play: the start line, the start key used up,
// the logo and its sound, the browser's keys kept and the game's taken, the
// title pixel for pixel, Shift alone, the village's keys and the end. A
// page is anything with evaluate(expression), keyDown(key), keyUp(key) and
// press(key): Chromium's (devtools.js), Firefox's (marionette.js) or
// WebKit's (webkit_driver.js).
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { poll } = require('./devtools.js');

// Generous: a sanitizer build on a busy machine runs the other tests beside this one.
const LONG = 40000;

// Keys as DevTools describes them; modifiers is its bit mask (Alt 1, Ctrl 2,
// Meta 4, Shift 8).
const KEYS = {
  x: { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 },
  space: { code: 'Space', key: ' ', text: ' ', keyCode: 32 },
  escape: { code: 'Escape', key: 'Escape', keyCode: 27 },
  shift: { code: 'ShiftLeft', key: 'Shift', keyCode: 16, location: 1 },
  backspace: { code: 'Backspace', key: 'Backspace', keyCode: 8 },
  tab: { code: 'Tab', key: 'Tab', keyCode: 9 },
  f5: { code: 'F5', key: 'F5', keyCode: 116 },
  ctrlR: { code: 'KeyR', key: 'r', keyCode: 82, modifiers: 2 },
  ctrlL: { code: 'KeyL', key: 'l', keyCode: 76, modifiers: 2 },
  ctrlF: { code: 'KeyF', key: 'f', keyCode: 70, modifiers: 2 },
  pause: { code: 'Pause', key: 'Pause', keyCode: 19 },
};
const digit = (d) => ({ code: 'Digit' + d, key: d, text: d, keyCode: 48 + Number(d) });

const HERO = '\u263B'; // ☻
const SHADE = '\u2593'; // ▓
// The logo's lines, as the game prints them over and over.
const LOGO_LINES = ['D', ' R  G', '  O   A', '   V     M', '    E       E', '     K         S'];
const TITLE = 'The Saga Of Brimmel';

function fail(message) {
  throw new Error(message);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const trimmed = (row) => (row || '').replace(/\s+$/, '');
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

// The start line once the page is ready: its text.
const startLine = (page) => poll('the start line', () => page.evaluate(`(() => {
  const start = document.getElementById('start');
  return start.hidden || !Module.brimmelPage.diagnostics().ready ? null : start.textContent;
})()`), 10000).catch(() => fail('no start line'));

// The unscaled picture's RGBA bytes.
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

// The picture as a PNG, through the page itself (its canvas may be an
// OffscreenCanvas, which a canvas element can no longer be read from).
async function picturePng(page) {
  const dataUrl = await page.evaluate(`Module.brimmelPage.png().then((blob) =>
    new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    }))`);
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// Reading the picture back as text, with picture_text, through files in `work`.
function screenReader(pictureText, work) {
  async function screenRows(page) {
    const file = path.join(work, 'screen.png');
    fs.writeFileSync(file, await picturePng(page));
    const result = spawnSync(pictureText, [file], { encoding: 'utf8' });
    if (result.status !== 0) fail(`picture_text failed: ${result.stderr}`);
    return result.stdout.split('\n');
  }
  async function expectScreen(page, what, test, ms = LONG) {
    let rows = [];
    try {
      return await poll(what, async () => {
        rows = await screenRows(page);
        return test(rows) ? rows : null;
      }, ms, 100);
    } catch (error) {
      return fail(`${error.message}; the screen was:\n${rows.join('\n')}`);
    }
  }
  return { screenRows, expectScreen };
}

// A key as a keyboard sends it: with Ctrl (modifier bit 2), the left Ctrl
// goes down first and up last.
const CTRL = { code: 'ControlLeft', key: 'Control', keyCode: 17, location: 1 };
async function pressAsTyped(page, key) {
  const withCtrl = ((key.modifiers || 0) & 2) !== 0;
  if (withCtrl) await page.keyDown({ ...CTRL, modifiers: 2 });
  await page.press(key);
  if (withCtrl) await page.keyUp(CTRL);
}

// Records, for every key going down, whether the page prevented its default;
// while brimmelHoldKeys is set, the test itself then prevents what is left,
// so that no key it sends leaves the page.
const WATCH_DEFAULTS = `(() => {
  window.brimmelPrevented = {};
  window.brimmelHoldKeys = true;
  if (window.brimmelWatching) return;
  window.brimmelWatching = true;
  document.addEventListener('keydown', (event) => {
    brimmelPrevented[(event.ctrlKey ? 'Ctrl+' : '') + event.code] = event.defaultPrevented;
    if (window.brimmelHoldKeys) event.preventDefault();
  });
})()`;

// The browser keeps F5 and Ctrl+R, Ctrl+L and Ctrl+F (the page leaves their
// defaults alone), checked where `browserKeys`; the game takes the keys named
// in `taken`, among Backspace, Tab and Space, whose defaults would go back,
// move the focus and scroll.
async function keysKeptAndTaken(page, where, taken, { browserKeys = true } = {}) {
  await page.evaluate(WATCH_DEFAULTS);
  const kept = browserKeys ? [[KEYS.f5, 'F5', false], [KEYS.ctrlR, 'Ctrl+KeyR', false],
    [KEYS.ctrlL, 'Ctrl+KeyL', false], [KEYS.ctrlF, 'Ctrl+KeyF', false]] : [];
  const gameKeys = { Backspace: KEYS.backspace, Tab: KEYS.tab, Space: KEYS.space };
  const takenKeys = taken.map((name) => [gameKeys[name], name, true]);
  const check = async ([, name, prevented]) => {
    const seen = await poll(`${name} going down`, () => page.evaluate(
      `brimmelPrevented[${JSON.stringify(name)}] === undefined ? null : [brimmelPrevented[${JSON.stringify(name)}]]`),
    5000).catch(() => fail(`${where}, ${name} never reached the page`));
    if (seen[0] !== prevented) fail(`${where}, ${name} was ${seen[0] ? '' : 'not '}prevented`);
  };
  // The browser's keys one at a time; then the game's back to back, in one
  // round trip where the driver can, checked once all are down.
  for (const entry of kept) {
    await pressAsTyped(page, entry[0]);
    await check(entry);
  }
  if (page.pressInTurn) await page.pressInTurn(takenKeys.map(([key]) => key));
  else for (const [key] of takenKeys) await pressAsTyped(page, key);
  for (const entry of takenKeys) await check(entry);
  await page.evaluate('window.brimmelHoldKeys = false');
  console.log(`ok: ${where} ${browserKeys ? 'the browser keeps F5, Ctrl+R, Ctrl+L and Ctrl+F, ' : ''}` +
    `the game takes ${taken.join(', ')}`);
}

// The logo's sound, once its first second has passed: the audio runs, its
// frames go on, and the tone changes posted reach the worklet, not all of
// them after their frames. How many come late, and how late, depends on
// how busy the machine is and is measured, not tested
// (scripts/measure-web.sh); a mapping gone wrong makes every one late.
async function soundRuns(page) {
  await poll('the audio running', async () => (await diagnostics(page)).audioState === 'running',
    LONG).catch(async () => fail(`the audio is ${(await diagnostics(page)).audioState}`));
  await sleep(1000);
  const first = await soundReport(page);
  await sleep(2000);
  const then = await soundReport(page);
  const state = await diagnostics(page); // after the report: it has posted all it rendered
  const changes = then.changes - first.changes;
  const late = then.late - first.late;
  if (then.frame <= first.frame) fail(`the audio stands at frame ${then.frame}`);
  if (changes === 0 || late === changes) fail(`${late} of ${changes} tone changes came late`);
  if (then.changes > state.tonesPosted) {
    fail(`the worklet rendered ${then.changes} changes of ${state.tonesPosted} posted`);
  }
  console.log(`ok: the sound runs, ${late} of ${changes} tone changes late after its first ` +
    `second, ${state.audioMessages} messages to the worklet for ${state.tonesPosted} changes`);
}

// The core game on `page`, which has the page open and ready: as a player
// plays it, with `extras` (each given the page) run at its stages:
// atTitle, inVillage (also given the hero's place), atEnd.
async function coreGame(page, { pictureText, titlePicture, work }, extras = {}) {
  const { screenRows, expectScreen } = screenReader(pictureText, work);
  if (await page.evaluate('document.title') !== TITLE) fail('the page title is wrong');
  const start = await startLine(page);
  if (!['Click or press a key to start', 'Tap to start'].includes(start)) {
    fail(`the start line reads "${start}"`);
  }
  if ((await diagnostics(page)).started) fail('the game started before a key');
  console.log(`ok: the start line reads "${start}"`);
  // The audio and its worklet are made ready with the page, so that the
  // start key only has to resume them: made in the key's gesture, Firefox's
  // audio ran tens of milliseconds later.
  await poll('the tones ready before the start key', async () =>
    (await diagnostics(page)).tonesReady, LONG).catch(async () => fail('the tones were not ' +
    `ready before the start key (the audio is ${(await diagnostics(page)).audioState})`));
  console.log('ok: the tones are ready before the start key');

  // The start key is used up: the logo runs on into its second cycle.
  await page.press(KEYS.x);
  await expectScreen(page, "the logo's first lines",
    (rows) => trimmed(rows[0]) === 'D' && trimmed(rows[1]) === ' R  G');
  console.log("ok: the logo's first lines");
  await soundRuns(page);
  // The seventh row holds a line of the logo once its second cycle has begun,
  // whether the screen scrolls yet or not: a poll that keeps pace with the
  // notes (WebKit's comes every second note) sees some lines there, never
  // all.
  await expectScreen(page, "the logo's second cycle",
    (rows) => LOGO_LINES.includes(trimmed(rows[6])));
  console.log('ok: the start key was used up');
  // Once the screen is full the logo scrolls: each row still holds the line
  // that follows the one above it.
  await expectScreen(page, 'the logo scrolled', (rows) => {
    const first = LOGO_LINES.indexOf(trimmed(rows[0]));
    return first > 0 && rows.slice(0, 22).every((row, r) =>
      trimmed(row) === LOGO_LINES[(first + r) % LOGO_LINES.length]);
  });
  console.log('ok: the logo scrolled');

  // Once the game runs, the browser's keys are still its own. Backspace,
  // taken by the game, ends the logo, and the title follows, pixel for pixel
  // as composed. A second game key here could end the title as well: the
  // title waits for a key that comes after it began, and on a busy machine
  // the logo's next look can fall between the two keys.
  await keysKeptAndTaken(page, 'in the logo', ['Backspace']);
  await expectScreen(page, 'the title', showing(TITLE));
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
  if (extras.atTitle) await extras.atTitle(page);

  // The title waits, also through the Ctrl of a browser's shortcut; Shift
  // alone ends the wait.
  await pressAsTyped(page, KEYS.ctrlF);
  await sleep(700);
  if (!showing(TITLE)(await screenRows(page))) {
    fail('the title did not wait, or the Ctrl of Ctrl+F ended it');
  }
  await page.keyDown({ ...KEYS.shift, modifiers: 8 });
  await page.keyUp(KEYS.shift);
  const village = await expectScreen(page, 'the village', (rows) => heroAt(rows) !== null);
  if (showing(TITLE)(village)) fail('Shift alone did not leave the title');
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
  // Tab, which the village has no use for, is the game's too.
  await keysKeptAndTaken(page, 'in the village', ['Tab'], { browserKeys: false });
  if (extras.inVillage) await extras.inVillage(page, [row - 1, column + 1]);

  // Esc leaves the village for the closing screen, Esc there ends the program.
  await page.press(KEYS.escape);
  await expectScreen(page, 'the closing screen', showing(SHADE + SHADE));
  await page.press(KEYS.escape);
  await poll('the ended title', async () =>
    (await page.evaluate('document.title')) === `${TITLE} (ended)`, LONG)
    .catch(() => fail('the title never said "(ended)"'));
  // The closing screen's last picture was cleared for its next line: it
  // stays, blank, with the cursor back at its top left, blinking (read as
  // '?', no glyph, or as nothing).
  const blankWithCursor = (rows) => ['?', ''].includes(trimmed(rows[0])) &&
    rows.slice(1, 25).every((line) => trimmed(line) === '');
  await expectScreen(page, 'the last picture with its cursor',
    (rows) => trimmed(rows[0]) === '?' && blankWithCursor(rows), 5000);
  await sleep(700);
  const last = await screenRows(page);
  if (!blankWithCursor(last)) fail(`the last picture did not stay:\n${last.join('\n')}`);
  if (await page.evaluate('document.getElementById("ended").hidden')) fail('the end is not said');
  if (extras.atEnd) await extras.atEnd(page);
  console.log('ok: Esc, Esc ends with the last picture, "(ended)" and the end said over it');
}

module.exports = {
  LONG, KEYS, digit, HERO, SHADE, TITLE, fail, sleep, trimmed, showing, heroAt, diagnostics,
  soundReport, startLine, canvasRgba, picturePng, screenReader, pressAsTyped, keysKeptAndTaken,
  coreGame,
};
