// A game's story in the page: each reference game, recorded by the terminal build and
// opened in the page, shared as a link and watched from it in a fresh browser: every
// key's screen stepping on and stepping back, its mornings where the bar marks them;
// played on from a key to the reference game's end, the record the reference record and
// the terminal build replaying it to the same screen; the viewer's keys, buttons and
// bar; hostile links refused or shown as text with storage untouched; the chart, the
// result and the game of the day. No console error anywhere.
//   ZOLM_NATIVE=build/zolm node tests/web/story.test.mjs [SITE_DIR]
// Skipped (exit status 77) when the terminal build is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createDeflateRaw, deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  TRANSCRIPTS, compareScreen, loadTranscript, nativeZolm, newPage, openGame, readScreen, settle,
  showScreen, siteDir, sourceDir, startBrowser, type,
} from './harness.mjs';
import { vtScreen } from './vt.mjs';

const native = nativeZolm();

const axeSource = readFileSync(createRequire(join(sourceDir, 'web', 'package.json')).resolve('axe-core/axe.min.js'), 'utf8');

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-story-'));
  await session.browser.defaultBrowserContext()
    .overridePermissions(session.base, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The terminal build in a folder of its own; keys: a string of bytes.
function runNative(name, args, keys = '', debugText = '0', files = {}) {
  const dir = join(scratch, name);
  spawnSync('mkdir', ['-p', dir]);
  writeFileSync(join(dir, 'debug'), debugText ?? '0', 'latin1');
  for (const [file, text] of Object.entries(files)) writeFileSync(join(dir, file), text, 'latin1');
  const run = spawnSync(native, args, { cwd: dir, input: Buffer.from(keys, 'latin1'), timeout: 60000 });
  if (run.error) throw run.error;
  return { ...run, dir };
}

// The reference record of a transcript: its keys played by the terminal build.
const references = new Map();
function referenceRecord(t) {
  if (!references.has(t.name)) {
    const run = runNative(`ref-${t.name}`, ['--seed', t.seed, '--record', 'ref.rec'],
      t.keys.map((k) => k.bytes).join(''), t.debug);
    assert.equal(run.status, t.exit, run.stderr.toString());
    references.set(t.name, readFileSync(join(run.dir, 'ref.rec'), 'latin1'));
  }
  return references.get(t.name);
}

// A page of its own browser context: nothing of another page's storage or cache.
async function freshPage(options = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { ...options, context });
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const viewer = (page) => page.evaluate(() => zolm.viewer);
const typeIn = (page, bytes) => page.evaluate((b) => zolm.type(b), bytes);
async function copiedBy(page, selector) {
  await page.bringToFront();
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.click(selector);
  await page.waitForFunction(() => /copied\.$|would not copy/.test(zolm.message), { timeout: 10000 });
  assert.match(await page.evaluate(() => zolm.message), /copied\.$/);
  return page.evaluate(() => navigator.clipboard.readText());
}

// The record opened in the page (Open record), shared with the Share button.
async function sharedLink(record, name) {
  const page = await newPage(session);
  await openGame(page, session.url());
  const file = join(scratch, `${name}.rec`);
  writeFileSync(file, record, 'latin1');
  await (await page.$('#record-file')).uploadFile(file);
  await page.waitForFunction(() => zolm.record() !== null && zolm.record().startsWith('zolm-record'));
  await settle(page);
  const link = await copiedBy(page, '#share');
  assert.deepEqual(page.problems, []);
  await page.close();
  return link;
}

// Opens a link in `page` and waits for the viewer to show its first screen.
async function watch(page, link) {
  await page.goto(link, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolm && zolm.viewer !== null, { timeout: 10000 });
}

// The date of the status panel on a transcript's screen, or null.
const dateOn = (screen) => {
  for (const row of screen.text) {
    const found = /Current date: (\S+)/.exec(row);
    if (found) return found[1];
  }
  return null;
};

for (const name of TRANSCRIPTS) {
  test(`${name}: shared as a link, watched key by key on and back, its mornings marked`, async () => {
    const t = loadTranscript(name);
    const link = await sharedLink(referenceRecord(t), name);
    assert.match(link, new RegExp(`^${session.base.replace(/[.]/g, '\\.')}#g=[A-Za-z0-9_-]+$`));

    const page = await freshPage({ width: 1280, height: 900 });
    await watch(page, link);
    // Opened without a key, it plays from the start: paused and taken back there.
    await typeIn(page, ' ');
    await typeIn(page, '\x1b[H');
    assert.deepEqual(await viewer(page), { position: 0, length: t.keys.length, day: 0, speed: 1, paused: true, ended: '' });
    assert.equal(await page.evaluate(() => zolm.waiting), false, 'no game is played');
    assert.equal(await page.evaluate(() => zolm.state), 'watching');

    for (let i = 0; i < t.keys.length; i++) {
      assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `stepping on, at wait ${i + 1}`);
      await typeIn(page, '\x1b[C');
    }
    assert.equal((await viewer(page)).ended, name === 'victory.txt' ? 'won' : 'quit');
    assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'the last screen');
    assert.equal(await page.evaluate(() => zolm.screen().cursorVisible), false, 'no cursor once the game is over');
    for (let i = t.keys.length - 1; i >= 0; i--) {
      await typeIn(page, '\x1b[D');
      assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `stepping back, at wait ${i + 1}`);
    }

    // Each morning's mark is at the first wait that shows its date, and ] goes there.
    const firsts = [];
    let seen = null;
    t.waits.forEach((wait, i) => {
      const date = dateOn(wait);
      if (date && date !== seen) firsts.push(i);
      seen = date || seen;
    });
    const marks = await page.evaluate(() => [...document.querySelectorAll('.mark.day')].map((m) => Number(m.dataset.key)));
    assert.deepEqual(marks, firsts, 'a mark at each morning');
    const landed = [];
    for (;;) {
      const before = (await viewer(page)).position;
      await typeIn(page, ']');
      const { position } = await viewer(page);
      if (position === before) break;
      landed.push(position);
      assert.equal(compareScreen(await readScreen(page), t.waits[position]), '', `the morning at key ${position}`);
    }
    assert.deepEqual(landed, firsts.filter((key) => key > 0), '] from mark to mark');
    await page.done();
  });
}

// A link to the reference game, made in the page itself.
async function linkTo(t, key = null) {
  const page = await newPage(session);
  await openGame(page, session.url());
  const link = await page.evaluate((record, k) => zolm.link(record, k), referenceRecord(t), key);
  await page.close();
  return link;
}

const playOns = [
  { file: 'tour.txt', at: 100, how: 'key' },
  { file: 'victory.txt', at: 301, how: 'button' },
];
for (const { file, at, how } of playOns) {
  test(`${file}: played on from key ${at} by the transcript's keys, the reference record, replayed in the terminal build`, async () => {
    const t = loadTranscript(file);
    const page = await freshPage();
    await watch(page, await linkTo(t, at));
    assert.deepEqual(await viewer(page), { position: at, length: t.keys.length, day: (await viewer(page)).day, speed: 1, paused: true, ended: '' });
    if (how === 'key') await typeIn(page, 'p');
    else await page.click('.viewer button[aria-keyshortcuts="p"]');
    await page.waitForFunction(() => zolm.viewer === null && zolm.waiting, { timeout: 10000 });
    assert.equal(await page.evaluate(() => zolm.state), 'playing');
    assert.equal(await page.evaluate(() => location.hash), '', 'the address names no shared game');
    assert.equal(await page.evaluate(() => new URLSearchParams(location.search).get('seed')), t.seed);
    for (let i = at; i < t.keys.length; i++) {
      assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `at wait ${i + 1}`);
      await type(page, t.keys[i].bytes);
    }
    assert.equal(await page.evaluate(() => zolm.status), t.exit);
    assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'the last screen');
    const record = await page.evaluate(() => zolm.record());
    assert.equal(record, referenceRecord(t), 'the record: the watched keys, then the new ones');

    const run = runNative(`play-on-${file}`, ['--replay', 'page.rec'], '', '0', { 'page.rec': record });
    assert.equal(run.status, t.exit, run.stderr.toString());
    const shown = await readScreen(page);
    assert.equal(compareScreen(shown, vtScreen(run.stdout, 80, 26), false), '',
      `the page (first) and the terminal build differ\n${showScreen(shown)}`);
    await page.done();
  });
}

test('the viewer\'s keys, buttons and bar: speed, pause, days, the end, a click, a drag and a tap', async () => {
  const t = loadTranscript('victory.txt');
  const page = await freshPage({ width: 1280, height: 900 });
  await watch(page, await linkTo(t, 0));
  const state = () => viewer(page);
  assert.equal((await state()).paused, true, 'a link with a key opens paused');

  // x1 to x16 and down to x0.5, no further either way.
  const speeds = [];
  for (let i = 0; i < 6; i++) { await typeIn(page, '+'); speeds.push((await state()).speed); }
  assert.deepEqual(speeds, [2, 4, 8, 16, 16, 16]);
  for (let i = 0; i < 6; i++) { await typeIn(page, '-'); speeds.push((await state()).speed); }
  assert.deepEqual(speeds.slice(6), [8, 4, 2, 1, 0.5, 0.5]);
  assert.equal(await page.evaluate(() => document.querySelector('.viewer .speed').textContent), 'x0.5');
  for (let i = 0; i < 5; i++) await page.click('.viewer button[aria-keyshortcuts="+"]');
  assert.equal((await state()).speed, 16, 'the buttons do as the keys');

  // Played at x16 (64 keys a second) it goes on by itself, and pauses again.
  await typeIn(page, ' ');
  await page.waitForFunction(() => zolm.viewer.position >= 20, { timeout: 5000 });
  await typeIn(page, ' ');
  const stopped = (await state()).position;
  await new Promise((done) => setTimeout(done, 300));
  assert.equal((await state()).position, stopped, 'paused');
  assert.equal(compareScreen(await readScreen(page), t.waits[stopped]), '');

  // [ and ]: to the morning before and the next one; Enter to the end, Home to the start.
  const marks = await page.evaluate(() => [...document.querySelectorAll('.mark.day')].map((m) => Number(m.dataset.key)));
  await typeIn(page, '\x1b[H');
  await typeIn(page, ']');
  await typeIn(page, ']');
  assert.equal((await state()).position, marks[1]);
  assert.equal((await state()).day, 2);
  // The chart's table marks the morning shown, and no other.
  const marked = () => page.evaluate(() => [...document.querySelectorAll('.days-table tbody tr[aria-current]')]
    .map((row) => row.querySelector('th').textContent));
  assert.deepEqual(await marked(), ['2']);
  await typeIn(page, '\x1b[C');
  await typeIn(page, '[');
  assert.equal((await state()).position, marks[1], '[ goes to the morning of this day');
  await typeIn(page, '[');
  assert.equal((await state()).position, marks[0], 'and then to the one before');
  assert.deepEqual(await marked(), ['1']);
  await typeIn(page, '\r');
  assert.equal((await state()).position, t.keys.length);
  assert.equal(await page.evaluate(() => document.querySelector('.viewer button[aria-keyshortcuts="p"]').disabled), true,
    'a game that is over cannot be played on');
  assert.deepEqual(await marked(), [String(marks.length)], 'the last morning, not the end');

  // The key just pressed and the day's figures, beside the screen.
  await typeIn(page, '\x1b[H');
  await typeIn(page, '\x1b[C');
  await typeIn(page, '\x1b[C');
  await typeIn(page, '\x1b[C');
  const side = await page.evaluate(() => document.querySelector('.side').innerText.replace(/\s+/g, ' '));
  assert.equal(side, 'Key 3 of 592: Down Day 1, 1996.01.28 Rating 30.0% Fan loyalty 25.00 Version Gamma 1 ' +
    "Known bugs 0\\0 Known RFE's 0\\0\\0 Found 0\\0 Uploads that day 0");

  // A click on a morning's mark seeks there; a drag follows the pointer; a tap seeks too.
  const markAt = (i) => page.evaluate((n) => {
    const box = document.querySelectorAll('.mark.day')[n].getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, i);
  let point = await markAt(40);
  await page.mouse.click(point.x, point.y);
  assert.equal((await state()).position, marks[40], 'a click on a mark');
  assert.equal(compareScreen(await readScreen(page), t.waits[marks[40]]), '');
  const from = await markAt(10);
  const to = await markAt(60);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  assert.equal((await state()).position, marks[10]);
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  assert.equal((await state()).position, marks[60], 'a drag');
  point = await markAt(20);
  await page.touchscreen.tap(point.x, point.y);
  assert.equal((await state()).position, marks[20], 'a tap');

  // The bar is a slider: focused, its keys move it as they move the viewer.
  await page.focus('.progress');
  await page.keyboard.press('ArrowRight');
  assert.equal((await state()).position, marks[20] + 1);
  assert.equal(await page.evaluate(() => document.querySelector('.progress').getAttribute('aria-valuenow')),
    String(marks[20] + 1));
  await page.keyboard.press('End');
  assert.equal((await state()).position, t.keys.length);
  await page.done();
});

test('the viewer and its chart: axe-core finds nothing wrong, and the page from disk shows them too', async () => {
  const t = loadTranscript('victory.txt');
  const link = await linkTo(t, 120);
  const page = await freshPage({ width: 1280, height: 900 });
  await watch(page, link);
  await page.waitForFunction(() => zolm.chart.drawn, { timeout: 10000 });
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  await page.done();

  const disk = await freshPage({ width: 1280, height: 900 });
  await watch(disk, pathToFileURL(join(siteDir, 'index.html')).href + link.slice(link.indexOf('#')));
  assert.match(await disk.evaluate(() => location.href), /zolm-standalone\.html#g=/);
  assert.equal((await viewer(disk)).position, 120);
  assert.equal(compareScreen(await readScreen(disk), t.waits[120]), '');
  await disk.waitForFunction(() => zolm.chart.drawn, { timeout: 10000 });
  await disk.done();
});

// Hostile or broken links, each in a tab that has a game kept in its storage.
async function keptGamePage() {
  const page = await freshPage();
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  await type(page, 'x');
  await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  return page;
}
const storageOf = (page) => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));

async function packed(bytes) {
  return deflateRawSync(bytes).toString('base64url');
}

// A deflate stream of `size` zero bytes, made a mebibyte at a time.
function zeros(size) {
  return new Promise((done, fail) => {
    const deflate = createDeflateRaw({ level: 9 });
    const parts = [];
    deflate.on('data', (part) => parts.push(part));
    deflate.on('end', () => done(Buffer.concat(parts).toString('base64url')));
    deflate.on('error', fail);
    const chunk = Buffer.alloc(1 << 20);
    let left = size / chunk.length;
    const write = () => {
      while (left > 0) {
        left--;
        if (!deflate.write(chunk)) { deflate.once('drain', write); return; }
      }
      deflate.end();
    };
    write();
  });
}

test('hostile and broken links: refused or shown as text, the tab responsive, storage untouched', async () => {
  const markup = '<img src=x onerror="window.hostile=1"><b>bold</b>';
  const cases = [
    ['a record of 1 GiB', `#g=${await zeros(1 << 30)}`, /unpacks to more than 16 MiB/],
    ['a record just past 16 MiB', `#g=${deflateRawSync(Buffer.alloc(16 * 1024 * 1024 + 1)).toString('base64url')}`,
      /unpacks to more than 16 MiB/],
    ['not deflate', `#g=${Buffer.from('zolm-record 1\nseed 7\n').toString('base64url')}`, /damaged: it does not unpack to a record/],
    ['a cut code', '#g=A', /damaged: its code is cut or has been changed/],
    ['letters base64url has not', '#g=ab$cd', /damaged: its code is cut or has been changed/],
    ['a foreign fragment', '#section-2', /not a game of this page/],
    ['a key that is not a number', `#g=${await packed('zolm-record 1\nseed 7\ndebug 0\n')}&k=x`, /key in this link/],
    ['markup in the record\'s message', `#g=${await packed(`zolm-record 1\nseed 7\ndebug 0\nkey ${markup}\nkey 120\n`)}`,
      /^The game in this link cannot be shown: zolm: record file 'the link', line 4: expected "key C" or "key C C" with codes 0 to 255, found "key <img src=x onerror=/],
  ];
  const page = await keptGamePage();
  const kept = await storageOf(page);
  assert.notEqual(kept, '[]', 'a game is kept');
  for (const [what, fragment, message] of cases) {
    await page.goto('about:blank');  // a new page each time, not a new fragment of the same one
    await page.goto(session.base + fragment, { waitUntil: 'load' });
    await page.waitForFunction(() => window.zolm && zolm.message !== '', { timeout: 20000 });
    assert.match(await page.evaluate(() => zolm.message), message, what);
    assert.equal(await page.evaluate(() => document.getElementById('state').className), 'state error', what);
    assert.equal(await page.evaluate(() => zolm.viewer), null, `${what}: nothing watched`);
    assert.equal(await page.evaluate(() => document.querySelectorAll('img, b').length), 0, `${what}: no markup made`);
    assert.equal(await page.evaluate(() => window.hostile), undefined, what);
    assert.equal(await storageOf(page), kept, `${what}: storage untouched`);
    // Responsive: Continue takes up the kept game.
    assert.equal(await page.evaluate(() => document.getElementById('continue').hidden), false, what);
  }
  // The same in a tab that plays: the game goes on.
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  const screen = await readScreen(page);
  await page.evaluate(() => { location.hash = '#g=AAAA'; });
  await page.waitForFunction(() => zolm.message !== '');
  assert.match(await page.evaluate(() => zolm.message), /damaged/);
  assert.equal(compareScreen(await readScreen(page), screen), '', 'the game stays on the screen');
  await type(page, 'x');
  assert.match((await readScreen(page)).text.join('\n'), /Program/, 'and takes keys');
  // A good link opened in that tab is watched, and the game is kept to be continued.
  const playing = await readScreen(page);
  await page.evaluate((hash) => { location.hash = hash; }, `#g=${await packed('zolm-record 1\nseed 5\ndebug 0\nkey 103\n')}&k=1`);
  await page.waitForFunction(() => zolm.viewer !== null);
  assert.equal((await viewer(page)).length, 1);
  assert.match(await page.evaluate(() => document.title), /^Watching seed 5 /);
  await page.click('#continue');
  await page.waitForFunction(() => zolm.viewer === null && zolm.waiting, { timeout: 10000 });
  assert.equal(compareScreen(await readScreen(page), playing), '', 'the game continued');
  assert.equal(await page.evaluate(() => location.hash), '');
  await page.done();
});

test('a link that would unpack to 1 GiB: inflating stops as soon as it passes 16 MiB', async () => {
  const page = await freshPage();
  // What goes into the page's inflater, counted: deflate makes at most 1032 bytes of one.
  await page.evaluateOnNewDocument(() => {
    const Native = DecompressionStream;
    window.fed = 0;
    window.DecompressionStream = class {
      constructor(format) {
        const inner = new Native(format);
        const writer = inner.writable.getWriter();
        this.readable = inner.readable;
        this.writable = new WritableStream({
          write(chunk) { window.fed += chunk.length; return writer.write(chunk); },
          close: () => writer.close(),
          abort: (reason) => writer.abort(reason),
        });
      }
    };
  });
  await page.goto(`${session.base}#g=${await zeros(1 << 30)}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolm && zolm.message !== '', { timeout: 20000 });
  assert.match(await page.evaluate(() => zolm.message), /unpacks to more than 16 MiB/);
  const fed = await page.evaluate(() => window.fed);
  assert.ok(fed * 1032 <= 20 * 1024 * 1024, `${fed} bytes of the link inflated: up to ${fed * 1032} bytes made`);
  await page.done();
});

test('a game shared from the page, its seed shared, its days charted and its result copied', async () => {
  const t = loadTranscript('victory.txt');
  const page = await newPage(session, { width: 1280, height: 900 });
  await openGame(page, session.url({ seed: t.seed }));
  assert.equal(await page.evaluate(() => performance.getEntriesByType('resource').some((e) => /uplot/.test(e.name))),
    false, 'no chart library for the first frame');
  assert.equal(await page.evaluate(() => zolm.chart.shown), false);
  for (const key of t.keys.slice(0, 40)) await type(page, key.bytes);

  // A game being played: Share copies a link to it so far; Share seed, one to its start.
  const link = await copiedBy(page, '#share');
  const seedLink = await copiedBy(page, '#share-seed');
  assert.equal(seedLink, `${session.base}?seed=${t.seed}`);
  const watching = await freshPage();
  await watch(watching, link);
  assert.equal((await viewer(watching)).length, 40);
  await watching.goto(seedLink, { waitUntil: 'load' });
  await settle(watching);
  assert.equal(compareScreen(await readScreen(watching), t.waits[0]), '', 'the seed from its start');
  await watching.done();

  // To its end: the chart of its days and their table, and the result.
  for (const key of t.keys.slice(40)) await type(page, key.bytes);
  assert.equal(await page.evaluate(() => zolm.how), 'won');
  await page.waitForFunction(() => zolm.chart.drawn, { timeout: 10000 });
  const table = await page.evaluate(() => [...document.querySelectorAll('.days-table tbody tr')].map((row) => row.innerText.split('\t').join(' ')));
  assert.equal(table[0], '1 1996.01.28 30.0% 25.00 Gamma 1 0');
  assert.match(table[table.length - 1], /^Won 1996\.05\.07 100\.0% 100\.00 Gamma 2 $/);
  const history = runNative('history', ['--history', 'ref.rec', '--csv'], '', '0', { 'ref.rec': referenceRecord(t) });
  const csv = history.stdout.toString().trim().split('\n').slice(1).map((line) => line.split(','));
  assert.equal(table.length, csv.length + 1, 'a row a morning, and the end');
  csv.forEach((day, i) => assert.equal(table[i], `${day[0]} ${day[2]} ${day[4]}% ${day[5]} ${day[6]} ${day[14]}`));

  const result = await copiedBy(page, '#copy-result');
  const [words, resultLink] = result.split('\n');
  assert.equal(words, `Zarvotek, seed ${t.seed}: won in ${csv.length} days: rating 100.0%, version Gamma 2.`);
  const shown = await freshPage();
  await watch(shown, resultLink);
  assert.equal((await viewer(shown)).length, t.keys.length, 'the result\'s link shows the whole game');
  assert.equal(await shown.evaluate(() => zolm.chart.shown), true, 'and its chart');
  await shown.done();

  // A new game puts the chart away.
  await page.click('#new-game');
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.chart.shown), false);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('?daily plays the seed of today\'s date, and its result names the day', async () => {
  const t = loadTranscript('first-screens.txt');
  const page = await newPage(session);
  const today = new Date().toISOString().slice(0, 10);
  await openGame(page, session.url({ daily: '' }));
  assert.equal(await page.evaluate(() => new URLSearchParams(location.search).get('seed')), today.replace(/-/g, ''));
  for (const key of t.keys) await type(page, key.bytes);
  assert.equal(await page.evaluate(() => zolm.how), 'quit');
  await page.waitForFunction(() => !document.getElementById('copy-result').disabled, { timeout: 10000 });
  const result = await copiedBy(page, '#copy-result');
  assert.match(result, new RegExp(`^Zarvotek, the game of the day ${today}: quit after 1 day: rating 30\\.0%, version Gamma 1\\.\n`));
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The same record makes the same characters in the terminal's --link as in the page.
test('the terminal build\'s links are the page\'s, for every reference game', async () => {
  const page = await newPage(session);
  await openGame(page, session.url());
  const site = await page.evaluate(() => location.origin + location.pathname);
  for (const name of TRANSCRIPTS) {
    const record = referenceRecord(loadTranscript(name));
    const run = runNative(`link-${name}`, ['--link', 'game.rec', '--site', site], '', '0', { 'game.rec': record });
    assert.equal(run.status, 0, run.stderr.toString());
    assert.equal(run.stdout.toString(), `${await page.evaluate((r) => zolm.link(r), record)}\n`, name);
  }
  await page.close();
});
