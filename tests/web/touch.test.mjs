// The reference games played by taps alone on a phone held sideways: the keypad's keys,
// taps on menu entries (a tap on the marked entry confirms it, on another brings the
// marker there) and on the screen where a message waits for any key. A mouse click on
// the screen types nothing; a pen's tap is a tap. At every wait the screen is the transcript's, and the record the taps
// made replays in the terminal build to the same last screen.
//   ZOLM_NATIVE=build/zolm node tests/web/touch.test.mjs [SITE_DIR]
// Skipped (exit status 77) when the terminal build is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  TRANSCRIPTS, compareScreen, loadTranscript, nativeZolm, newPage, openGame, readScreen, settle,
  startBrowser, transcriptParams,
} from './harness.mjs';
import { vtScreen } from './vt.mjs';

const native = nativeZolm();

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-touch-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// What a key of the transcript does, by the codes the game read for it.
function effect(codes) {
  if (['0,72', '56', '72'].includes(codes)) return 'up';
  if (['0,80', '50', '80'].includes(codes)) return 'down';
  if (['120', '10'].includes(codes)) return 'confirm';
  return { 119: 'Back (w)', 121: 'Yes (y)', 110: 'No (n)', 103: 'G', 99: 'C', 114: 'R' }[codes] ?? 'other';
}

async function tapElement(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function tapPad(page, label) {
  const keys = await page.evaluate(() => zolm.keypad);
  assert.ok(keys.shown && keys.keys.includes(label), `the keypad offers ${label}: ${JSON.stringify(keys)}`);
  await tapElement(page, `#keypad button[data-key="${label}"]`);
}

// A tap on the text of entry n of the waiting menu.
async function tapEntry(page, menu, n) {
  const entry = menu.entries[n - 1];
  const point = await page.evaluate((column, row) => {
    const box = document.querySelector('#screen .rows').getBoundingClientRect();
    return { x: box.left + (column - 0.5) * (box.width / 80), y: box.top + (row - 0.5) * (box.height / 25) };
  }, menu.textColumn + 1, entry.row);
  await page.touchscreen.tap(point.x, point.y);
}

// A tap in the middle of the screen.
async function tapScreen(page) {
  const box = await (await page.$('#screen .rows')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The key's effect by a tap: on the menu where one waits, else on the keypad. A key
// the game ignores is a pad key that this wait ignores too.
async function tapKey(page, key) {
  const menu = await page.evaluate(() => zolm.menu);
  const colourQuestion = (await page.evaluate(() => zolm.keypad)).keys.includes('G');
  const does = effect(key.codes);
  const count = menu && menu.entries.length;
  if (menu && menu.marked && (does === 'up' || does === 'down')) {
    const to = does === 'up' ? (menu.marked === 1 ? count : menu.marked - 1)
                             : (menu.marked === count ? 1 : menu.marked + 1);
    await tapEntry(page, menu, to);
  } else if (menu && menu.marked && does === 'confirm') {
    await tapEntry(page, menu, menu.marked);
  } else if (does === 'confirm' && !menu && !colourQuestion) {
    await tapScreen(page);  // a message waits for any key
  } else if (does === 'up' || does === 'down' || does === 'confirm') {
    await tapPad(page, { up: 'Up', down: 'Down', confirm: 'Confirm (x)' }[does]);
  } else if (does === 'other') {
    await tapPad(page, colourQuestion ? 'Up' : 'No (n)');
  } else {
    await tapPad(page, does);
  }
  await settle(page);
}

for (const name of TRANSCRIPTS) {
  test(`${name} by taps alone`, async () => {
    const t = loadTranscript(name);
    const page = await newPage(session, { width: 844, height: 390 });
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
    await openGame(page, session.url(transcriptParams(t)));
    for (let i = 0; i < t.keys.length; i++) {
      assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `at wait ${i + 1} (before ${t.keys[i].name})`);
      await tapKey(page, t.keys[i]);
    }
    assert.equal(await page.evaluate(() => zolm.status), t.exit);
    const shown = await readScreen(page);
    assert.equal(compareScreen(shown, t.final, false), '', 'last screen');

    // The record holds ordinary keys: the terminal build replays it to the same end.
    const record = await page.evaluate(() => zolm.record());
    const dir = join(scratch, name);
    spawnSync('mkdir', ['-p', dir]);
    writeFileSync(join(dir, 'touch.rec'), record, 'latin1');
    writeFileSync(join(dir, 'debug'), '0');
    const run = spawnSync(native, ['--replay', 'touch.rec'], { cwd: dir, input: '', timeout: 60000 });
    assert.equal(run.status, t.exit, run.stderr.toString());
    assert.equal(compareScreen(vtScreen(run.stdout, 80, 26), shown, false), '', 'the terminal build\'s last screen');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('a tap on the screen goes on where a message waits, not at the colour question; a mouse click types nothing, a pen taps', async () => {
  const page = await newPage(session, { width: 844, height: 390 });
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
  await openGame(page, session.url({ seed: 1 }));
  const keys = async () => (await page.evaluate(() => zolm.record())).split('\n').filter((line) => line.startsWith('key ')).map((line) => line.slice(4));
  await tapScreen(page);
  await settle(page);
  assert.deepEqual(await keys(), [], 'the colour question waits for a colour');
  await tapPad(page, 'G');
  await settle(page);
  await tapScreen(page);
  await settle(page);
  assert.deepEqual(await keys(), ['103', '120'], 'the introduction went on, as Confirm would');
  const menu = await page.evaluate(() => zolm.menu);
  assert.equal(menu.marked, 1);
  const entry = await page.evaluate((column, row) => {
    const box = document.querySelector('#screen .rows').getBoundingClientRect();
    return { x: box.left + (column - 0.5) * (box.width / 80), y: box.top + (row - 0.5) * (box.height / 25) };
  }, menu.textColumn + 1, menu.entries[1].row);
  await page.mouse.click(entry.x, entry.y);
  await settle(page);
  assert.deepEqual(await keys(), ['103', '120'], 'a mouse click selects, it types no key');
  assert.equal((await page.evaluate(() => zolm.menu)).marked, 1);
  const cdp = await page.createCDPSession();
  for (const type of ['mousePressed', 'mouseReleased'])
    await cdp.send('Input.dispatchMouseEvent', { type, x: entry.x, y: entry.y, button: 'left', clickCount: 1, pointerType: 'pen' });
  await cdp.detach();
  await settle(page);
  assert.deepEqual(await keys(), ['103', '120', '0 80'], 'a pen\'s tap brings the marker there');
  assert.equal((await page.evaluate(() => zolm.menu)).marked, 2);
  assert.deepEqual(page.problems, []);
  await page.close();
});
