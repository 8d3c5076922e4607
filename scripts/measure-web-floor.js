// What the page's steady costs come to on their own, in bare pages with
// nothing of the game, each in a fresh headless Chromium, the main thread's
// CPU from /proc:
// - a row page: one new 720 by 16 text row 17 times a second (the logo's
//   pace), drawn as the game draws: put into an unscaled 720 by 400
//   OffscreenCanvas, then scaled up without smoothing into the page's canvas,
//   which is kept at the smallest whole multiple of 720 by 400 that covers its
//   place in device pixels and is handed over to an OffscreenCanvas, at the
//   place the game's page gives its canvas in the same window;
// - an AudioWorklet that asks the page for blocks of 1,024 samples and is
//   answered with a transferred buffer, 47 times a second at 48 kHz.
// Game pages given after them have their logo measured in the same run
// (sound on and sound off), taking turns with the bare pages, so that a page
// is held to the floor of the same browser on the same machine at the same
// time; the row page then takes the place of the first game page's canvas,
// and each logo's share is given as a multiple of the row page's, run by run.
//   node measure-web-floor.js [SECONDS] [RUNS] [GAME_PAGE.html...]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, poll } = require('../tests/support/devtools.js');
const { pageCpuOver } = require('./page_cpu.js');

const seconds = Number(process.argv[2] || 6);
const runs = Number(process.argv[3] || 3);
const gamePages = process.argv.slice(4).map((file) => path.resolve(file));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const KEY_X = { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 };

// `place` is the canvas's CSS size, { width, height }.
const rowsPage = (place) => `<!doctype html><title>rows</title>
<style>html, body { margin: 0; background: #000; }</style>
<canvas id="screen" width="720" height="400"
  style="display:block;width:${place.width}px;height:${place.height}px"></canvas><script>
const canvas = document.getElementById('screen');
const ratio = window.devicePixelRatio || 1;
const scale = { x: Math.ceil(${place.width} * ratio / 720 - 1e-6),
  y: Math.ceil(${place.height} * ratio / 400 - 1e-6) };
const shown = canvas.transferControlToOffscreen();
shown.width = 720 * scale.x;
shown.height = 400 * scale.y;
const shownContext = shown.getContext('2d', { alpha: false });
shownContext.imageSmoothingEnabled = false;
const picture = new OffscreenCanvas(720, 400);
const context = picture.getContext('2d', { alpha: false });
const image = new ImageData(720, 400);
let row = 0;
document.title = 'ready ' + shown.width + 'x' + shown.height;
setInterval(() => {
  const at = (row++ % 24) * 16;
  image.data[at * 720 * 4] = row; image.data[3] = 255;
  context.putImageData(image, 0, 0, 0, at, 720, 16);
  shownContext.drawImage(picture, 0, at, 720, 16, 0, at * scale.y, 720 * scale.x, 16 * scale.y);
}, 60);
</script>`;

const workletPage = `<!doctype html><title>audio</title>
<script id="worklet" type="text/worklet">
class Blocks extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queued = 1024;
    this.asked = 0;
    this.port.onmessage = (event) => { this.queued += event.data.length; this.asked -= 1024; };
  }
  process(inputs, outputs) {
    this.queued = Math.max(0, this.queued - outputs[0][0].length);
    while (this.queued + this.asked + 1024 <= 2048) {
      this.asked += 1024;
      this.port.postMessage({ samples: 1024 });
    }
    return true;
  }
}
registerProcessor('blocks', Blocks);
</script><script>
document.addEventListener('keydown', () => {
  const audio = new AudioContext({ sampleRate: 48000 });
  const source = document.getElementById('worklet').textContent;
  audio.audioWorklet.addModule('data:text/javascript;base64,' + btoa(source)).then(() => {
    const node = new AudioWorkletNode(audio, 'blocks', { numberOfInputs: 0, outputChannelCount: [1] });
    node.port.onmessage = (event) => {
      const samples = new Float32Array(event.data.samples);
      node.port.postMessage(samples, [samples.buffer]);
    };
    node.connect(audio.destination);
    audio.resume();
    document.title = 'ready';
  });
});
</script>`;

// The main thread's share of a core in a bare page, after a key.
async function barePage(file) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage('about:blank');
    await page.navigate('file://' + file);
    await page.press(KEY_X);
    await poll('the page ready', () => page.evaluate('document.title.startsWith("ready")'), 10000);
    await sleep(1000);
    return (await pageCpuOver(browser, seconds)).main;
  } finally {
    await browser.close();
  }
}

// A game page's logo, its main thread's share and its canvas: { share, place,
// shown }. With `sound` false the Sound button is pressed before the start.
async function logo(file, sound) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage('about:blank');
    await page.navigate('file://' + file);
    await poll('the page ready', () => page.evaluate('Module.brimmelPage.diagnostics().ready'), 10000);
    if (!sound) await page.evaluate('document.getElementById("sound").click()');
    await page.press(KEY_X);
    // The screen is full after 24 rows; from then on every row scrolls it.
    await poll('the logo scrolling', () => page.evaluate(
      'Module.brimmelPage.diagnostics().pictures > 40'), 20000);
    const share = (await pageCpuOver(browser, seconds)).main;
    const canvas = await page.evaluate(`(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return { place: { width: box.width, height: box.height },
        shown: Module.brimmelPage.diagnostics().shown,
        audio: Module.brimmelPage.diagnostics().audioState };
    })()`);
    if ((canvas.audio === 'running') !== sound) throw new Error(`the sound is ${canvas.audio}`);
    return { share, ...canvas };
  } finally {
    await browser.close();
  }
}

const shares = (list) => list.map((s) => s.toFixed(1)).join(' ');
const range = (list) => `${Math.min(...list).toFixed(2)}–${Math.max(...list).toFixed(2)}`;

// The place the game's page gives its canvas in a fresh headless window.
const DEFAULT_PLACE = { width: 609, height: 457 };

// Every run takes each game page's logo (sound on, then off), the row page
// and the worklet page in turn; then each page's shares, and each logo's as
// multiples of the row page's in the same run.
async function measure(work) {
  const rows = path.join(work, 'rows.html');
  let place = DEFAULT_PLACE;
  fs.writeFileSync(rows, rowsPage(place));
  const worklet = path.join(work, 'worklet.html');
  fs.writeFileSync(worklet, workletPage);
  const logos = gamePages.map((file) => ({ file, on: [], off: [], canvas: null }));
  const floor = { rows: [], worklet: [] };
  for (let run = 0; run < runs; ++run) {
    for (const entry of logos) {
      for (const sound of [true, false]) {
        const measured = await logo(entry.file, sound);
        entry[sound ? 'on' : 'off'].push(measured.share);
        if (entry.canvas) continue;
        entry.canvas = measured;
        if (entry === logos[0]) {
          place = measured.place;
          fs.writeFileSync(rows, rowsPage(place));
        }
      }
    }
    floor.rows.push(await barePage(rows));
    floor.worklet.push(await barePage(worklet));
  }
  console.log(`${seconds} s each, ${runs} runs`);
  console.log(`${`a row 17 times a second, ${place.width} by ${place.height} CSS px`.padEnd(44)}` +
    ` main thread ${shares(floor.rows)} % of a core`);
  console.log(`${'worklet blocks, 47 round trips a second'.padEnd(44)}` +
    ` main thread ${shares(floor.worklet)} % of a core`);
  const ratios = (list) => list.map((s, i) => s / floor.rows[i]);
  for (const { file, on, off, canvas } of logos) {
    const same = canvas.place.width === place.width && canvas.place.height === place.height;
    console.log(`the logo of ${file}: canvas ${canvas.place.width}x${canvas.place.height} CSS px, ` +
      `drawn at ${canvas.shown.width}x${canvas.shown.height}` +
      (same ? '' : ' (not the row page\'s place)'));
    console.log(`${'  sound on'.padEnd(44)} main thread ${shares(on)} % of a core`);
    console.log(`${'  sound off'.padEnd(44)} main thread ${shares(off)} % of a core`);
    console.log(`  logo / row page, run by run: sound on ${range(ratios(on))}, ` +
      `sound off ${range(ratios(off))}`);
  }
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-floor-'));
  try {
    await measure(work);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('measure-web-floor:', error.message);
  process.exit(1);
});
