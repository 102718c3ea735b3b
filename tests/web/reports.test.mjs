// What the page reports of a game: a lost game as lost, a record cut in its last line
// with its warning, 5,000 keys typed at once every one played; and the seed from the
// clock, finer than a millisecond. No console error anywhere.
//   node tests/web/reports.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareScreen, dataDir, loadTranscript, newPage, openGame, readScreen, settle, startBrowser,
  transcriptParams, type,
} from './harness.mjs';

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-reports-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The short lost game: its record's text, seed and keys (each of one code, typed as it).
const defeatText = readFileSync(join(dataDir, 'defeat.rec'), 'latin1');
const defeat = {
  seed: /^seed (\d+)$/m.exec(defeatText)[1],
  keys: defeatText.split('\n').filter((line) => line.startsWith('key ')).map((line) => {
    const codes = line.split(' ').slice(1).map(Number);
    assert.equal(codes.length, 1, `${line}: a key of one code`);
    return String.fromCharCode(codes[0]);
  }),
};

const recordKeys = (record) => record.split('\n').filter((line) => line.startsWith('key ')).length;

test('a lost game is reported as lost', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: defeat.seed }));
  for (const key of defeat.keys) {
    assert.equal(await page.evaluate(() => zolm.status), null, 'the game ended early');
    await type(page, key);
  }
  assert.equal(await page.evaluate(() => zolm.status), 0);
  assert.equal(await page.evaluate(() => zolm.how), 'lost');
  assert.equal(await page.evaluate(() => zolm.message),
    'Game over: ZOLM is dead: its rating fell to 0%.\nPress any key for a new game.');
  assert.equal(await page.evaluate(() => zolm.record()), defeatText, 'the page recorded the game');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a record cut in its last line: the warning is shown, and the keyboard plays on', async () => {
  const lines = defeatText.split('\n');
  const kept = 5;
  const cut = lines.slice(0, 3 + kept).join('\n') + '\nkey 1';
  const file = join(scratch, 'cut.rec');
  writeFileSync(file, cut, 'latin1');

  const page = await newPage(session);
  await openGame(page, session.url());
  const input = await page.$('#record-file');
  await input.uploadFile(file);
  await page.waitForFunction(() => zolm.record() !== null && zolm.record().startsWith('zolm-record'));
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), null, 'the replay waits for keys');
  const warning = "zolm: record file 'cut.rec', line 9: cut off in the middle (no line end) and " +
    `left out; the replay ends after ${kept} keys`;
  assert.equal(await page.evaluate(() => zolm.message), warning);
  for (const key of defeat.keys.slice(kept)) await type(page, key);
  assert.equal(await page.evaluate(() => zolm.how), 'lost');
  assert.equal(await page.evaluate(() => zolm.record()), defeatText, 'the replay and the keyboard: one game');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('5,000 keys typed at once all arrive', async () => {
  const t = loadTranscript('victory.txt');
  // Keys the colour question ignores, then the whole won game.
  const ignored = 5000 - t.keys.length;
  const page = await newPage(session);
  await openGame(page, session.url(transcriptParams(t)));
  await page.evaluate((bytes) => zolm.type(bytes), 'q'.repeat(ignored) + t.keys.map((k) => k.bytes).join(''));
  await settle(page, 60000);
  assert.equal(await page.evaluate(() => zolm.status), t.exit);
  assert.equal(await page.evaluate(() => zolm.how), 'won');
  assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'last screen');
  assert.equal(recordKeys(await page.evaluate(() => zolm.record())), 5000, 'keys played');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Seeds are the clock's nanoseconds, finer than whole milliseconds (browsers give a tenth
// of one or so): games started a millisecond apart get different seeds.
test('seeds from the clock: its nanoseconds, finer than a millisecond', async () => {
  const page = await newPage(session);
  const seeds = [];
  for (let i = 0; i < 5; i++) {
    const started = Date.now();
    await openGame(page, session.url());
    const ended = Date.now();
    const seed = BigInt(/^seed (\d+)$/m.exec(await page.evaluate(() => zolm.record()))[1]);
    const ms = Number(seed / 1000000n);
    assert.ok(ms >= started - 5 && ms <= ended + 5,
      `seed ${seed} is not the clock's nanoseconds between ${started} and ${ended} ms`);
    seeds.push(seed);
    await new Promise((done) => setTimeout(done, 1));
  }
  assert.equal(new Set(seeds).size, seeds.length, `seeds repeat: ${seeds.join(' ')}`);
  assert.ok(seeds.some((seed) => seed % 1000000n !== 0n),
    `every seed is whole milliseconds: ${seeds.join(' ')}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});
