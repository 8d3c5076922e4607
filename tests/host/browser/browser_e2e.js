// Plays the built page (brimmel.html, opened from file://) in headless
// Chromium, driven over the DevTools protocol as a player would: the start
// line, a start key used up, the logo, the browser's own keys left to it and
// the game's taken, the title pixel for pixel as the virtual host composes
// it, Shift alone leaving the title, the village's keys, a saved picture,
// Pause and the line beside the picture saying so, controls that give the
// keys back, a hidden tab standing still, Esc and Esc ending with the last
// picture and the end said over it, "Play again" starting new games in the
// same page whose titles the right-hand Shift, Alt and Meta end, full
// screen, sound off opening no audio, F5 and Ctrl+R reloading, the tones
// rendered on the page where there is no AudioWorklet, and, on emulated
// phones, the layout in both orientations, the full screen of a page
// without one, a step and the quest answer through the touch pad with the
// old man's tune at its periods; and the whole game as a screen reader
// hears it through the live regions (support/live_regions.js).
// The pictures are read back into text by picture_text.
//   node browser_e2e.js PAGE.html PICTURE_TEXT BROWSER_TITLE_PICTURE
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, poll } = require('../../support/devtools.js');
const {
  LONG, KEYS, digit, SHADE, fail, sleep, trimmed, showing, heroAt, diagnostics, soundReport,
  startLine, screenReader, keysKeptAndTaken, pressAsTyped, coreGame,
} = require('../../support/page_checks.js');
const {
  chromiumListener, screenReaderGame, screenReaderEnding, accessibilityTreeChecked, twoAtOnceHeard,
} = require('../../support/live_regions.js');

const [pagePath, pictureText, titlePicture] = process.argv.slice(2).map((p) => path.resolve(p));
const pageUrl = 'file://' + pagePath;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-browser-e2e-'));
const downloads = path.join(work, 'downloads');
const { screenRows, expectScreen } = screenReader(pictureText, work);

// The right-hand modifiers, each with the modifier bit it sets as it goes
// down (Alt 1, Meta 4, Shift 8).
const RIGHT_MODIFIERS = [
  { code: 'ShiftRight', key: 'Shift', keyCode: 16, location: 2, modifiers: 8 },
  { code: 'AltRight', key: 'Alt', keyCode: 18, location: 2, modifiers: 1 },
  { code: 'MetaRight', key: 'Meta', keyCode: 92, location: 2, modifiers: 4 },
];

// `key` reloads the page: it starts afresh, with its start line.
async function reloads(page, key, name, where) {
  await page.evaluate('window.brimmelBeforeReload = true');
  await pressAsTyped(page, key);
  await poll(`${name} reloading the page`, async () => {
    const fresh = await page.evaluate(
      'window.brimmelBeforeReload === undefined && !document.getElementById("start").hidden')
      .catch(() => false);
    return fresh;
  }, 10000).catch(() => fail(`${where}, ${name} did not reload the page`));
  console.log(`ok: ${where} ${name} reloads the page`);
}

// The picture's 4:3 place, and the canvas that shows it: the smallest whole
// multiple of the 720 by 400 picture at least as large as that place in
// device pixels, which the browser scales down smoothly (sharp at any size).
async function sharpAtItsSize(page, where) {
  const shape = await page.evaluate(`(() => {
    const screen = document.getElementById('screen');
    const r = screen.getBoundingClientRect();
    return { width: r.width, height: r.height, ratio: devicePixelRatio,
      rendering: getComputedStyle(screen).imageRendering,
      shown: Module.brimmelPage.diagnostics().shown };
  })()`);
  const wholeOver = (css, of) => Math.max(1, Math.ceil(css * shape.ratio / of - 1e-6)) * of;
  if (Math.abs(shape.width * 3 - shape.height * 4) > 4) {
    fail(`${where} the picture is ${shape.width} by ${shape.height}, not 4:3`);
  }
  if (shape.shown.width !== wholeOver(shape.width, 720) ||
    shape.shown.height !== wholeOver(shape.height, 400) || shape.rendering === 'pixelated') {
    fail(`${where} a ${shape.width} by ${shape.height} place is shown from ` +
      `${shape.shown.width} by ${shape.shown.height}, ${shape.rendering}`);
  }
  return shape;
}

// --- The whole short game with the keyboard.
async function keyboardGame(browser) {
  const page = await browser.newPage(pageUrl);
  await sharpAtItsSize(page, 'at the start');
  await coreGame(page, { pictureText, titlePicture, work }, {
    atTitle: savePicture,
    inVillage: async (villagePage, heroPlace) => {
      await pauseStandsStill(villagePage, heroPlace);
      await controlsGiveTheKeysBack(villagePage, heroPlace);
      await hiddenTabStandsStill(browser, villagePage);
    },
    atEnd: theEndIsSaid,
  });
  if (page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);

  // Play again: new games in the same page, each title ended by a
  // right-hand modifier alone.
  await page.evaluate('window.brimmelSamePage = true');
  for (const modifier of RIGHT_MODIFIERS) {
    await playAgain(page);
    await page.press(KEYS.x);
    await expectScreen(page, 'the new game\'s title', showing('The Saga Of Brimmel'));
    await sleep(300);
    await page.keyDown(modifier);
    await page.keyUp({ ...modifier, modifiers: 0 });
    const rows = await expectScreen(page, `the village after ${modifier.code}`,
      (shown) => heroAt(shown) !== null).catch(() => fail(`${modifier.code} alone did not end the title`));
    if (showing('The Saga Of Brimmel')(rows)) fail(`${modifier.code} alone did not leave the title`);
    console.log(`ok: ${modifier.code} alone ends the title of a new game`);
    await page.press(KEYS.escape);
    await expectScreen(page, 'the closing screen', showing(SHADE + SHADE));
    await page.press(KEYS.escape);
    await poll('the end', async () => (await diagnostics(page)).ended, LONG)
      .catch(() => fail('the new game did not end'));
  }
  await theEndInFullScreen(page);
  if (page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);
}

// Save picture: a PNG of the unscaled screen, named with the date and time.
async function savePicture(page) {
  await page.evaluate('document.getElementById("save").click()');
  const saved = await poll('the saved picture', () =>
    fs.readdirSync(downloads).find((name) => /^brimmel-\d{8}-\d{6}\.png$/.test(name)), 10000)
    .catch(() => fail('Save picture wrote no brimmel-YYYYMMDD-HHMMSS.png'));
  const savedRows = spawnSync(pictureText, [path.join(downloads, saved)], { encoding: 'utf8' });
  if (savedRows.status !== 0 || !savedRows.stdout.includes('The Saga Of Brimmel')) {
    fail(`the saved picture is not the title: ${savedRows.stderr}${savedRows.stdout}`);
  }
  console.log('ok: Save picture writes the screen as a PNG');
}

// Pause: time stands still until the next key, which is used up; the line
// beside the picture says so meanwhile.
async function pauseStandsStill(page, [row, column]) {
  const standstillLine = () => page.evaluate("document.getElementById('standstill').textContent");
  await page.press({ code: 'Pause', key: 'Pause', keyCode: 19 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const pausedAt = (await diagnostics(page)).clockMs;
  await new Promise((resolve) => setTimeout(resolve, 700));
  if ((await diagnostics(page)).clockMs !== pausedAt) fail('the clock ran on after Pause');
  if ((await standstillLine()) !== 'paused') {
    fail(`beside the picture stands "${await standstillLine()}", not "paused"`);
  }
  await page.press(digit('6'));
  await poll('the clock going on after the pause', async () =>
    (await diagnostics(page)).clockMs > pausedAt, 5000)
    .catch(() => fail('a key did not end the pause'));
  if ((await standstillLine()) !== '') fail('the pause still shows beside the picture');
  await new Promise((resolve) => setTimeout(resolve, 300));
  const afterPause = heroAt(await screenRows(page));
  if (!afterPause || afterPause[0] !== row || afterPause[1] !== column) {
    fail('the key that ended the pause moved the hero');
  }
  console.log('ok: Pause stands still until a key, which is used up');
}

// The controls hand the keys back: after the volume slider and a button
// are used with the mouse, the picture has the keyboard and a key walks.
async function controlsGiveTheKeysBack(page, [row, column]) {
  const focusedAfter = async (what) => {
    const focused = await page.evaluate('document.activeElement && document.activeElement.id');
    if (focused !== 'game') fail(`after ${what} the keyboard is with "${focused}"`);
  };
  await page.click('#volume');
  await focusedAfter('the volume slider');
  await page.click('#help');
  await page.click('#help');
  await focusedAfter('the Keys button');
  await page.press(digit('4'));
  await expectScreen(page, 'the hero a step left after the controls', (rows) => {
    const at = heroAt(rows);
    return at && at[0] === row && at[1] === column - 1;
  }).catch(() => fail('a key after the volume slider did not reach the game'));
  console.log('ok: the slider and the buttons give the keys back to the picture');
}

// Over the last picture the page says the game ended, with one "Play again"
// that has the keys.
async function theEndIsSaid(page) {
  const end = await page.evaluate(`(() => {
    const ended = document.getElementById('ended');
    const box = ended.getBoundingClientRect();
    const picture = document.getElementById('screen').getBoundingClientRect();
    return { hidden: ended.hidden, text: ended.textContent.replace(/\\s+/g, ' ').trim(),
      inside: box.top >= picture.top && box.bottom <= picture.bottom &&
        box.left >= picture.left && box.right <= picture.right,
      buttons: document.querySelectorAll('#play-again').length,
      focused: document.activeElement && document.activeElement.id };
  })()`);
  if (end.hidden || end.text !== 'The game has ended. Play again') {
    fail(`the end reads "${end.text}" (hidden: ${end.hidden})`);
  }
  if (!end.inside) fail('the end is not said over the picture');
  if (end.buttons !== 1) fail(`${end.buttons} "Play again" buttons`);
  if (end.focused !== 'play-again') fail(`at the end the keyboard is with "${end.focused}"`);
}

// "Play again", clicked: a new game at once, in the same page, the click
// being the gesture that lets it sound.
async function playAgain(page) {
  const before = (await diagnostics(page)).games;
  await page.click('#play-again');
  await expectScreen(page, 'the new game\'s logo', (rows) => trimmed(rows[0]) === 'D', 10000)
    .catch(() => fail('"Play again" started no new game'));
  const report = await diagnostics(page);
  if (!(await page.evaluate('window.brimmelSamePage === true'))) fail('"Play again" reloaded the page');
  if (report.games !== before + 1 || report.ended) fail(`after "Play again": ${JSON.stringify(report)}`);
  if (await page.evaluate('document.title') !== 'The Saga Of Brimmel') fail('the title still says it ended');
  if (report.audioState !== 'running') fail(`the new game's audio is ${report.audioState}`);
  console.log(`ok: "Play again" starts game ${report.games} at once in the same page`);
}

// Full screen, from its button: its label says how to leave, and the end
// still shows over the picture there.
async function theEndInFullScreen(page) {
  await page.click('#fullscreen');
  await poll('full screen', () => page.evaluate('!!document.fullscreenElement'), 5000)
    .catch(() => fail('the Full screen button did not enter full screen'));
  const shown = await poll('the end in full screen', () => page.evaluate(`(() => {
    const button = document.getElementById('fullscreen');
    const again = document.getElementById('play-again').getBoundingClientRect();
    const there = document.elementFromPoint(again.left + again.width / 2, again.top + again.height / 2);
    return button.textContent === 'Leave full screen' && there && there.id === 'play-again'
      ? button.textContent : null;
  })()`), 5000).catch(() => fail('in full screen the label or the end is missing'));
  await page.click('#fullscreen');
  await poll('full screen left', () => page.evaluate(
    '!document.fullscreenElement && document.getElementById("fullscreen").textContent === "Full screen"'),
  5000).catch(() => fail('the button did not leave full screen'));
  console.log(`ok: full screen reads "${shown}" and shows the end`);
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

// A new tab emulating a phone of `width` by `height` CSS pixels, with
// `beforeLoad` run in the page before its own scripts.
async function phonePage(browser, width, height, beforeLoad) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const { Page } = require('../../support/devtools.js');
  const page = new Page(browser, targetId, sessionId);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await phoneSize(page, width, height);
  if (beforeLoad) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
  await page.navigate(pageUrl);
  await page.bringToFront();
  return page;
}
const phoneSize = (page, width, height) => page.send('Emulation.setDeviceMetricsOverride',
  { width, height, deviceScaleFactor: 2, mobile: true });

// The boxes of the picture, the pad's keys and the controls, in CSS pixels.
const LAYOUT = `(() => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const shown = (element) => element.offsetParent !== null;
  return {
    picture: box(document.getElementById('screen')),
    pad: box(document.getElementById('touchpad')),
    keys: Array.from(document.querySelectorAll('#touchpad button')).map((b) => ({ key: b.dataset.key, ...box(b) })),
    controls: Array.from(document.querySelectorAll('#controls button, #controls label'))
      .filter(shown).map((c) => ({ id: c.id, ...box(c) })),
  };
})()`;

// A phone that fits the hand, at `width` by `height`: in portrait the
// picture at the top, across the width; in landscape the pad beside it; the
// keypad's digits the largest keys, at least 48 px each way; the controls
// at least 44 px tall; nothing of the pad over the picture.
async function fitsTheHand(page, width, height) {
  await phoneSize(page, width, height);
  await sleep(200);
  const layout = await page.evaluate(LAYOUT);
  const where = `at ${width} by ${height}`;
  const { picture, pad } = layout;
  if (!(pad.bottom <= picture.top || pad.top >= picture.bottom || pad.right <= picture.left ||
    pad.left >= picture.right)) fail(`${where} the pad covers the picture`);
  if (width < height) {
    if (picture.top > 1 || picture.width < width - 2) {
      fail(`${where} the picture stands at ${picture.top}, ${picture.width} px wide, not at the top`);
    }
  } else if (pad.left < picture.right) {
    fail(`${where} the pad is not beside the picture`);
  }
  const digits = layout.keys.filter((k) => /^[0-9]$/.test(k.key));
  const others = layout.keys.filter((k) => !/^[0-9]$/.test(k.key) && k.key !== 'Space');
  const smallest = Math.min(...digits.map((k) => Math.min(k.width, k.height)));
  if (smallest < 48) fail(`${where} a digit key is ${smallest} px`);
  const largestOther = Math.max(...others.map((k) => k.width * k.height));
  if (Math.min(...digits.map((k) => k.width * k.height)) < largestOther) {
    fail(`${where} a letter key is larger than a digit`);
  }
  const short = layout.controls.find((c) => c.height < 44);
  if (short) fail(`${where} the control "${short.id}" is ${short.height} px tall`);
  console.log(`ok: ${where} the digits are ${smallest.toFixed(0)} px or more, the controls 44 px tall`);
}

// --- On a touch screen: the pad, a step, the old man's tune, the answer.
async function touchGame(browser) {
  const page = await phonePage(browser, 412, 860);
  const start = await startLine(page);
  if (start !== 'Tap to start') fail(`on a touch screen the start line reads "${start}"`);

  const pad = await poll('the touch pad', () => page.evaluate(`(() => {
    const pad = document.getElementById('touchpad');
    if (pad.hidden) return null;
    const picture = document.getElementById('screen').getBoundingClientRect();
    const box = pad.getBoundingClientRect();
    return { labels: Array.from(pad.querySelectorAll('button')).map((b) => b.dataset.key),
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
  const looks = () => page.evaluate(`(() => {
    const style = (key) => {
      const s = getComputedStyle(document.querySelector('#touchpad button[data-key="' + key + '"]'));
      return [s.backgroundColor, s.color, s.outlineStyle, s.borderColor].join(' ');
    };
    return { tapped: style('6'), other: style('4'), focused: document.activeElement.dataset.key };
  })()`);
  // The browser lets the press's look go when it has handled the tap's end,
  // which on a busy machine can come after the step it made is shown.
  let look = await looks();
  await poll('the tapped key to look as the others', async () => {
    look = await looks();
    return look.tapped === look.other && !look.focused;
  }, LONG, 100).catch(() => {
    fail(`the tapped key looks held: ${look.tapped} against ${look.other} (focus ${look.focused})`);
  });
  console.log('ok: no key looks held after a tap');
  for (const [width, height] of [[412, 860], [360, 640], [390, 844], [844, 390], [640, 360]]) {
    await fitsTheHand(page, width, height);
    await sharpAtItsSize(page, `at ${width} by ${height}`);
  }
  await phoneSize(page, 412, 860);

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
  const state = await diagnostics(page);
  if (state.audioState !== 'running') fail(`the audio is ${state.audioState}`);
  await checkTonesRendered(page, before, state);
  console.log(`ok: ${tune.length} tone changes at their periods`);
}

// Every tone change posted reached the worklet, not all of them after their
// frames. How many came late, and how late, depends on how busy the machine
// is and is measured, not tested (scripts/measure-web.sh): a mapping gone
// wrong makes every one late.
async function checkTonesRendered(page, before, state) {
  const after = await soundReport(page);
  if (after.changes !== state.tonesPosted) {
    fail(`the worklet rendered ${after.changes} of the ${state.tonesPosted} tone changes posted`);
  }
  const changes = after.changes - before.changes;
  const late = after.late - before.late;
  if (changes === 0 || late === changes) fail(`${late} of ${changes} tone changes came late`);
  console.log(`ok: the worklet rendered every tone change, ${late} of ${changes} late ` +
    `(by up to ${after.worstLateSamples} frames), each at least ${after.leastLeadFrames} frames ` +
    `early otherwise, posted at most ${state.worstPostLagMs.toFixed(1)} ms after their time`);
}

// With the sound switched off no audio is opened at all.
// On a phone without the Fullscreen API (an iPhone), "Full screen" fills the
// visible page with the game, its controls behind one small button.
async function fullPageWithoutFullScreen(browser) {
  const page = await phonePage(browser, 390, 844,
    'delete Element.prototype.requestFullscreen; delete Element.prototype.webkitRequestFullscreen;');
  await startLine(page);
  await page.tap('#fullscreen');
  const filled = await page.evaluate(`(() => {
    const toggle = document.getElementById('controls-toggle').getBoundingClientRect();
    return { filled: document.body.classList.contains('filled'),
      controls: getComputedStyle(document.getElementById('controls')).display,
      toggle: { width: toggle.width, height: toggle.height },
      picture: document.getElementById('screen').getBoundingClientRect().width };
  })()`);
  if (!filled.filled || filled.controls !== 'none') fail(`without full screen: ${JSON.stringify(filled)}`);
  if (filled.toggle.width < 44 || filled.toggle.height < 44) fail('the controls\' button is too small');
  if (filled.picture < 388) fail(`the filled picture is ${filled.picture} px wide`);
  await page.tap('#controls-toggle');
  const label = await page.evaluate(`getComputedStyle(document.getElementById('controls')).display !== 'none'
    && document.getElementById('fullscreen').textContent`);
  if (label !== 'Leave full screen') fail(`behind the controls' button the label reads "${label}"`);
  await page.tap('#fullscreen');
  if (await page.evaluate('document.body.classList.contains("filled")')) fail('the page stayed filled');
  console.log('ok: without a full screen the game fills the page, the controls behind one button');

  // A tap on the start line, a real button, starts the game and its sound.
  await page.tap('#start');
  await poll('the game started by the start line', async () => {
    const report = await diagnostics(page);
    return report.started && report.audioState === 'running';
  }, 10000).catch(async () => fail(`after a tap on the start line: ${JSON.stringify(await diagnostics(page))}`));
  await expectScreen(page, 'the logo', (rows) => trimmed(rows[0]) === 'D');
  console.log('ok: a tap on the start line starts the game with its sound');
  await browser.send('Target.closeTarget', { targetId: page.targetId });
}

async function soundOff(browser) {
  const page = await browser.newPage(pageUrl);
  // A key before the page is ready to start is lost, and a busy machine
  // readies it late.
  await startLine(page);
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
  console.log('ok: sound off opens no audio');

  // In the village too the browser keeps its keys; F5 and Ctrl+R reload,
  // the one there, the other after the start.
  await page.press(KEYS.x);
  await expectScreen(page, 'the title', showing('The Saga Of Brimmel'));
  await sleep(300);
  await page.press(KEYS.x);
  await expectScreen(page, 'the village', (rows) => heroAt(rows) !== null);
  await keysKeptAndTaken(page, 'in the village', ['Backspace', 'Tab', 'Space']);
  await reloads(page, KEYS.f5, 'F5', 'in the village');
  await page.press(KEYS.x);
  await expectScreen(page, 'the logo after the reload', (rows) => trimmed(rows[0]) === 'D');
  await reloads(page, KEYS.ctrlR, 'Ctrl+R', 'after the start');
  await page.evaluate('document.getElementById("sound").click()'); // on again for later visits
}

// Where a browser has no AudioWorklet, the same module renders on the page
// through a ScriptProcessor.
async function noAudioWorklet(browser) {
  const page = await browser.newPage('about:blank');
  await page.send('Page.addScriptToEvaluateOnNewDocument',
    { source: 'delete BaseAudioContext.prototype.audioWorklet;' });
  await page.navigate(pageUrl);
  if (await page.evaluate('"audioWorklet" in AudioContext.prototype')) fail('the worklet is still there');
  await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
  await page.press(KEYS.x);
  await expectScreen(page, 'the logo without a worklet', (rows) => trimmed(rows[1]) === ' R  G');
  const report = await poll('tone changes rendered on the page', async () => {
    const sound = await soundReport(page);
    return sound && sound.changes > 10 ? sound : null;
  }, LONG).catch(() => fail('no tone change was rendered without a worklet'));
  if (report.leastLeadFrames !== undefined) fail('the tones went to a worklet after all');
  console.log(`ok: without an AudioWorklet the page renders the tones (${report.changes} changes)`);
}

// A check of what a screen reader hears, in a tab of its own.
async function heardInTab(browser, check) {
  const heard = await chromiumListener(browser, pageUrl);
  await check(heard);
  await heard.close();
}

(async () => {
  const browser = await Browser.launch();
  try {
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await keyboardGame(browser);
    await touchGame(browser);
    await fullPageWithoutFullScreen(browser);
    await soundOff(browser);
    await noAudioWorklet(browser);
    await heardInTab(browser, async (heard) => {
      await screenReaderGame(heard);
      await accessibilityTreeChecked(heard);
    });
    await heardInTab(browser, screenReaderEnding);
    await heardInTab(browser, twoAtOnceHeard);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log('browser_e2e: passed');
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
