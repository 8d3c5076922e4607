// Measures the browser's page in headless Chromium as a player meets it:
// the file's size raw and gzipped, the time from opening it to the start
// line and from the start key to the first picture, the CPU of the page's
// renderer process and of its main thread per scene (from /proc), and the
// time from a key going down to the picture it changes.
//   node measure-web.js PAGE.html PICTURE_TEXT [SECONDS_PER_SCENE]
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser, poll } = require('../tests/support/devtools.js');
const { picturePng } = require('../tests/support/page_checks.js');
const { pageCpuOver } = require('./page_cpu.js');

const [pagePath, pictureText] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const seconds = Number(process.argv[4] || 5);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-measure-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const KEYS = {
  x: { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 },
  space: { code: 'Space', key: ' ', text: ' ', keyCode: 32 },
  escape: { code: 'Escape', key: 'Escape', keyCode: 27 },
  enter: { code: 'Enter', key: 'Enter', text: '\r', keyCode: 13 },
  n: { code: 'KeyN', key: 'n', text: 'n', keyCode: 78 },
  shift: { code: 'ShiftLeft', key: 'Shift', keyCode: 16, location: 1 },
};
const digit = (d) => ({ code: 'Digit' + d, key: d, text: d, keyCode: 48 + Number(d) });

async function screenRows(page) {
  const file = path.join(work, 'screen.png');
  fs.writeFileSync(file, await picturePng(page));
  return spawnSync(pictureText, [file], { encoding: 'utf8' }).stdout.split('\n');
}
const waitForScreen = (page, what, test) =>
  poll(what, async () => test(await screenRows(page)), 60000, 100);
const showing = (text) => (rows) => rows.some((row) => row.includes(text));

// The CPU of the busiest renderer (the game's page) over `seconds`.
async function cpuOver(browser, scene) {
  const busiest = await pageCpuOver(browser, seconds);
  console.log(`cpu ${scene.padEnd(14)} page process ${busiest.all.toFixed(1).padStart(5)} %, ` +
    `main thread ${busiest.main.toFixed(1).padStart(5)} % of a core (${seconds} s)`);
}

// Times from each key going down to the next picture put in the canvas.
const INSTRUMENT = `(() => {
  window.brimmelMeasure = { keys: [], pictures: [] };
  window.addEventListener('keydown', (e) => brimmelMeasure.keys.push(e.timeStamp), true);
  const put = Module.brimmelPage.putPicture;
  Module.brimmelPage.putPicture = (...args) => { put(...args); brimmelMeasure.pictures.push(performance.now()); };
})()`;

async function keyLatency(page) {
  const latencies = [];
  for (let i = 0; i < 20; ++i) {
    const counts = await page.evaluate('[brimmelMeasure.keys.length, brimmelMeasure.pictures.length]');
    await page.press(digit(i % 2 === 0 ? '6' : '4'));
    const latency = await poll('the picture after a key', () => page.evaluate(`(() => {
      const key = brimmelMeasure.keys[${counts[0]}];
      const picture = brimmelMeasure.pictures.slice(${counts[1]}).find((t) => t >= key);
      return key === undefined || picture === undefined ? null : picture - key;
    })()`), 5000, 10);
    latencies.push(latency);
    await sleep(150);
  }
  latencies.sort((a, b) => a - b);
  console.log(`key to picture: median ${latencies[10].toFixed(1)} ms, ` +
    `worst ${latencies[19].toFixed(1)} ms (20 keys in the village)`);
}

(async () => {
  const raw = fs.readFileSync(pagePath);
  console.log(`size: ${raw.length} bytes raw, ${zlib.gzipSync(raw, { level: 9 }).length} gzipped`);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage('about:blank');
    await page.navigate('file://' + pagePath);
    const ready = await poll('the page ready', () => page.evaluate(
      `(performance.getEntriesByName('brimmel-ready')[0] || {}).startTime`), 10000);
    console.log(`open to start line ready: ${ready.toFixed(0)} ms after navigation began`);
    await page.evaluate(INSTRUMENT);
    await page.press(KEYS.x);
    const first = await poll('the first picture', () => page.evaluate(
      'brimmelMeasure.pictures.length ? brimmelMeasure.pictures[0] - brimmelMeasure.keys[0] : null'),
    10000);
    console.log(`start key to first picture: ${first.toFixed(0)} ms`);

    await waitForScreen(page, 'the logo', (rows) => rows[0].trim() === 'D');
    await cpuOver(browser, 'logo');
    await page.press(KEYS.x);
    await waitForScreen(page, 'the title', showing('The Saga Of Brimmel'));
    await cpuOver(browser, 'title');
    await page.keyDown({ ...KEYS.shift, modifiers: 8 });
    await page.keyUp(KEYS.shift);
    await waitForScreen(page, 'the village', showing('\u263B'));
    await sleep(1000);
    await cpuOver(browser, 'idle village');
    await keyLatency(page);
    await page.press(KEYS.space);
    await waitForScreen(page, 'the question', showing('(Y/N)'));
    await page.press(KEYS.n);
    await page.press(KEYS.enter);
    await waitForScreen(page, 'the cave', (rows) => Array.from(rows[19] || '').includes('\u263B'));
    await cpuOver(browser, 'cave');

    await page.navigate('file://' + pagePath);
    await poll('the page ready', () => page.evaluate(
      `performance.getEntriesByName('brimmel-ready').length`), 10000);
    await page.press(KEYS.x);
    await waitForScreen(page, 'the logo', (rows) => rows[0].trim() === 'D');
    await page.press(KEYS.x);
    await waitForScreen(page, 'the title', showing('The Saga Of Brimmel'));
    await page.keyDown({ ...KEYS.shift, modifiers: 8 });
    await page.keyUp(KEYS.shift);
    await waitForScreen(page, 'the village', showing('\u263B'));
    await page.press(KEYS.escape);
    await waitForScreen(page, 'the closing screen', showing('\u2593\u2593'));
    await cpuOver(browser, 'closing screen');
    const report = await page.evaluate('Module.brimmelPage.diagnostics()');
    const sound = await page.evaluate('Module.brimmelPage.soundReport()');
    console.log(`audio: ${sound.changes} tone changes, ${sound.late} late, each at least ` +
      `${sound.leastLeadFrames} frames early; ${report.audioMessages} messages to the worklet; ` +
      `posted at most ${report.worstPostLagMs.toFixed(1)} ms after their time`);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('measure-web:', error.message);
  process.exit(1);
});
