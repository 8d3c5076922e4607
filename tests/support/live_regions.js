// The page as a screen reader hears it: a MutationObserver reports every
// change of a live region, with the page's time; then the whole winning
// game is played by keys from Enter on the start button on, and the record
// checked: the logo's one sentence and nothing else before the title, the
// plea, the question and each riddle with its choices once, no typed letter
// on its own, nothing assertive in a game that is won; Alt+R reads the
// screen and Alt+L the last announcement again without the game seeing
// either. An early ending goes to the assertive region. The games and their
// checks are the same in every engine; how the observer gets into the page
// and its record out is each engine's own (Chromium's: put in before the
// page loads, reporting through a binding, and the accessibility tree
// checked too; Firefox's over Marionette: put in once the page has loaded,
// before the start key, collected by polling).
'use strict';

const { Page, poll } = require('./devtools.js');

const LONG = 40000;

// The observer, reporting each change as a JSON text through `report`, the
// source of a function of one argument.
const observerSource = (report) => `(() => {
  const report = ${report};
  const seen = new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      const node = mutation.target.nodeType === Node.TEXT_NODE
        ? mutation.target.parentElement : mutation.target;
      const region = node && node.closest && node.closest('[aria-live]');
      if (!region) continue;
      report(JSON.stringify({ live: region.getAttribute('aria-live'),
        text: region.textContent, at: performance.now() }));
    }
  });
  seen.observe(document, { subtree: true, childList: true, characterData: true });
})()`;

const key = (code, keyName, keyCode, text) => ({ code, key: keyName, keyCode, text });
const KEYS = {
  x: key('KeyX', 'x', 88, 'x'),
  space: key('Space', ' ', 32, ' '),
  enter: key('Enter', 'Enter', 13, '\r'),
  escape: { code: 'Escape', key: 'Escape', keyCode: 27 },
  altR: { code: 'KeyR', key: 'r', keyCode: 82, modifiers: 1 },
  altL: { code: 'KeyL', key: 'l', keyCode: 76, modifiers: 1 },
};
const letter = (c) => key('Key' + c.toUpperCase(), c, c.toUpperCase().charCodeAt(0), c);
const digit = (d) => key('Digit' + d, d, 48 + Number(d), d);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
  throw new Error(message);
}

const RIDDLES = [
  ['Who is the spokesman for Drovek Games?', 'A. Tobias Wrenfield', 'B. Marla Voskin',
    'C. Uncle Borvis', 'D. Drovek Man'],
  ['What is the name of the first Drovek Game?', 'A.  The Journeys of Fimbo the Bedbug',
    'B. }{arrow }{ill: }{ill of }{arrow', 'C. /\\/umbril', 'D. \\/axtor'],
  ["In Dorian's Cold Soup, what is the motive for murder?", 'A. Greed', 'B. Passion',
    'C. Hatred', 'D. A & C'],
];
const PLEA = "'Greetings, young warrior! If you hadn't come along I don't know what I";
const QUESTION = 'would you?   (Y/N)';

// What a test asks of a page being heard, given `page` (evaluate, press)
// and `records`, which gives every change heard so far.
function listener(page, records) {
  const heardWith = async (text) =>
    (await records()).filter((h) => h.text.split('\n').includes(text));
  const hear = (what, text, ms = LONG) =>
    poll(what, async () => (await heardWith(text))[0], ms);
  return { page, records, heardWith, hear };
}

// A new Chromium tab at `pageUrl` with the observer in it before the page's
// own script runs; close() closes the tab.
async function chromiumListener(browser, pageUrl) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(browser, targetId, sessionId);
  const heard = [];
  browser.on((message) => {
    if (message.sessionId === sessionId && message.method === 'Runtime.bindingCalled' &&
        message.params.name === 'reportLiveRegion') {
      heard.push(JSON.parse(message.params.payload));
    }
  });
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Runtime.addBinding', { name: 'reportLiveRegion' });
  await page.send('Page.addScriptToEvaluateOnNewDocument',
    { source: observerSource('reportLiveRegion') });
  await page.navigate(pageUrl);
  await page.bringToFront();
  const close = () => browser.send('Target.closeTarget', { targetId });
  return { ...listener(page, async () => heard), close };
}

// Firefox's page, over Marionette, at `pageUrl`. Marionette runs a script
// only in a document that has loaded, so the observer comes in once the
// page has: before the start key, while the game has not started and every
// live region is still empty, so that nothing it could hear went by. Its
// record stays in the page and is read from there.
async function marionetteListener(driver, pageUrl) {
  await driver.navigate(pageUrl);
  await driver.evaluate(`(window.brimmelHeard = [],
    ${observerSource('(change) => window.brimmelHeard.push(change)')}, true)`);
  const before = await driver.evaluate(`({ started: Module.brimmelPage.diagnostics().started,
    said: [...document.querySelectorAll('[aria-live]')].map((r) => r.textContent).join('') })`);
  if (before.started || before.said !== '') {
    fail(`the observer came in late: ${JSON.stringify(before)}`);
  }
  const heard = [];
  const records = async () => {
    const fresh = await driver.evaluate(`window.brimmelHeard.slice(${heard.length})`);
    heard.push(...fresh.map((change) => JSON.parse(change)));
    return heard;
  };
  return listener(driver, records);
}

// As a screen reader user starts the game: Enter on the start button, once
// it shows (the game is ready); the key is used up. Gives the page's time.
async function startWithEnter(page) {
  await poll('the start button', () => page.evaluate(
    '!document.getElementById("start").hidden'), 10000);
  await page.evaluate('document.getElementById("start").focus()');
  const startedAt = await page.evaluate('performance.now()');
  await page.press(KEYS.enter);
  return startedAt;
}

// The whole winning game on a listener's page, and what a screen reader
// must hear of it.
async function screenReaderGame({ page, records, heardWith, hear }) {
  const startedAt = await startWithEnter(page);
  await hear("the logo's sentence", 'The logo is playing. Press a key.');
  await sleep(1500);
  await page.press(KEYS.x);
  const title = await hear('the title', 'The Saga Of Brimmel');
  const beforeTitle = (await records()).filter((h) => h.at > startedAt && h.at < title.at);
  if (beforeTitle.length > 1) {
    fail(`between the start key and the title: ${JSON.stringify(beforeTitle)}`);
  }
  await sleep(1000);
  await page.press(KEYS.space);
  await hear('the question', QUESTION);
  await page.press(letter('n'));
  await page.press(KEYS.enter);
  await hear('the acceptance', 'alive, with the magic gem from the cave, I will reward you greatly.');
  // While the old man's tune plays, the cave's keys wait pending and its
  // first passes take them, before any bat can move (see the terminal's).
  for (const d of '4444474777777') await page.press(digit(d));
  for (const [index, answer] of ['d', 'c', 'd'].entries()) {
    await hear(`riddle ${index + 1}`, RIDDLES[index][0]);
    await sleep(300);
    await page.press(letter(answer));
    await page.press(KEYS.enter);
  }
  const blessing = 'steal my gem! Continue on, proud stranger, for you have my blessing!';
  await hear('the blessing', blessing);
  await sleep(2000); // its tune, then the key wait

  // The reader's keys: the screen, then the last announcement again.
  const count = (await records()).length;
  await page.press(KEYS.altR);
  const screen = await poll('the screen read out', async () => (await records()).slice(count)
    .find((h) => h.text.includes('It does my heart good') && h.text.includes(blessing)), 5000);
  if (!screen.text.includes('\\______/')) fail(`Alt+R read ${JSON.stringify(screen.text)}`);
  await page.press(KEYS.altL);
  await poll('the last announcement again', async () => {
    const heard = await records();
    return heard.length > count + 1 &&
      heard[heard.length - 1].text.replace(/\u00a0$/, '').endsWith(blessing);
  }, 5000);
  await sleep(1000);
  if ((await heardWith('Thank you warrior. For getting this gem to me I shall reward you.'))
    .length) {
    fail('Alt+R or Alt+L reached the game and ended the blessing');
  }
  await page.press(KEYS.space);
  await hear('the thanks', "but it's made of GOLD!! Metal of the gods it is!");
  await page.press(KEYS.space);
  await hear('the farewell', 'challenge.');

  const once = async (what, text) => {
    const times = (await heardWith(text)).length;
    if (times !== 1) fail(`${what} heard ${times} times`);
  };
  await once('the plea', PLEA);
  await once('the question', QUESTION);
  for (const [index, riddle] of RIDDLES.entries()) {
    await once(`riddle ${index + 1}`, riddle[0]);
    const with_ = (await heardWith(riddle[0]))[0].text.split('\n');
    for (const line of riddle) {
      if (!with_.includes(line)) fail(`riddle ${index + 1} came without "${line}"`);
    }
  }
  const heard = await records();
  const typed = heard.filter((h) => /^(\? .*|[ncd])$/.test(h.text.trim()) ||
    h.text.split('\n').some((line) => line.startsWith('?')));
  if (typed.length) fail(`typing was announced: ${JSON.stringify(typed)}`);
  const assertive = heard.filter((h) => h.live === 'assertive');
  if (assertive.length) fail(`assertive in a won game: ${JSON.stringify(assertive)}`);
  if (page.errors && page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);
  console.log(`ok: a screen reader hears ${heard.length} live-region changes, ` +
    `${heard.length - 2} of them the game's announcements`);
}

// An early ending, Esc at the title and so in the village: the closing
// screen's words go to the assertive region, once.
async function screenReaderEnding({ page, records, hear }) {
  await startWithEnter(page);
  await hear("the logo's sentence", 'The logo is playing. Press a key.');
  await page.press(KEYS.x);
  await hear('the title', 'The Saga Of Brimmel');
  await page.press(KEYS.escape);
  const end = await hear('the end', 'THE END');
  if (end.live !== 'assertive') fail(`the end went to the ${end.live} region`);
  await sleep(3000); // the closing screen's message rises again and again
  const assertive = (await records()).filter((h) => h.live === 'assertive');
  if (assertive.length !== 1) fail(`assertive: ${JSON.stringify(assertive)}`);
  if (page.errors && page.errors.length) fail(`the page threw: ${page.errors.join('; ')}`);
  console.log('ok: an early ending goes to the assertive region, once');
}

// Two announcements in one task, as the game delivers one whose time ran
// out together with the next words: both are heard, in one change of the
// region. Written one after the other, the first would be replaced before
// the browser passed it on (the observer, called once the task is done,
// then sees the second text twice). Made on regions of their own, beside
// the game's.
async function twoAtOnceHeard({ page, records }) {
  const count = (await records()).length;
  await page.evaluate(`(() => {
    const regions = BrimmelLiveRegions.attach(() => '');
    regions.announce('The first words.', false);
    regions.announce('The next words.', false);
  })()`);
  const heard = await poll('the two announcements', async () => {
    const fresh = (await records()).slice(count);
    return fresh.some((h) => h.text.includes('The next words.')) ? fresh : null;
  }, 5000);
  const both = heard.filter((h) => h.text.split('\n').includes('The first words.') &&
    h.text.split('\n').includes('The next words.'));
  if (heard.length !== 1 || both.length !== 1) {
    fail(`two announcements at once were heard as ${JSON.stringify(heard)}`);
  }
  console.log('ok: two announcements at once are heard in one change');
}

// Chromium's accessibility tree on a listener's page: the polite live region,
// and the game's screen as an application with the picture in it. An
// application with a name and nothing in it is, to Orca, a control with
// nothing to enter, which it leaves in browse mode.
async function accessibilityTreeChecked({ page }) {
  const { root } = await page.send('DOM.getDocument', { depth: 0 });
  const liveOf = (node) => {
    const live = (node.properties || []).find((p) => p.name === 'live');
    return live && live.value.value;
  };
  const { nodes: statuses } = await page.send('Accessibility.queryAXTree',
    { nodeId: root.nodeId, role: 'status' });
  if (!statuses.some((node) => liveOf(node) === 'polite')) {
    fail(`no polite live region in the accessibility tree: ${JSON.stringify(statuses)}`);
  }
  const { nodes: applications } = await page.send('Accessibility.queryAXTree',
    { nodeId: root.nodeId, role: 'application' });
  const screen = applications.find((node) => node.name && node.name.value === "The game's screen");
  if (!screen) fail(`the game's screen is no application: ${JSON.stringify(applications)}`);
  if (!(screen.childIds || []).length) fail('the game\'s application holds nothing');
}

module.exports = {
  chromiumListener, marionetteListener, screenReaderGame, screenReaderEnding,
  accessibilityTreeChecked, twoAtOnceHeard,
};
