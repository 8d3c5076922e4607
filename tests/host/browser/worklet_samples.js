// The tone worklet renders, sample for sample, what the tone renderer
// renders behind a sound device: the logo's first seconds, their tone
// changes stamped as the page stamps them, rendered through the page's own
// worklet and module in an OfflineAudioContext in headless Chromium, against
// the samples logo_tone_samples makes of the same changes on the virtual
// host. Exits 77 where Chromium is not installed.
//   node worklet_samples.js PAGE.html LOGO_TONE_SAMPLES
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, chromiumPath } = require('../../support/devtools.js');

const SECONDS = 4;
const [pagePath, logoToneSamples] = process.argv.slice(2).map((p) => path.resolve(p));

function fail(message) {
  throw new Error(message);
}

(async () => {
  if (!chromiumPath()) {
    console.log('skipped: Chromium is not installed');
    process.exit(77);
  }
  if (!fs.existsSync(pagePath)) fail(`${pagePath} was not built`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-worklet-'));
  const browser = await Browser.launch();
  try {
    const messagesFile = path.join(work, 'messages.json');
    const samplesFile = path.join(work, 'samples.s16');
    const made = spawnSync(logoToneSamples, [String(SECONDS), messagesFile, samplesFile],
      { encoding: 'utf8' });
    if (made.status !== 0) fail(`logo_tone_samples failed: ${made.stderr}`);
    const messages = JSON.parse(fs.readFileSync(messagesFile, 'utf8'));
    const expected = fs.readFileSync(samplesFile);
    const sounding = new Int16Array(expected.buffer, expected.byteOffset, expected.length / 2)
      .filter((sample) => sample !== 0).length;
    if (messages.length < 50 || sounding < expected.length / 4) {
      fail(`the logo's first ${SECONDS} s gave only ${messages.length} changes and ` +
        `${sounding} sounding samples`);
    }

    const page = await browser.newPage('file://' + pagePath);
    // Every change reaches the worklet before the first quantum, as the
    // report that follows them shows; then the context renders.
    const result = await page.evaluate(`(async () => {
      const expected = Uint8Array.from(atob(${JSON.stringify(expected.toString('base64'))}),
        (c) => c.charCodeAt(0));
      const samples = new Int16Array(expected.buffer);
      const context = new OfflineAudioContext(1, samples.length, 48000);
      const tones = await Module.brimmelPage.startTones(context, context.destination);
      ${JSON.stringify(messages)}.forEach((message) => tones.post([message]));
      await tones.report();
      const rendered = (await context.startRendering()).getChannelData(0);
      let differ = 0;
      let first = -1;
      for (let i = 0; i < samples.length; ++i) {
        if (rendered[i] !== samples[i] / 32768) {
          if (first < 0) first = i;
          differ += 1;
        }
      }
      const report = await tones.report();
      return { differ, first, got: first < 0 ? 0 : rendered[first] * 32768,
        wanted: first < 0 ? 0 : samples[first], changes: report.changes, late: report.late };
    })()`);
    if (result.changes !== messages.length || result.late !== 0) {
      fail(`the worklet applied ${result.changes} of ${messages.length} changes, ${result.late} late`);
    }
    if (result.differ !== 0) {
      fail(`${result.differ} samples differ, the first at sample ${result.first}: ` +
        `${result.got} where the tone renderer gives ${result.wanted}`);
    }
    console.log(`ok: ${expected.length / 2} samples of the logo (${messages.length} changes) ` +
      'rendered by the worklet as by the tone renderer');
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
