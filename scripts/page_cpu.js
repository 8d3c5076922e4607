// What a page costs, read from /proc as a user's machine would see it: the
// CPU of the busiest renderer process below a Chromium, and of its main
// thread.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');

const ticksPerSecond = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU ticks of a process and of its main thread, from /proc.
function ticks(pid) {
  const read = (file) => {
    const fields = fs.readFileSync(file, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]); // utime, stime
  };
  return { all: read(`/proc/${pid}/stat`), main: read(`/proc/${pid}/task/${pid}/stat`) };
}

// The renderer processes below the browser's.
function renderers(browserPid) {
  return fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name)).filter((pid) => {
    try {
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return cmdline.includes('--type=renderer') && !cmdline.includes('--extension-process') &&
        isBelow(Number(pid), browserPid);
    } catch (e) {
      return false;
    }
  }).map(Number);
}
function isBelow(pid, ancestor) {
  for (let at = pid; at > 1;) {
    const stat = fs.readFileSync(`/proc/${at}/stat`, 'utf8');
    const parent = Number(stat.split(') ')[1].split(' ')[1]);
    if (parent === ancestor) return true;
    at = parent;
  }
  return false;
}

// The busiest renderer's share of a core over `seconds`: { all, main } in %.
async function pageCpuOver(browser, seconds) {
  const pids = renderers(browser.child.pid);
  const before = new Map(pids.map((pid) => [pid, ticks(pid)]));
  const start = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  let busiest = null;
  for (const pid of pids) {
    const after = ticks(pid);
    const used = {
      all: (after.all - before.get(pid).all) / ticksPerSecond / wall * 100,
      main: (after.main - before.get(pid).main) / ticksPerSecond / wall * 100,
    };
    if (!busiest || used.all > busiest.all) busiest = used;
  }
  return busiest;
}

module.exports = { pageCpuOver };
