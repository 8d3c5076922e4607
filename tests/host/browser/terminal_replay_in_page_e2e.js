// A game recorded in a real terminal replays in the page: the winning game
// that terminal_record_e2e played with real keys in tmux, kept with the
// picture the terminal showed last, is opened in headless Chromium with
// "Open recording", watched, says it replayed exactly, and ends on that
// picture's text.
//   node terminal_replay_in_page_e2e.js PAGE.html PICTURE_TEXT FOLDER
// FOLDER holds win.brimrec and win.screen (the terminal's 25 rows).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('../../support/devtools.js');
const { fail, screenReader, trimmed } = require('../../support/page_checks.js');
const { openRecording, clickToWatch, replayEnds } = require('../../support/page_replay.js');

const [pagePath, pictureText, folder] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brimmel-terminal-in-page-'));
const { expectScreen } = screenReader(pictureText, work);

// The winning game replays in real time, about 40 s, on a busy machine.
const LONG = 120000;

// Rows as text without trailing blanks, 25 of them.
const picture = (rows) => Array.from({ length: 25 }, (_, i) => trimmed(rows[i]));

(async () => {
  const recording = path.join(folder, 'win.brimrec');
  const screenFile = path.join(folder, 'win.screen');
  for (const file of [recording, screenFile]) {
    if (!fs.existsSync(file)) fail(`${file} is missing: terminal_record_e2e keeps it`);
  }
  const terminalShowed = picture(fs.readFileSync(screenFile, 'utf8').split('\n'));
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage('file://' + pagePath);
    await openRecording(page, recording);
    await clickToWatch(page);
    const outcome = await replayEnds(page, LONG);
    if (outcome !== 'replayed exactly') fail(`the page says the terminal's recording ${outcome}`);
    console.log('ok: the terminal\'s winning game replays exactly in the page');
    // The page's cursor blinks where tmux's capture shows none, and its cell
    // reads '?' while lit: the picture is awaited through a dark phase.
    let differing = [];
    await expectScreen(page, "the terminal's last picture", (rows) => {
      const pageShowed = picture(rows);
      differing = terminalShowed.flatMap((row, i) => (row === pageShowed[i] ? [] :
        [`row ${i + 1}: terminal "${row}", page "${pageShowed[i]}"`]));
      return differing.length === 0;
    }, 5000).catch(() => fail(`the page ends on another picture:\n${differing.join('\n')}`));
    console.log(`ok: the page ends on the terminal's last picture: "${terminalShowed[0]}"`);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log('terminal_replay_in_page_e2e: passed');
})().catch((error) => {
  console.error('FAIL:', error.message);
  process.exit(1);
});
