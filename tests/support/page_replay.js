// Watching a recording in the page, for the tests that drive it over the
// DevTools protocol: opened with "Open recording" it comes back in the
// page's link saying "Click to watch", a click starts the replay, and the
// page says at the end how it compared.
'use strict';

const { poll } = require('./devtools.js');
const { fail } = require('./page_checks.js');

const diagnostics = (page) => page.evaluate('Module.brimmelPage.diagnostics()');
// An opened or dropped recording reloads the page: an expression asked
// while it reloads has no page to answer it, and counts as false.
const acrossReload = (page, expression) => page.evaluate(expression).catch(() => false);
const outcomeLine = (page) => page.evaluate('document.getElementById("replay-outcome").textContent');

// The recording in `file` given to the page's file picker; the link the
// page comes back with, once it says "Click to watch".
async function openRecording(page, file) {
  const { result } = await page.send('Runtime.evaluate',
    { expression: 'document.querySelector("input[type=file]")' });
  await page.send('DOM.setFileInputFiles', { files: [file], objectId: result.objectId });
  await poll('Click to watch', () => acrossReload(page,
    'location.hash.startsWith("#replay=") && ' +
    'document.getElementById("start").textContent === "Click to watch"'), 10000)
    .catch(() => fail('the opened recording never came back as a link saying "Click to watch"'));
  return page.evaluate('location.href');
}

// Returns once the start line says "Click to watch".
async function offeredToWatch(page) {
  await poll('Click to watch', () => acrossReload(page,
    'document.getElementById("start").textContent === "Click to watch"'), 10000)
    .catch(() => fail('the page never said "Click to watch"'));
}

// A click on the start line, as a player's, once it says "Click to watch".
async function clickToWatch(page) {
  await offeredToWatch(page);
  await page.click('#start');
}

// How the replay compared, once the page has ended it; `ms` bounds a replay
// in real time on a busy machine.
async function replayEnds(page, ms) {
  await poll('the end of the replay', async () => (await diagnostics(page)).ended, ms)
    .catch(() => fail('the replay never ended'));
  return page.evaluate('Module.brimmelRecordings.outcome');
}

module.exports = {
  diagnostics, acrossReload, outcomeLine, openRecording, offeredToWatch, clickToWatch, replayEnds,
};
