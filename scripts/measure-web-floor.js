// What the page's two steady costs come to on their own, in bare pages with
// nothing of the game: a 720 by 400 canvas that takes one new text row 17
// times a second (the logo's scroll), drawn on the canvas element and on an
// OffscreenCanvas; and an AudioWorklet that asks the page for blocks of
// 1,024 samples and is answered with a transferred buffer, 47 times a second
// at 48 kHz, as the tone worklet is. The main thread's CPU of each, from
// /proc, in headless Chromium.
// Game pages given after them have their logo measured in the same run
// (from one second after the start key), so that a page is held to the floor
// of the same browser on the same machine at the same time.
//   node measure-web-floor.js [SECONDS] [RUNS] [GAME_PAGE.html...]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, poll } = require('../tests/support/devtools.js');
const { pageCpuOver } = require('./page_cpu.js');

const seconds = Number(process.argv[2] || 6);
const runs = Number(process.argv[3] || 3);
const gamePages = process.argv.slice(4);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const rowsPage = (offscreen) => `<!doctype html><title>rows</title>
<canvas id="screen" width="720" height="400" style="width:1066px;height:800px"></canvas><script>
const canvas = document.getElementById('screen');
const surface = ${offscreen ? 'canvas.transferControlToOffscreen()' : 'canvas'};
const context = surface.getContext('2d', { alpha: false });
const image = new ImageData(720, 400);
let row = 0;
document.title = 'ready';
setInterval(() => {
  image.data[0] = row; image.data[3] = 255;
  context.putImageData(image, 0, 0, 0, (row++ % 24) * 16, 720, 16);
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

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-floor-'));
  const pages = [
    ['a row 17 times a second, canvas element', 'canvas.html', rowsPage(false)],
    ['a row 17 times a second, OffscreenCanvas', 'offscreen.html', rowsPage(true)],
    ['worklet blocks, 47 round trips a second', 'worklet.html', workletPage],
  ];
  // Each page's main-thread share, a run of each in turn.
  const measured = [
    ...pages.map(([what, name, html]) => {
      fs.writeFileSync(path.join(work, name), html);
      return { what, url: 'file://' + path.join(work, name), ready: 'document.title === "ready"' };
    }),
    ...gamePages.map((file) => ({ what: `the logo of ${file}`, url: 'file://' + path.resolve(file),
      ready: 'Module.brimmelPage.diagnostics().started' })),
  ].map((entry) => ({ ...entry, shares: [] }));
  try {
    for (let run = 0; run < runs; ++run) {
      for (const entry of measured) {
        const browser = await Browser.launch();
        try {
          const page = await browser.newPage('about:blank');
          await page.navigate(entry.url);
          await sleep(300);
          await page.press({ code: 'KeyX', key: 'x', text: 'x', keyCode: 88 });
          await poll('the page ready', () => page.evaluate(entry.ready), 10000);
          await sleep(1000);
          entry.shares.push((await pageCpuOver(browser, seconds)).main);
        } finally {
          await browser.close();
        }
      }
    }
    for (const { what, shares } of measured) {
      console.log(`${what.padEnd(42)} main thread ${shares.map((s) => s.toFixed(1)).join(' ')} %` +
        ` of a core (${seconds} s each)`);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('measure-web-floor:', error.message);
  process.exit(1);
});
