// Races in the page: a link with &race opens one at once; the ghost's figures of each
// morning (window.zolm.ghost and the side beside the screen) are those the terminal
// build's `zolm --history --csv` gives for the record raced, day for day; at the end
// both games' last figures side by side; Race in the viewer and in My games; axe-core
// finds nothing in the race's views. No console error anywhere.
//   ZOLM_NATIVE=build/zolm node tests/web/race.test.mjs [SITE_DIR]
// Skipped (exit status 77) when the terminal build is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { axeViolations, dataDir, loadTranscript, nativeZolm, newPage, settle, startBrowser, type } from './harness.mjs';

const native = nativeZolm();

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-race-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

const victory = loadTranscript('victory.txt');
const links = Object.fromEntries(readFileSync(join(dataDir, 'links.txt'), 'latin1').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' ')));

// The mornings of the game of `link` as --history --csv gives them: {key, ghost}, the
// keys taken before each and what window.zolm.ghost should then say.
function mornings(link) {
  writeFileSync(join(scratch, 'debug'), '0');
  const run = spawnSync(native, ['--history', link, '--csv'], { cwd: scratch, encoding: 'latin1' });
  assert.equal(run.status, 0, run.stderr);
  const [head, ...rows] = run.stdout.trimEnd().split('\n').map((line) => line.split(','));
  const at = (row, name) => row[head.indexOf(name)];
  return rows.map((row) => ({
    key: Number(at(row, 'key')),
    ghost: { day: Number(at(row, 'day')), rating: at(row, 'rating'), fan_loyalty: at(row, 'fan_loyalty'),
      version: at(row, 'version'), uploads: Number(at(row, 'uploads')) },
  }));
}

async function freshPage() {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context, width: 1280, height: 900 });
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const ghost = (page) => page.evaluate(() => zolm.ghost);
const side = (page) => page.evaluate(() => document.querySelector('aside.race').innerText);
const summary = (page) => page.evaluate(() => [...document.querySelectorAll('.race-summary tr')]
  .map((row) => [...row.cells].map((cell) => cell.textContent)));

test('&race: the ghost\'s figures of every morning as --history gives them, both ends side by side, and Race in My games', async () => {
  const days = mornings(links['victory.txt']);
  const page = await freshPage();
  await page.goto(`${session.base}${links['victory.txt']}&race`, { waitUntil: 'load' });
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.state), 'racing', 'the link opens a race at once');
  assert.equal(await ghost(page), null, 'no ghost before the first morning');
  assert.match(await side(page), /^Racing the game of this link\n/);

  let morning = -1;
  for (const [typed, key] of victory.keys.entries()) {
    if (morning + 1 < days.length && days[morning + 1].key <= typed) {
      morning++;
      assert.deepEqual(await ghost(page), days[morning].ghost, `the morning of day ${morning + 1}`);
    }
    if (morning === 9) {
      assert.match(await side(page), new RegExp(`The ghost on day 10\\n+Rating\\n+${days[9].ghost.rating}% \\(you 0\\.0\\)`));
      assert.deepEqual(await axeViolations(page), [], 'the race beside the screen');
    }
    await type(page, key.bytes);
  }
  assert.equal(morning, days.length - 1, 'every morning seen');
  assert.deepEqual(await page.evaluate(() => [zolm.state, zolm.how]), ['ended', 'won']);

  const column = [`Won on day ${days.length}`, '1996.05.07', '100.0%', '100.00', 'Gamma 2', String(victory.keys.length)];
  assert.deepEqual(await summary(page), [['', 'You', 'Ghost'],
    ...['Ended', 'Date', 'Rating', 'Fan loyalty', 'Version', 'Keys'].map((name, i) => [name, column[i], column[i]])]);
  assert.deepEqual(await axeViolations(page), [], 'the race\'s end');

  // The race is kept as any game is; its Race plays its seed against it again.
  await page.click('#show-games');
  await page.waitForSelector('#games-list li button[data-action="race"]');
  await page.click('#games-list li button[data-action="race"]');
  await page.waitForFunction(() => zolm.state === 'racing' && zolm.waiting, { timeout: 10000 });
  assert.match(await side(page), /^Racing the game of seed 18\n/);
  for (const key of victory.keys.slice(0, days[0].key)) await type(page, key.bytes);
  assert.deepEqual(await ghost(page), days[0].ghost);
  await page.done();
});

test('Race in the viewer; a race left for another game leaves no ghost', async () => {
  const days = mornings(links['days.txt']);
  const page = await freshPage();
  await page.goto(`${session.base}${links['days.txt']}`, { waitUntil: 'load' });
  await page.waitForFunction(() => zolm.state === 'watching', { timeout: 10000 });
  assert.equal(await ghost(page), null, 'no race in the viewer');
  await page.click('.viewer-buttons button[title^="Play this game\'s seed"]');
  await page.waitForFunction(() => zolm.state === 'racing' && zolm.waiting, { timeout: 10000 });
  const t = loadTranscript('days.txt');
  for (const key of t.keys.slice(0, days[1].key)) await type(page, key.bytes);
  assert.deepEqual(await ghost(page), days[1].ghost);

  await page.click('#new-game');
  await settle(page);
  assert.deepEqual(await page.evaluate(() => [zolm.state, zolm.ghost, document.querySelector('aside.race').hidden]),
    ['playing', null, true]);
  await page.done();
});
