// A long record is replayed in slices: opening one of several MiB (Open record, which
// replays it in the game module, and its link, which opens it in the viewer) runs no
// long task, while the progress line says how far it is, once to a screen reader, and
// goes when the game is there.
//   node tests/web/replays.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { newPage, openGame, startBrowser, type } from './harness.mjs';

// Slices are of 30 ms; a loaded machine stretches them, but never to the seconds that
// one task for the whole record takes.
const LONGEST_TASK_MS = 250;
const SIZE = 4 * 1024 * 1024;

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-replays-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The colour question answered, then the marker up and down in the day's menu.
function longRecord(bytes) {
  const head = 'zolm-record 1\nseed 7\ndebug 0\nkey 103\nkey 120\n';
  const pair = 'key 0 80\nkey 0 72\n';
  return head + pair.repeat(Math.floor((bytes - head.length) / pair.length));
}

// From now on the page notes its long tasks and every text of the progress line.
async function watchTheTasks(page) {
  await page.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
    }).observe({ type: 'longtask' });
    window.lines = [];
    window.said = [];
    const line = document.getElementById('replaying');
    const said = document.getElementById('replaying-said');
    new MutationObserver(() => window.lines.push(line.hidden ? null : line.textContent))
      .observe(line, { attributes: true, childList: true, subtree: true, characterData: true });
    new MutationObserver(() => { if (said.textContent) window.said.push(said.textContent); })
      .observe(said, { childList: true, subtree: true, characterData: true });
  });
}

async function expectSliced(page, what) {
  const { longest, lines, said, hidden } = await page.evaluate(() => ({
    longest: window.longest, lines: window.lines, said: window.said,
    hidden: document.getElementById('replaying').hidden,
  }));
  console.log(`# ${what}: the longest task ${Math.round(longest)} ms`);
  assert.ok(longest < LONGEST_TASK_MS, `${what}: a task of ${Math.round(longest)} ms`);
  const shown = lines.filter((text) => text !== null);
  assert.ok(shown.length >= 2, `${what}: the progress line showed ${JSON.stringify(lines)}`);
  for (const text of shown) assert.match(text, /^Replaying: \d{1,2}%$/, what);
  assert.ok(Number(/\d+/.exec(shown.at(-1))[0]) >= Number(/\d+/.exec(shown[0])[0]), `${what}: ${shown}`);
  assert.equal(hidden, true, `${what}: the line goes when done`);
  assert.deepEqual(said, ['Replaying the record.'], `${what}: said once`);
}

test('a record of 4 MiB opened and from its link: no long task, the progress line shows and goes', async () => {
  const text = longRecord(SIZE);
  const file = join(scratch, 'long.rec');
  writeFileSync(file, text, 'latin1');
  const keys = (text.match(/^key/gm) || []).length;
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');

  await watchTheTasks(page);
  await (await page.$('#record-file')).uploadFile(file);
  // Replayed: the game waits at the day's menu, where the record left it.
  await page.waitForFunction(() => window.lines.length > 0 && zolm.state === 'playing' && zolm.waiting &&
    document.getElementById('replaying').hidden && zolm.screen().rows.some((row) => row.includes('Program')),
  { timeout: 120000, polling: 200 });
  await expectSliced(page, 'Open record');
  await type(page, 'x');
  assert.equal(await page.evaluate(() => zolm.status), null, 'the game goes on from the keyboard');

  const link = await page.evaluate((record) => zolm.link(record), text);
  await page.goto('about:blank');
  await page.goto(session.base);  // a fresh page: nothing but the link's own work
  await page.waitForFunction(() => zolm.waiting, { timeout: 30000 });
  await watchTheTasks(page);
  await page.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
  await page.waitForFunction((n) => zolm.state === 'watching' && zolm.viewer && zolm.viewer.length === n,
    { timeout: 120000, polling: 200 }, keys);
  await page.waitForFunction(() => document.getElementById('replaying').hidden, { timeout: 30000 });
  await expectSliced(page, 'the link');
  assert.deepEqual(page.problems, []);
  await page.close();
});
