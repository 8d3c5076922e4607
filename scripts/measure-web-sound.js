// Measures the page's sound over a whole winning game in headless Chromium
// or Firefox, or in WebKit's MiniBrowser under Xvfb, sounding into a
// PulseAudio null sink of its own, Chromium's and Firefox's sound blocked
// until the start key, as a player's is: when the audio ran and was heard
// after that key, the messages from the page to the tone
// worklet in the logo (against the tone changes and bells), those back, the
// tone changes that came late, and the underruns PulseAudio logs for the
// browser's stream after its first second. The cave's bats come from the time of day, so the page's clock of
// the day is set to noon, where the winning keys are known (see
// tests/game/whole_game_test.cpp).
//   node measure-web-sound.js chromium|firefox|webkit PAGE.html PICTURE_TEXT
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { Browser, poll } = require('../tests/support/devtools.js');
const { Marionette } = require('../tests/support/marionette.js');
const { WebKit } = require('../tests/support/webkit_driver.js');
const { startPulseSink } = require('../tests/support/pulse_sink.js');
const {
  KEYS, TITLE, sleep, trimmed, showing, diagnostics, soundReport, screenReader,
} = require('../tests/support/page_checks.js');

const [engine, pagePath, pictureText] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-measure-sound-'));
const { expectScreen } = screenReader(path.resolve(pictureText), work);
const letter = (c) => ({ code: 'Key' + c.toUpperCase(), key: c, text: c, keyCode: c.toUpperCase().charCodeAt(0) });
const enter = { code: 'Enter', key: 'Enter', text: '\r', keyCode: 13 };

// The page's time of day at noon today, its fractions of a second at 0:
// set by a script of the page's own, since a driver's script may run in a
// world of its own (Firefox's does).
const NOON = `(() => {
  const script = document.createElement('script');
  script.textContent = 'const noon = new Date(); noon.setHours(12, 0, 0, 0); ' +
    'Date.now = () => noon.getTime();';
  document.head.appendChild(script);
})()`;

// The cave's keys, typed by the page itself the moment the cave first
// shows the hero alone in row 20, column 10, as the whole-game test types
// them: a driver that reads the picture back takes too long, and the
// bats do not wait.
const CAVE_KEYS = `(() => {
  const keys = [...'44444', '7', '4', ...'777777'];
  const put = Module.brimmelPage.putPicture;
  const lit = (data, column) => {
    for (let y = 19 * 16; y < 20 * 16; ++y) {
      for (let x = (column - 1) * 9; x < column * 9; ++x) {
        const at = (y * 720 + x) * 4;
        if (data[at] || data[at + 1] || data[at + 2]) return true;
      }
    }
    return false;
  };
  Module.brimmelPage.putPicture = (...args) => {
    put(...args);
    const data = Module.brimmelPage.pixels();
    for (let column = 1; column <= 80; ++column) {
      if (lit(data, column) !== (column === 10)) return;
    }
    Module.brimmelPage.putPicture = put;
    setTimeout(() => keys.forEach((key) => ['keydown', 'keyup'].forEach((type) =>
      window.dispatchEvent(new KeyboardEvent(type, { code: 'Digit' + key, key })))), 0);
  };
})()`;

// When the audio starts running after the start key, and the tone changes
// posted before that (which a browser that starts its audio late would
// otherwise sound all at once): watched by a script of the page's own.
const AUDIO_START = `(() => {
  const script = document.createElement('script');
  script.textContent = '(' + (() => {
    const page = Module.brimmelPage;
    const post = page.audioPost;
    const seen = window.brimmelAudioStart =
      { keyMs: null, ranMs: null, movedMs: null, posts: [], postedStill: 0 };
    window.addEventListener('keydown', () => {
      if (seen.keyMs === null) seen.keyMs = performance.now();
    }, true);
    // The clock of the day when performance.now() was 0, to line the key
    // up with the sink's monitor (the page's Date.now() is held at noon).
    seen.originMs = performance.timeOrigin;
    // Each post, and whether the audio ran as it came (the watcher below
    // sees it run only at its next look).
    page.audioPost = (...args) => {
      seen.posts.push(performance.now());
      if (page.diagnostics().audioState !== 'running') seen.postedStill += 1;
      post(...args);
    };
    const put = page.putPicture;
    page.putPicture = (...args) => {
      if (seen.pictureMs === undefined) seen.pictureMs = performance.now();
      put(...args);
    };
    // Running, and then its frames moving: the first samples rendered for
    // the sound server (a context may say it runs before it renders any).
    const watch = setInterval(() => {
      if (seen.keyMs === null) return;
      if (seen.ranMs === null && page.diagnostics().audioState === 'running') {
        seen.ranMs = performance.now();
      }
      if (seen.movedMs === null && page.audioFrame() > 0) seen.movedMs = performance.now();
      if (seen.ranMs !== null && seen.movedMs !== null) clearInterval(watch);
    }, 5);
  }) + ')()';
  document.head.appendChild(script);
})()`;
const AUDIO_STARTED = `(() => {
  const seen = window.brimmelAudioStart;
  return { keyAtMs: seen.originMs + seen.keyMs,
    lagMs: seen.ranMs - seen.keyMs, movedMs: seen.movedMs - seen.keyMs,
    firstPostMs: seen.posts[0] - seen.keyMs,
    pictureMs: seen.pictureMs - seen.keyMs,
    before: seen.postedStill };
})()`;

// The prompt in `row`, its cursor blinking after it (read as '?', no
// glyph, or as nothing), below the line `above`.
const promptBelow = (row, above) => (rows) =>
  ['?', '? ?'].includes(trimmed(rows[row - 1])) && trimmed(rows[row - 2]) === above;

async function pressAll(page, keys) {
  for (const key of keys) await page.press(key);
}

// The sink's monitor, read as it is rendered: when its first sample that
// is not silence came, by this machine's clock of the day, less the samples
// after it in the same read (parec's own latency, 10 ms, is not taken off).
function listenToSink(env) {
  const RATE = 48000;
  const heard = { atMs: null };
  const child = spawn('parec', ['--device=nothing.monitor', '--raw', '--format=s16le',
    `--rate=${RATE}`, '--channels=1', '--latency-msec=10'],
  { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, ...env } });
  child.stdout.on('data', (chunk) => {
    if (heard.atMs !== null) return;
    const samples = chunk.length >> 1;
    for (let i = 0; i < samples; ++i) {
      if (chunk.readInt16LE(2 * i) !== 0) {
        heard.atMs = Date.now() - (samples - i) * 1000 / RATE;
        return;
      }
    }
  });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  heard.stop = async () => {
    child.kill('SIGTERM');
    await ended;
  };
  return heard;
}

async function winningGame(page, heard) {
  await page.evaluate(AUDIO_START);
  await page.press(KEYS.x);
  await expectScreen(page, 'the logo', (rows) => trimmed(rows[0]) === 'D');
  await sleep(6000);
  const start = await page.evaluate(AUDIO_STARTED);
  console.log(`the audio ran ${start.lagMs.toFixed(0)} ms after the start key, its frames moved ` +
    `${start.movedMs.toFixed(0)} ms after it, the first tone ` +
    `change was posted ${start.firstPostMs.toFixed(0)} ms after it; ${start.before} were ` +
    `posted before the audio ran; the first picture came ${start.pictureMs.toFixed(0)} ms after it`);
  console.log(heard.atMs === null ? 'the sink heard nothing' : 'the sink heard the first sound ' +
    `${(heard.atMs - start.keyAtMs).toFixed(0)} ms after the start key`);
  const logo = await diagnostics(page);
  const logoSound = await soundReport(page);
  const answersBefore = (await diagnostics(page)).audioAnswers;
  console.log(`logo, 6 s: ${logo.audioMessages} messages to the worklet for ${logo.tonesPosted} ` +
    `tone changes; ${answersBefore - 1} back besides the one report asked for; ` +
    `${logoSound.late} of ${logoSound.changes} changes late`);
  await page.press(KEYS.x);
  await expectScreen(page, 'the title', showing(TITLE));
  await page.press(KEYS.space);
  await expectScreen(page, 'the question', showing('(Y/N)'));
  await page.evaluate(CAVE_KEYS);
  await pressAll(page, [letter('n'), enter]);
  await expectScreen(page, 'the first riddle', promptBelow(21, 'D. Drovek Man'));
  await pressAll(page, [letter('d'), enter]);
  await expectScreen(page, 'the second riddle', promptBelow(17, 'D. \\/axtor'));
  await pressAll(page, [letter('c'), enter]);
  await expectScreen(page, 'the third riddle', promptBelow(18, 'D. A & C'));
  await pressAll(page, [letter('d'), enter]);
  await expectScreen(page, 'the blessing', (rows) => trimmed(rows[9]) ===
    'steal my gem! Continue on, proud stranger, for you have my blessing!');
  await sleep(2000);
  await page.press(KEYS.space);
  await expectScreen(page, 'the thanks', (rows) => trimmed(rows[22]) ===
    "but it's made of GOLD!! Metal of the gods it is!");
  await sleep(3000);
  await page.press(KEYS.space);
  await expectScreen(page, 'the farewell', (rows) => trimmed(rows[0]) ===
    'The brave warrior walks off into the sunset, seeking the next great');
  const sound = await soundReport(page);
  await poll('the end', async () => (await diagnostics(page)).ended, 120000, 250);
  return sound;
}

// The time of a line of PulseAudio's log, in its own seconds.
const logTime = (line) => Number((line.match(/^\((\s*[\d.]+)\|/) || [])[1]);

// PulseAudio's log: each underrun of a stream, by the seconds since that
// stream began (checked with pacat: a pause in its samples gives one), and
// whether it came after `endedAt` (the log's time when the game had ended).
function underruns(log, endedAt) {
  const lines = fs.readFileSync(log, 'utf8').split('\n');
  const found = [];
  found.streams = 0;
  found.afterTheEnd = 0;
  let streamStart = null;
  for (const line of lines) {
    const time = logTime(line);
    if (/Created input \d+ "/.test(line) || /protocol-native.c: .*Created playback stream/.test(line)) {
      streamStart = time;
      found.streams += 1;
    }
    // The server says so as each underrun ends, as the stream has samples again.
    if (!/end of underrun/.test(line)) continue;
    if (time > endedAt) found.afterTheEnd += 1;
    else found.push(time - (streamStart === null ? time : streamStart));
  }
  return found;
}

// The time of the last line PulseAudio has logged so far.
function logTimeNow(log) {
  const times = fs.readFileSync(log, 'utf8').split('\n').map(logTime).filter((t) => !isNaN(t));
  return times.length ? times[times.length - 1] : Infinity;
}

(async () => {
  const log = path.join(work, 'pulse.log');
  const pulse = await startPulseSink(log);
  const heard = listenToSink(pulse.env);
  let browser = null;
  let endedAt = Infinity;
  try {
    let page;
    if (engine === 'chromium') {
      browser = await Browser.launch([], { sound: true, env: pulse.env });
      page = await browser.newPage('about:blank');
      await page.navigate('file://' + path.resolve(pagePath));
    } else {
      browser = page = await (engine === 'webkit' ? WebKit : Marionette).launch(pulse.env);
      await page.navigate('file://' + path.resolve(pagePath));
    }
    await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
    await page.evaluate(NOON);
    const sound = await winningGame(page, heard);
    // What the server logs from here on (the page's sound closing with the
    // browser) is no longer the game's.
    endedAt = logTimeNow(log);
    console.log(`whole winning game: ${sound.changes} tone changes, ${sound.late} late ` +
      `(by up to ${sound.worstLateSamples} frames)`);
  } finally {
    if (browser) await browser.close();
    await heard.stop();
    await pulse.stop();
  }
  const all = underruns(log, endedAt);
  const late = all.filter((seconds) => seconds > 1);
  console.log(`PulseAudio: ${all.streams} streams, ${all.length} underruns in the game, ${late.length} ` +
    `after their first second${late.length ? ` (at ${late.map((s) => s.toFixed(2)).join(', ')} s)` : ''}; ` +
    `${all.afterTheEnd} once the game had ended`);
  fs.rmSync(work, { recursive: true, force: true });
})().catch((error) => {
  console.error('measure-web-sound:', error.message);
  process.exit(1);
});
