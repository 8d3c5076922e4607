// The core game of browser_e2e in another engine: Firefox ESR over
// Marionette, or WebKit (MiniBrowser) over WebKitWebDriver under Xvfb, each
// playing into a PulseAudio null sink of its own; in Firefox also the whole
// game and an early ending as a screen reader hears them through the live
// regions (support/live_regions.js). Exits 77, saying why,
// where the engine or what it needs is not installed. A game the browser
// itself broke off, in a way named below, is played once more.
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
    // WebKitGTK's web process can abort in GLib's setuid check as the start
    // key begins the page's audio, where a signal lands between GLib clearing
    // errno and reading it: the browser's own fault, which its driver's
    // output names. The game is then played once more from the start, in a
    // new browser.
    browserFault: /GLib-ERROR \*\*: [^\n]*getauxval \(\) failed/,
  },
};

// The games in a new browser of `chosen`, sounding into a sink of its own.
async function play(chosen, work) {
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
  }
}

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
  try {
    await play(chosen, work).catch(async (error) => {
      const fault = chosen.browserFault && error.message.match(chosen.browserFault);
      if (!fault) throw error;
      console.log(`the browser failed of itself ("${fault[0]}"): the game again, in a new browser`);
      await play(chosen, work);
    });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${engine}_e2e: passed`);
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
