// The page's recordings in headless Chromium, over the DevTools protocol:
// a winning game recorded on the virtual host, opened with "Open
// recording", comes back in the page's link, compressed (a link of well
// under a kilobyte), shows "Click to watch", replays in the page with no
// key of the player's (Space holds it still until Space again, and no other
// key goes on or reaches the game), says it replayed exactly and ends on the
// farewell; a game played in the page to the village, saved with "Save
// recording", replays exactly on the virtual host (brimmel --replay FILE
// --check); and "Share" makes a link to the page that holds that game. Then
// the ways a replay ends short or a recording is refused: Esc stops one; the
// picker refuses a file of 3 MB that is no recording with the reader's line;
// a recording with a key taken out, dropped onto the page, says where it
// departed, and one with a riddle answer taken out stops where the game
// waits for it; a damaged link is refused.
//   node recordings_e2e.js PAGE.html PICTURE_TEXT BRIMMEL WINNING_GAME_FILES
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser, poll } = require('../../support/devtools.js');
const { fail, screenReader, showing } = require('../../support/page_checks.js');
const {
  diagnostics, outcomeLine, openRecording, offeredToWatch, clickToWatch, replayEnds: endOf,
} = require('../../support/page_replay.js');

const [pagePath, pictureText, brimmel, winningGameFiles] =
  process.argv.slice(2).map((p) => path.resolve(p));
const pageUrl = 'file://' + pagePath;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-recordings-e2e-'));
const downloads = path.join(work, 'downloads');
const { expectScreen } = screenReader(pictureText, work);

// Generous: the winning game replays in real time, about 40 s, on a busy machine.
const LONG = 120000;
const KEYS = {
  x: { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 },
  six: { code: 'Digit6', key: '6', text: '6', keyCode: 54 },
  space: { code: 'Space', key: ' ', text: ' ', keyCode: 32 },
  escape: { code: 'Escape', key: 'Escape', keyCode: 27 },
};
const HERO = '\u263B'; // ☻

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const replayEnds = (page) => endOf(page, LONG);
const textOf = (link) => zlib.inflateRawSync(Buffer.from(link.split('#replay=')[1], 'base64url')).toString();

// --- The winning game opened with "Open recording", and watched.
async function openAndWatch(browser) {
  const made = spawnSync(winningGameFiles, [work], { encoding: 'utf8' });
  if (made.status !== 0) fail(`winning_game_files failed: ${made.stderr}`);
  const file = path.join(work, 'game.brimrec');
  const recording = fs.readFileSync(file, 'utf8');
  const page = await browser.newPage(pageUrl);
  const link = await openRecording(page, file);
  if (textOf(link) !== recording) fail('the link holds another recording than the one opened');
  if (link.length - pageUrl.length > 1024) fail(`the link is ${link.length} characters`);
  console.log(`ok: the opened recording comes back as a link ${link.length - pageUrl.length} ` +
    'characters past the page\'s address, saying "Click to watch"');
  await clickToWatch(page);
  // Keys of the player's, were they to reach the game, would end the logo
  // or the title early and the replay would depart. The wait is on the
  // page's own count of pictures, not on a picture: the recorded key ends
  // the logo at once, and a busy machine's screenshots can miss it.
  await poll('the replay under way', async () => {
    const report = await diagnostics(page);
    return report.started && report.pictures > 0;
  }, LONG).catch(() => fail('the replay never drew a picture'));
  await page.press(KEYS.space);
  const heldAt = (await diagnostics(page)).clockMs;
  for (const key of [KEYS.x, KEYS.six]) {
    await pause(500);
    await page.press(key);
  }
  await pause(500);
  if ((await diagnostics(page)).clockMs !== heldAt) fail('Space did not hold the replay still');
  await page.press(KEYS.space);
  await poll('the replay going on', async () => (await diagnostics(page)).clockMs > heldAt, LONG)
    .catch(() => fail('Space again did not let the replay go on'));
  console.log('ok: Space holds the replay still, past other keys, until Space again');
  const outcome = await replayEnds(page);
  if (outcome !== 'replayed exactly') fail(`the page says the recording ${outcome}`);
  const line = await outcomeLine(page);
  if (line !== 'The game replayed exactly.') fail(`the page's line reads "${line}"`);
  await expectScreen(page, 'the farewell',
    showing('The brave warrior walks off into the sunset, seeking the next great'), 5000);
  console.log('ok: the link replays the winning game exactly in the page, to the farewell');
  return { link, recording };
}

function fileOf(name, content) {
  const file = path.join(work, name);
  fs.writeFileSync(file, content);
  return file;
}

// A recording of `lines` dropped onto a page of its own and watched: how the
// replay ended, which the line under the picture says too.
async function watchDropped(browser, lines) {
  const page = await browser.newPage(pageUrl);
  await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
  const data = { items: [], dragOperationsMask: 1, files: [fileOf('cut.brimrec', lines.join('\n'))] };
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await page.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
  }
  await clickToWatch(page);
  const outcome = await replayEnds(page);
  const line = await outcomeLine(page);
  if (line !== `The game ${outcome}.`) fail(`the page's line reads "${line}" where the replay ${outcome}`);
  return outcome;
}

// --- The ways a replay ends short, or a recording is refused: each opens a
// page of its own and says what it saw.
const shortEnds = [
  ['Esc stops the replay', async (browser, { link }) => {
    const page = await browser.newPage(link);
    await clickToWatch(page);
    await poll('the replay under way', async () => (await diagnostics(page)).clockMs > 1000, LONG);
    await page.press(KEYS.escape);
    const outcome = await replayEnds(page);
    if (!/^stopped at look \d+, exact so far$/.test(outcome)) fail(`Esc: the recording ${outcome}`);
    return outcome;
  }],
  ['the picker refuses 3 MB that is no recording', async (browser) => {
    const page = await browser.newPage(pageUrl);
    await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
    const { result } = await page.send('Runtime.evaluate',
      { expression: 'document.querySelector("input[type=file]")' });
    await page.send('DOM.setFileInputFiles', { objectId: result.objectId,
      files: [fileOf('notes.txt', 'a shopping list\n'.repeat(200000))] });
    const refusal = await poll('the refusal', () => page.evaluate('Module.brimmelRecordings.refusal'),
      10000).catch(() => fail('a file that is no recording was not refused'));
    if (!/^notes\.txt:1: [^\n]+$/.test(refusal)) fail(`the refusal reads "${refusal}"`);
    if (await outcomeLine(page) !== `brimmel: ${refusal}`) fail(`the line reads "${await outcomeLine(page)}"`);
    if (await page.evaluate('location.hash') !== '') fail('a file that is no recording went into the link');
    return refusal;
  }],
  ['the picker reads no file of more than 4 MB', async (browser) => {
    const page = await browser.newPage(pageUrl);
    await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
    const { result } = await page.send('Runtime.evaluate',
      { expression: 'document.querySelector("input[type=file]")' });
    await page.send('DOM.setFileInputFiles', { objectId: result.objectId,
      files: [fileOf('big.brimrec', 'brimrec 1\n'.padEnd(4 * 1024 * 1024 + 1, 'x'))] });
    const refusal = await poll('the refusal', () => page.evaluate('Module.brimmelRecordings.refusal'),
      10000).catch(() => fail('a file of more than 4 MB was not refused'));
    if (refusal !== 'big.brimrec: longer than 4194304 bytes, not a recording') {
      fail(`the refusal reads "${refusal}"`);
    }
    return refusal;
  }],
  ['a dropped recording with a key taken out says where it departed', async (browser, { recording }) => {
    const lines = recording.split('\n');
    const cut = lines.findIndex((line) => line.startsWith('press '));
    const outcome = await watchDropped(browser, lines.filter((line, i) => i !== cut));
    if (!/^departed from the recording at checkpoint \d+ at look \d+: /.test(outcome)) {
      fail(`a recording with a key taken out ${outcome}`);
    }
    return outcome;
  }],
  // The first riddle's answer, "d" and Enter, gone: the game waits in its
  // line read for keys that the recording has only for later looks.
  ['a dropped recording with a riddle answer taken out stops where the game waits', async (browser, { recording }) => {
    const lines = recording.split('\n');
    const answer = lines.findIndex((line) => / c100$/.test(line));
    if (answer < 0 || !/ c13$/.test(lines[answer + 1])) fail('the recording has no answer "d" and Enter');
    const look = lines[answer].split(' ')[1];
    const outcome = await watchDropped(browser, lines.filter((line, i) => i !== answer && i !== answer + 1));
    const waits = 'departed from the recording at the game waits for input that the recording ' +
      `does not have, at look ${look}, before checkpoint `;
    if (!outcome.startsWith(waits)) fail(`a recording without a riddle answer ${outcome}`);
    return outcome;
  }],
  ['a damaged link is refused', async (browser) => {
    const page = await browser.newPage(pageUrl + '#replay=not!a*recording');
    const line = await poll('the refusal', () => outcomeLine(page), 10000)
      .catch(() => fail('a damaged link was not refused'));
    if (line !== 'The game in this link could not be read.') fail(`a damaged link: "${line}"`);
    await poll('the page ready', async () => (await diagnostics(page)).ready, 10000);
    if (await page.evaluate('document.getElementById("start").textContent') === 'Click to watch') {
      fail('a damaged link offers to watch');
    }
    if (page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);
    return line;
  }],
];

// --- A game played in the page, saved and shared.
async function saveAndShare(browser) {
  const page = await browser.newPage(pageUrl);
  await poll('the start line', () => page.evaluate('!document.getElementById("start").hidden'), 10000)
    .catch(() => fail('the start line never showed'));
  await page.press(KEYS.x); // starts the game, used up
  await expectScreen(page, 'the logo', (rows) => (rows[1] || '').startsWith(' R  G'), LONG);
  await page.press(KEYS.x);
  await expectScreen(page, 'the title', showing('The Saga Of Brimmel'), LONG);
  await page.press(KEYS.x);
  await expectScreen(page, 'the village', showing(HERO), LONG);
  await page.evaluate('document.getElementById("save-recording").click()');
  const saved = await poll('the saved recording', () =>
    fs.readdirSync(downloads).find((name) => /^brimmel-\d{8}T\d{6}\.brimrec$/.test(name)), 10000)
    .catch(() => fail('Save recording wrote no brimmel-YYYYMMDDTHHMMSS.brimrec'));
  const file = path.join(downloads, saved);
  const checked = spawnSync(brimmel, [`--replay=${file}`, '--check'], { encoding: 'utf8' });
  if (checked.status !== 0 || !/^ending saved, .*: exact$/.test(checked.stdout.trim())) {
    fail(`the saved recording does not replay exactly: ${checked.stdout}${checked.stderr}`);
  }
  console.log(`ok: the saved recording replays on the virtual host: ${checked.stdout.trim()}`);

  // The clipboard, as a player who allowed it: Share writes the link there,
  // and the test reads it back.
  await browser.send('Browser.grantPermissions',
    { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.click('#share');
  const link = await poll('the shared link', () => page.evaluate('Module.brimmelRecordings.sharedLink'), 10000)
    .catch(() => fail('Share made no link'));
  if (!link.startsWith(pageUrl + '#replay=')) fail(`the shared link is ${link}`);
  // The same game: only the end line, with the time it was taken, differs.
  const withoutEnd = (text) => text.split('\n').filter((l) => !l.startsWith('end ')).join('\n');
  if (withoutEnd(textOf(link)) !== withoutEnd(fs.readFileSync(file, 'utf8'))) {
    fail('the shared link holds another game than the saved recording');
  }
  const copied = await poll('the link on the clipboard', () =>
    page.evaluate('navigator.clipboard.readText()'), 10000)
    .catch(() => fail('Share put nothing on the clipboard'));
  if (copied !== link) fail(`the clipboard holds "${copied}", not the shared link`);
  // The copied link opened again: the page reads the same game out of it.
  const opened = await browser.newPage(copied);
  await offeredToWatch(opened);
  if (await opened.evaluate('Module.brimmelRecordings.watch') !== textOf(link)) {
    fail('the copied link opens another game than the one shared');
  }
  console.log('ok: Share copies a link to the page that holds the game, and the link opens it');
}

(async () => {
  const browser = await Browser.launch();
  try {
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await saveAndShare(browser);
    const watched = await openAndWatch(browser);
    for (const [what, check] of shortEnds) console.log(`ok: ${what}: ${await check(browser, watched)}`);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log('recordings_e2e: passed');
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
