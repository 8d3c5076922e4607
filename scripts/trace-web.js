// Where the page's main thread spends its time in the logo, from a trace of
// headless Chromium (Tracing with the devtools.timeline, v8 and toplevel
// categories): its tasks by kind, how many a second and how long each, and
// the events that take the most time of their own. Tracing costs time too,
// so the totals run above what /proc gives (measure-web-floor.js); compare
// traces with traces.
//   node trace-web.js PAGE.html [SECONDS] [on|off]   (the sound; on unless off)
'use strict';

const path = require('path');
const { Browser, poll } = require('../tests/support/devtools.js');

const pagePath = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 5);
const sound = process.argv[4] !== 'off';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const KEY_X = { code: 'KeyX', key: 'x', text: 'x', keyCode: 88 };
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8',
  'v8.execute', 'toplevel', 'blink', 'cc'];
// What names a task, most telling first: the first of these found inside it.
const TASK_KINDS = ['TimerFire', 'MessagePort::Accept', 'CanvasResourceDispatcher::DispatchFrame',
  'FunctionCall', 'RunMicrotasks', 'Receive mojo message'];

// The trace's events over `seconds` of the logo.
async function traceLogo() {
  const browser = await Browser.launch();
  const events = [];
  let complete;
  const completed = new Promise((resolve) => { complete = resolve; });
  browser.on((message) => {
    if (message.method === 'Tracing.dataCollected') events.push(...message.params.value);
    if (message.method === 'Tracing.tracingComplete') complete();
  });
  try {
    const page = await browser.newPage('about:blank');
    await page.navigate('file://' + pagePath);
    await poll('the page ready', () => page.evaluate('Module.brimmelPage.diagnostics().ready'), 10000);
    if (!sound) await page.evaluate('document.getElementById("sound").click()');
    await page.press(KEY_X);
    await poll('the logo scrolling', () => page.evaluate(
      'Module.brimmelPage.diagnostics().pictures > 40'), 20000);
    await browser.send('Tracing.start', {
      traceConfig: { includedCategories: CATEGORIES }, transferMode: 'ReportEvents',
    });
    await sleep(seconds * 1000);
    await browser.send('Tracing.end');
    await completed;
  } finally {
    await browser.close();
  }
  return events;
}

// The complete events of the busiest renderer main thread, in order, each
// with `self`, its time less its children's, in µs.
function mainThreadEvents(events) {
  const mains = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' &&
    e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const threads = new Map();
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.ph !== 'X' || e.dur === undefined || !mains.has(thread)) continue;
    if (!threads.has(thread)) threads.set(thread, []);
    threads.get(thread).push(e);
  }
  const busy = (list) => list.reduce((sum, e) => sum + e.dur, 0);
  const list = [...threads.values()].sort((a, b) => busy(b) - busy(a))[0] || [];
  list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const open = [];
  for (const e of list) {
    while (open.length && open[open.length - 1].ts + open[open.length - 1].dur <= e.ts) open.pop();
    e.self = e.dur;
    e.task = open.length ? open[0].task : e;
    if (open.length) open[open.length - 1].self -= e.dur;
    open.push(e);
  }
  return list;
}

function label(e) {
  const data = (e.args && e.args.data) || {};
  return data.functionName ? `${e.name} ${data.functionName}` : e.name;
}

function add(map, key, us) {
  const entry = map.get(key) || { count: 0, us: 0 };
  entry.count += 1;
  entry.us += us;
  map.set(key, entry);
}

(async () => {
  const list = mainThreadEvents(await traceLogo());
  const kinds = new Map();
  const kindOf = new Map();
  for (const e of list) {
    const rank = TASK_KINDS.indexOf(e.name);
    const kind = kindOf.get(e.task);
    if (rank >= 0 && (kind === undefined || TASK_KINDS.indexOf(kind) > rank)) kindOf.set(e.task, e.name);
  }
  const tasks = list.filter((e) => e.task === e);
  for (const task of tasks) add(kinds, kindOf.get(task) || `other ${task.name}`, task.dur);
  const selves = new Map();
  for (const e of list) add(selves, label(e), e.self);

  const total = tasks.reduce((sum, e) => sum + e.dur, 0);
  const perSecond = (us) => (us / 1000 / seconds).toFixed(2).padStart(6);
  console.log(`logo, sound ${sound ? 'on' : 'off'}: main thread busy ${perSecond(total)} ms/s ` +
    `in ${(tasks.length / seconds).toFixed(0)} tasks/s (traced, ${seconds} s)`);
  console.log('tasks by kind:');
  for (const [kind, { count, us }] of [...kinds].sort((a, b) => b[1].us - a[1].us).slice(0, 8)) {
    console.log(`  ${perSecond(us)} ms/s ${(count / seconds).toFixed(1).padStart(6)}/s ` +
      `${(us / count).toFixed(0).padStart(5)} µs each  ${kind}`);
  }
  console.log('events by their own time:');
  for (const [name, { count, us }] of [...selves].sort((a, b) => b[1].us - a[1].us).slice(0, 15)) {
    console.log(`  ${perSecond(us)} ms/s ${(count / seconds).toFixed(1).padStart(6)}/s  ${name}`);
  }
})().catch((error) => {
  console.error('trace-web:', error.message);
  process.exit(1);
});
