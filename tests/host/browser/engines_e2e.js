// The core game of browser_e2e in another engine: Firefox ESR over
// Marionette, or WebKit (MiniBrowser) over WebKitWebDriver under Xvfb, each
// playing into a PulseAudio null sink of its own; in Firefox also the whole
// game and an early ending as a screen reader hears them through the live
// regions (support/live_regions.js). Exits 77, saying why,
// where the engine or what it needs is not installed.
//   node engines_e2e.js firefox|webkit PAGE.html PICTURE_TEXT BROWSER_TITLE_PICTURE
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { coreGame } = require('../../support/page_checks.js');
const {
  marionetteListener, screenReaderGame, screenReaderEnding,
} = require('../../support/live_regions.js');
const { Marionette, firefoxPath } = require('../../support/marionette.js');
const { pulseaudioInstalled, startPulseSink } = require('../../support/pulse_sink.js');
const { WebKit, miniBrowserPath, webkitDriverPath } = require('../../support/webkit_driver.js');

const [engine, ...files] = process.argv.slice(2);
const [pagePath, pictureText, titlePicture] = files.map((file) => path.resolve(file));
const installed = (command) => spawnSync('sh', ['-c', `command -v ${command}`]).status === 0;

const ENGINES = {
  firefox: {
    missing: () => (firefoxPath() ? null : 'Firefox ESR (firefox-esr)'),
    launch: (env) => Marionette.launch(env),
    heard: async (driver, pageUrl) => {
      await screenReaderGame(await marionetteListener(driver, pageUrl));
      await screenReaderEnding(await marionetteListener(driver, pageUrl));
    },
  },
  webkit: {
    missing: () => (!webkitDriverPath() || !miniBrowserPath() ? 'WebKitWebDriver (webkit2gtk-driver)'
      : !installed('Xvfb') ? 'Xvfb (xvfb)' : !installed('dbus-daemon') ? 'dbus-daemon (dbus-daemon)' : null),
    launch: (env) => WebKit.launch(env),
  },
};

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

(async () => {
  const chosen = ENGINES[engine];
  if (!chosen) throw new Error(`no engine "${engine}"`);
  const missing = chosen.missing();
  if (missing) skip(`${missing} is not installed`);
  if (!pulseaudioInstalled()) skip('PulseAudio (pulseaudio), for the sound, is not installed');
  if (!fs.existsSync(pagePath)) throw new Error(`${pagePath} was not built`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `brimmel-${engine}-e2e-`));
  const pulse = await startPulseSink();
  let browser = null;
  try {
    browser = await chosen.launch(pulse.env);
    await browser.navigate('file://' + pagePath);
    await coreGame(browser, { pictureText, titlePicture, work });
    if (chosen.heard) await chosen.heard(browser, 'file://' + pagePath);
  } finally {
    if (browser) await browser.close();
    await pulse.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${engine}_e2e: passed`);
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
