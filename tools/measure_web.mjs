// Figures of the browser edition (a measurement, not a test), in headless Chromium, the
// site and the limit pages (tools/web_limits.mjs) served on 127.0.0.1, each figure
// printed beside its limit, measured in the same run, and as a ratio to it:
//  - what a visit downloads, gzipped, file by file, and what the first frame loads (the
//    files fetched before the colour question is painted) against its 100 KB budget;
//  - the first frame: from navigation start to the colour question painted (element
//    timing), cold (a new browser profile each load: nothing cached, no service
//    worker) and warm (the same profile again, the service worker serving the site),
//    LOADS loads each, taking turns with the limit pages; then the same on an emulated
//    phone (4x slower CPU, slow 4G), PHONE_LOADS loads each;
//  - idle: the main thread's work in 5 s at the first day's menu, beside the plain DOM
//    page's;
//  - a key's work over tests/data/victory.txt pressed on the keyboard, beside the plain
//    DOM page writing the same screens: the main thread's CPU time of each keydown's task
//    (traced: the figure a loaded machine stretches least), the wall clock from keydown to
//    the rows it changed written (window.zolm.keyToFrame) and the keydown's handling
//    (event timing);
//  - Open record of a record of 1 MiB, to its screen, and the longest task meanwhile;
//  - Continue of a kept game of 591 keys, the links of the reference games, and the
//    viewer stepping through the victory game (each screen the game played again to it).
//   [LOADS=N] [PHONE_LOADS=N] [ONLY=frames,phone,idle,keys,open,continue,links]
//     node tools/measure_web.mjs [SITE_DIR]   (default build-web/site)
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  TRANSCRIPTS, compareScreen, loadTranscript, newPage, openGame, readScreen, settle, siteDir,
  sourceDir, startBrowser, transcriptParams,
} from '../tests/web/harness.mjs';
import { serveSite } from '../web/serve.mjs';
import { writeLimitPages } from './web_limits.mjs';

const require = createRequire(join(sourceDir, 'web', 'package.json'));
const { PredefinedNetworkConditions } = require('puppeteer-core');

const LOADS = Number(process.env.LOADS || 12);
const PHONE_LOADS = Number(process.env.PHONE_LOADS || 5);
const NOT_FETCHED = ['zolm-standalone.html'];  // opened from disk only
const FIRST_FRAME_BUDGET = 100 * 1024;          // gzipped
const TARGETS = { cold: 1.5, warm: 1.3, phone: 1.1, idleMs: 50, keyP99Ms: 2, openMs: 3000 };
const PHONE = { cpu: 4, network: PredefinedNetworkConditions['Slow 4G'] };

const median = (values) => percentile(values, 50);
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.ceil((p / 100) * sorted.length) - 1;
  return sorted[Math.min(sorted.length - 1, Math.max(0, rank))];
}
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(1)} ms`;
const ratio = (value, limit) => (value / limit).toFixed(2);
const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
const pause = (time) => new Promise((done) => setTimeout(done, time));
const load = () => loadavg().map((v) => v.toFixed(1)).join(' ');

console.log(`load average at the start: ${load()}`);

// ---- sizes ----

const sizes = {};
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, name));
  sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}
const fetched = Object.keys(sizes).filter((name) => !NOT_FETCHED.includes(name));
const sum = (names) => names.reduce((total, name) => total + sizes[name].gzip, 0);
console.log('file                      bytes    gzipped');
for (const [name, size] of Object.entries(sizes))
  console.log(`${name.padEnd(22)} ${String(size.raw).padStart(9)} ${String(size.gzip).padStart(10)}`);
console.log(`the site, gzipped (every file but ${NOT_FETCHED.join(', ')}): ${kb(sum(fetched))}`);
console.log(`the copy for disk, gzipped: ${kb(sum(NOT_FETCHED))}`);

const limitDir = mkdtempSync(join(tmpdir(), 'zolm-limit-'));
writeLimitPages(limitDir, join(siteDir, 'zolm.wasm'));

// In every page measured: the paint time of the first text that holds the question.
function watchPaints() {
  window.questionPainted = null;
  new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries()) {
      if (window.questionPainted === null && entry.element && /Textcolor\?/.test(entry.element.textContent))
        window.questionPainted = entry.renderTime || entry.loadTime;
    }
  }).observe({ type: 'element', buffered: true });
}

async function painted(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.questionPainted !== null, { timeout: 30000, polling: 10 })
    .catch((error) => { throw new Error(`${url}: no question painted (${page.problems.join('; ')}): ${error.message}`); });
  return page.evaluate(() => window.questionPainted);
}

// The files a page fetched before its question was painted: the page itself and each
// resource whose fetch began before then.
function filesBeforePaint(page) {
  return page.evaluate(() => ['index.html', ...performance.getEntriesByType('resource')
    .filter((entry) => entry.startTime < window.questionPainted)
    .map((entry) => new URL(entry.name).pathname.split('/').pop())]);
}

// A page in a fresh profile, on a phone when `phone`.
async function freshPage(session, phone) {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context, ...(phone ? { width: 915, height: 412 } : {}) });
  if (phone) {
    await page.emulateCPUThrottling(PHONE.cpu);
    await page.emulateNetworkConditions(PHONE.network);
  }
  await page.evaluateOnNewDocument(watchPaints);
  return { context, page };
}

// First frames, cold then warm, `loads` times each page taking turns. The site's first
// cold load also says which files the first frame fetched.
async function firstFrames(session, pages, loads, phone) {
  const cold = Object.fromEntries(Object.keys(pages).map((name) => [name, []]));
  const warm = Object.fromEntries(Object.keys(pages).map((name) => [name, []]));
  let firstFiles = null;
  // A round first that is not counted: the browser's own first start is in it.
  for (let i = -1; i < loads; i++) {
    for (const [which, url] of Object.entries(pages)) {
      const { context, page } = await freshPage(session, phone);
      const coldTime = await painted(page, url);
      if (which === 'site' && !firstFiles) firstFiles = [...new Set(await filesBeforePaint(page))];
      // The second load is served by the service worker once it has the site.
      await page.evaluate(async () => {
        if (await navigator.serviceWorker?.getRegistration()) await navigator.serviceWorker.ready;
      });
      const warmTime = await painted(page, url);
      if (i >= 0) {
        cold[which].push(coldTime);
        warm[which].push(warmTime);
      }
      if (page.problems.length) throw new Error(`${which}: ${page.problems.join('\n')}`);
      await context.close();
    }
  }
  return { cold, warm, firstFiles };
}

function reportFrames(where, { cold, warm }, loads, targets) {
  for (const [what, values] of [['cold', cold], ['warm', warm]]) {
    const site = median(values.site);
    const limit = median(values.wasm);
    const target = targets[what];
    console.log(`${where}first frame, ${what}, median of ${loads}: the site ${ms(site)} (${list(values.site)}); ` +
      `the wasm-only page ${ms(limit)} (${list(values.wasm)}), the blank page ${ms(median(values.blank))}; ` +
      `ratio to the wasm-only page ${ratio(site, limit)}` + (target ? `, limit ${target}` : ''));
  }
}

// The main thread's work (ms) over `time` ms, by the browser's own count.
async function workOver(page, time) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map(({ name, value }) => [name, value]));
  const before = await metrics();
  await pause(time);
  const after = await metrics();
  await cdp.detach();
  return { task: (after.TaskDuration - before.TaskDuration) * 1000,
    styles: after.RecalcStyleCount - before.RecalcStyleCount };
}

// The keydowns' whole handling on a page, by event timing: processingEnd - processingStart.
function watchKeydowns() {
  window.keydownWork = [];
  new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries())
      if (entry.name === 'keydown') window.keydownWork.push(entry.processingEnd - entry.processingStart);
  }).observe({ type: 'event', durationThreshold: 16, buffered: true });
}

const presses = { UP: 'ArrowUp', DOWN: 'ArrowDown' };

// Presses `keys` on `page`, waiting for `answered` after each, traced: the main thread's
// CPU time (not the wall clock, which a loaded machine stretches) of each task that
// dispatched a keydown, in ms.
async function keydownTasks(page, keys, answered) {
  const trace = join(mkdtempSync(join(tmpdir(), 'zolm-trace-')), 'trace.json');
  await page.tracing.start({ path: trace, categories: ['devtools.timeline', 'toplevel'] });
  for (const key of keys) {
    await page.keyboard.press(presses[key.name] || key.name);
    await answered();
  }
  await page.tracing.stop();
  const events = JSON.parse(readFileSync(trace, 'utf8')).traceEvents;
  rmSync(join(trace, '..'), { recursive: true, force: true });
  const keydowns = events.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown');
  const tasks = events.filter((e) => e.name.endsWith('RunTask') && e.ph === 'X' && e.tdur !== undefined);
  return keydowns.map((key) => tasks.find((task) => task.pid === key.pid && task.tid === key.tid &&
    task.ts <= key.ts && task.ts + task.dur >= key.ts + key.dur)).filter(Boolean).map((task) => task.tdur / 1000);
}

// A record of about `bytes` bytes: the first day's menu, its marker moved down and up.
function longRecord(bytes) {
  const lines = ['zolm-record 1', 'seed 7', 'debug 0', 'key 103', 'key 120'];
  let size = lines.join('\n').length + 1;
  for (let i = 0; size < bytes; i++) {
    const line = i % 2 ? 'key 0 72' : 'key 0 80';
    lines.push(line);
    size += line.length + 1;
  }
  return { text: `${lines.join('\n')}\n`, keys: lines.length - 3 };
}

const t = loadTranscript('victory.txt');

// The plain DOM page, holding the victory game's screens.
async function domPage(session, limitBase) {
  const dom = await newPage(session);
  await dom.goto(`${limitBase}dom/`, { waitUntil: 'load' });
  await dom.evaluate((screens) => window.load(screens), t.waits.map(({ text, color }) => ({ text, color })));
  return dom;
}

const SECTIONS = {
  async frames(session, limitBase) {
    const pages = { site: session.url({ seed: 1 }), wasm: `${limitBase}wasm/`, blank: `${limitBase}blank/` };
    const desktop = await firstFrames(session, pages, LOADS, false);
    const firstBytes = sum(desktop.firstFiles.filter((name) => name in sizes));
    console.log(`the first frame loads ${desktop.firstFiles.join(', ')}: ${kb(firstBytes)} gzipped; ` +
      `ratio to its budget of ${kb(FIRST_FRAME_BUDGET)} ${ratio(firstBytes, FIRST_FRAME_BUDGET)}`);
    reportFrames('', desktop, LOADS, TARGETS);
  },

  async phone(session, limitBase) {
    const pages = { site: session.url({ seed: 1 }), wasm: `${limitBase}wasm/`, blank: `${limitBase}blank/` };
    const phone = await firstFrames(session, pages, PHONE_LOADS, true);
    reportFrames(`phone (CPU x${PHONE.cpu}, slow 4G), `, phone, PHONE_LOADS, { cold: TARGETS.phone });
  },

  async idle(session, limitBase) {
    const idle = await newPage(session);
    await openGame(idle, session.url({ seed: 7 }));
    for (const key of 'gx') { await idle.evaluate((b) => zolm.type(b), key); await settle(idle); }
    await pause(500);
    const idleSite = await workOver(idle, 5000);
    await idle.close();
    const dom = await domPage(session, limitBase);
    await pause(500);
    const idleDom = await workOver(dom, 5000);
    await dom.close();
    console.log(`idle 5 s at a menu: the site ${ms(idleSite.task)} of main-thread work, ${idleSite.styles} style ` +
      `recalculations; the plain DOM page ${ms(idleDom.task)}; ratio to the limit of ${TARGETS.idleMs} ms ` +
      `${ratio(idleSite.task, TARGETS.idleMs)}`);
  },

  async keys(session, limitBase) {
    const page = await newPage(session);
    await page.evaluateOnNewDocument(watchKeydowns);
    await openGame(page, session.url(transcriptParams(t)));
    const cpu = await keydownTasks(page, t.keys, () => settle(page));
    const status = await page.evaluate(() => zolm.status);
    const times = await page.evaluate(() => zolm.keyToFrame());
    const handling = await page.evaluate(() => window.keydownWork);
    if (status !== t.exit || times.length !== t.keys.length - 1)
      throw new Error(`the game went astray: status ${status}, ${times.length} frames for ${t.keys.length} keys (the last one ends the game)`);
    if (page.problems.length) throw new Error(page.problems.join('\n'));
    await page.close();
    const dom = await domPage(session, limitBase);
    const domCpu = await keydownTasks(dom, t.keys.slice(0, -1), async () => {});
    const domTimes = await dom.evaluate(() => window.keyTimes);
    await dom.close();
    console.log(`a key to its rows written, wall clock, over ${times.length} keys: median ${ms(median(times))}, ` +
      `99th percentile ${ms(percentile(times, 99))}, max ${ms(Math.max(...times))}; the plain DOM page median ` +
      `${ms(median(domTimes))}, 99th percentile ${ms(percentile(domTimes, 99))}`);
    if (handling.length)
      console.log(`a keydown's handling (event timing, ${handling.length} keys): median ${ms(median(handling))}, ` +
        `99th percentile ${ms(percentile(handling, 99))}`);
    const p99 = percentile(cpu, 99);
    console.log(`a key's task, the main thread's CPU time, over ${cpu.length} keys: median ${ms(median(cpu))}, ` +
      `99th percentile ${ms(p99)}, max ${ms(Math.max(...cpu))}; the plain DOM page median ${ms(median(domCpu))}, ` +
      `99th percentile ${ms(percentile(domCpu, 99))}; ratio to the limit of ${TARGETS.keyP99Ms} ms ${ratio(p99, TARGETS.keyP99Ms)}`);
  },

  async open(session) {
    const long = longRecord(1024 * 1024);
    const recordDir = mkdtempSync(join(tmpdir(), 'zolm-record-'));
    writeFileSync(join(recordDir, 'long.rec'), long.text);
    const opener = await newPage(session);
    await openGame(opener, session.url({ seed: 1 }));
    await opener.evaluate(() => {
      window.longestTask = 0;
      new PerformanceObserver((entries) => {
        for (const entry of entries.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask' });
    });
    const openStart = Date.now();
    await (await opener.$('#record-file')).uploadFile(join(recordDir, 'long.rec'));
    await opener.waitForFunction((count) => zolm.waiting && zolm.record() &&
      zolm.record().length > 1000 && zolm.record().split('\nkey ').length - 1 === count,
    { timeout: 600000, polling: 100 }, long.keys);
    const opened = Date.now() - openStart;
    const longest = await opener.evaluate(() => window.longestTask);
    console.log(`Open record of ${kb(long.text.length)} (${long.keys} keys) to its screen: ${ms(opened)}, ` +
      `the longest task ${ms(longest)}; ratio to the limit of ${TARGETS.openMs} ms ${ratio(opened, TARGETS.openMs)}`);
    await opener.close();
    rmSync(recordDir, { recursive: true, force: true });
  },

  async continue(session) {
    const keys = t.keys.slice(0, -1);
    const record = `zolm-record 1\nseed ${t.seed}\ndebug 0\n${keys.map((k) => `key ${k.codes.replace(',', ' ')}\n`).join('')}`;
    const continued = [];
    const again = await newPage(session);
    for (let i = 0; i < LOADS * 2; i++) {
      await openGame(again, session.url({ seed: 1 }));
      await again.evaluate((text, seed) => {
        localStorage.clear();
        localStorage.setItem('zolm.game.long', JSON.stringify({ id: 'long', record: text, seed, played: Date.now(), summary: {} }));
      }, record, t.seed);
      await openGame(again, session.url({ seed: 1 }));
      continued.push(await again.evaluate((count) => new Promise((done) => {
        const start = performance.now();
        if (!zolm.continue()) throw new Error('nothing to continue');
        const check = () => {
          const text = zolm.record();
          if (zolm.waiting && text && text.split('\nkey ').length - 1 === count) done(performance.now() - start);
          else setTimeout(check, 0);
        };
        check();
      }), keys.length));
    }
    const screen = await readScreen(again);
    if (compareScreen(screen, t.waits[keys.length]) !== '') throw new Error('Continue showed another screen');
    console.log(`Continue of ${keys.length} keys to its screen, ${continued.length} times: median ` +
                `${ms(median(continued))}, 99th percentile ${ms(percentile(continued, 99))}`);
    if (again.problems.length) throw new Error(again.problems.join('\n'));
    await again.close();
  },

  async links(session) {
    const recordOf = (game) => `zolm-record 1\nseed ${game.seed}\ndebug ${parseInt(game.debug, 10) || 0}\n` +
      game.keys.map((key) => `key ${key.codes.split(',').join(' ')}\n`).join('');
    const page = await newPage(session);
    await openGame(page, session.url({ seed: 1 }));
    const links = {};
    for (const name of TRANSCRIPTS) {
      const game = loadTranscript(name);
      links[name] = await page.evaluate((text) => zolm.link(text), recordOf(game));
      console.log(`link of ${name} (${game.keys.length} keys, a record of ${recordOf(game).length} bytes): ` +
                  `${links[name].length} characters`);
    }
    const viewer = await newPage(session);
    await viewer.goto(`${links['victory.txt']}&k=0`, { waitUntil: 'load' });
    await viewer.waitForFunction(() => window.zolm && zolm.viewer !== null, { timeout: 10000 });
    const steps = await viewer.evaluate(() => {
      const all = [];
      for (let i = 0; i < zolm.viewer.length; i++) {
        const start = performance.now();
        zolm.type('\x1b[C');
        all.push(performance.now() - start);
      }
      return all;
    });
    console.log(`the viewer's seek to the next key, the screen painted, over ${steps.length} keys: median ${ms(median(steps))}, ` +
                `99th percentile ${ms(percentile(steps, 99))}, max ${ms(Math.max(...steps))}`);
    if (viewer.problems.length) throw new Error(viewer.problems.join('\n'));
  },
};

// ONLY=keys,idle (say) measures those alone.
const only = (process.env.ONLY || Object.keys(SECTIONS).join(',')).split(',');
const session = await startBrowser();
const limitServer = await serveSite(limitDir, 0);
const limitBase = `http://127.0.0.1:${limitServer.address().port}/`;
try {
  for (const name of only) {
    if (!SECTIONS[name]) throw new Error(`ONLY: no part named ${name} (${Object.keys(SECTIONS).join(', ')})`);
    await SECTIONS[name](session, limitBase);
  }
  console.log(`load average at the end: ${load()}`);
} finally {
  await session.close();
  await new Promise((done) => limitServer.close(done));
  rmSync(limitDir, { recursive: true, force: true });
}
