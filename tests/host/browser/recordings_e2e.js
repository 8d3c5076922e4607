// The page's recordings in headless Chromium, over the DevTools protocol:
// a winning game recorded on the virtual host, opened with "Open
// recording", comes back in the page's link, compressed (a link of well
// under a kilobyte), shows "Click to watch", replays in the page with no
// key of the player's, says it replayed exactly and ends on the farewell; a
// game played in the page
// to the village, saved with "Save recording", replays exactly on the
// virtual host (brimmel --replay FILE --check); and "Share" makes a link to
// the page that holds that game.
//   node recordings_e2e.js PAGE.html PICTURE_TEXT BRIMMEL WINNING_GAME_FILES
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser, poll } = require('../../support/devtools.js');
const { picturePng } = require('../../support/page_checks.js');

const [pagePath, pictureText, brimmel, winningGameFiles] =
  process.argv.slice(2).map((p) => path.resolve(p));
const pageUrl = 'file://' + pagePath;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-recordings-e2e-'));
const downloads = path.join(work, 'downloads');

// Generous: the winning game replays in real time, about 40 s, on a busy machine.
const LONG = 120000;
const KEYS = {
  x: { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 },
  space: { code: 'Space', key: ' ', text: ' ', keyCode: 32 },
};
const HERO = '\u263B'; // ☻

function fail(message) {
  throw new Error(message);
}

async function screenRows(page) {
  const file = path.join(work, 'screen.png');
  fs.writeFileSync(file, await picturePng(page));
  const result = spawnSync(pictureText, [file], { encoding: 'utf8' });
  if (result.status !== 0) fail(`picture_text failed: ${result.stderr}`);
  return result.stdout.split('\n');
}
async function expectScreen(page, what, test, ms = LONG) {
  let rows = [];
  try {
    return await poll(what, async () => {
      rows = await screenRows(page);
      return test(rows) ? rows : null;
    }, ms, 200);
  } catch (error) {
    fail(`${error.message}; the screen was:\n${rows.join('\n')}`);
  }
}
const showing = (text) => (rows) => rows.some((row) => row.includes(text));
const diagnostics = (page) => page.evaluate('Module.brimmelPage.diagnostics()');
const textOf = (link) => zlib.inflateRawSync(Buffer.from(link.split('#replay=')[1], 'base64url')).toString();

// --- The winning game opened with "Open recording", and watched.
async function openAndWatch(browser) {
  const made = spawnSync(winningGameFiles, [work], { encoding: 'utf8' });
  if (made.status !== 0) fail(`winning_game_files failed: ${made.stderr}`);
  const file = path.join(work, 'game.brimrec');
  const recording = fs.readFileSync(file, 'utf8');
  const page = await browser.newPage(pageUrl);
  const { result } = await page.send('Runtime.evaluate',
    { expression: 'document.querySelector("input[type=file]")' });
  await page.send('DOM.setFileInputFiles', { files: [file], objectId: result.objectId });
  await poll('Click to watch', () => page.evaluate(
    'location.hash.startsWith("#replay=") && ' +
    'document.getElementById("start").textContent === "Click to watch"'), 10000)
    .catch(() => fail('the opened recording never came back as a link saying "Click to watch"'));
  const link = await page.evaluate('location.href');
  if (textOf(link) !== recording) fail('the link holds another recording than the one opened');
  if (link.length - pageUrl.length > 1024) fail(`the link is ${link.length} characters`);
  console.log(`ok: the opened recording comes back as a link ${link.length - pageUrl.length} ` +
    'characters past the page\'s address, saying "Click to watch"');
  // A click on the start line, as a player's.
  const [x, y] = await page.evaluate(`(() => {
    const r = document.getElementById('start').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }
  // Keys of the player's, were they to reach the game, would start the
  // village early and the replay would depart.
  await expectScreen(page, 'the logo', (rows) => (rows[1] || '').startsWith(' R  G'), 20000);
  await page.press(KEYS.space);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await page.press(KEYS.x);
  await poll('the end of the replay', async () => (await diagnostics(page)).ended, LONG)
    .catch(() => fail('the replay never ended'));
  const outcome = await page.evaluate('Module.brimmelRecordings.outcome');
  if (outcome !== 'replayed exactly') fail(`the page says the recording ${outcome}`);
  const line = await page.evaluate('document.getElementById("replay-outcome").textContent');
  if (line !== 'The game replayed exactly.') fail(`the page's line reads "${line}"`);
  await expectScreen(page, 'the farewell',
    showing('The brave warrior walks off into the sunset, seeking the next great'), 5000);
  console.log('ok: the link replays the winning game exactly in the page, to the farewell');
}

// --- A game played in the page, saved and shared.
async function saveAndShare(browser) {
  const page = await browser.newPage(pageUrl);
  await poll('the start line', () => page.evaluate('!document.getElementById("start").hidden'), 10000)
    .catch(() => fail('the start line never showed'));
  await page.press(KEYS.x); // starts the game, used up
  await expectScreen(page, 'the logo', (rows) => (rows[1] || '').startsWith(' R  G'));
  await page.press(KEYS.x);
  await expectScreen(page, 'the title', showing('The Saga Of Brimmel'));
  await page.press(KEYS.x);
  await expectScreen(page, 'the village', showing(HERO));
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

  await page.evaluate('document.getElementById("share").click()');
  const link = await poll('the shared link', () => page.evaluate('Module.brimmelRecordings.sharedLink'), 10000)
    .catch(() => fail('Share made no link'));
  if (!link.startsWith(pageUrl + '#replay=')) fail(`the shared link is ${link}`);
  // The same game: only the end line, with the time it was taken, differs.
  const withoutEnd = (text) => text.split('\n').filter((l) => !l.startsWith('end ')).join('\n');
  if (withoutEnd(textOf(link)) !== withoutEnd(fs.readFileSync(file, 'utf8'))) {
    fail('the shared link holds another game than the saved recording');
  }
  console.log('ok: Share makes a link to the page that holds the game');
}

(async () => {
  const browser = await Browser.launch();
  try {
    fs.mkdirSync(downloads);
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await saveAndShare(browser);
    await openAndWatch(browser);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log('recordings_e2e: passed');
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
