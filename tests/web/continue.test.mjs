// A game is never lost: played halfway, then left by a reload, by Ctrl-C, by New game,
// by Open record or by dropping a bad file, it is continued with Continue, shows the
// screen it had, and played to its end finishes exactly as the reference game does.
// Two tabs keep two games. With storage full, damaged or off the page says so once and
// plays on.
//   node tests/web/continue.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, settle, startBrowser,
  transcriptParams, type,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const t = loadTranscript('tour.txt');
const HALF = Math.floor(t.keys.length / 2);

async function play(page, from, to) {
  for (let i = from; i < to; i++) {
    assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `at wait ${i + 1}`);
    await type(page, t.keys[i].bytes);
  }
}

// Continue, then the rest of the game as the reference plays it.
async function continueAndFinish(page, what) {
  assert.equal(await page.evaluate(() => document.getElementById('continue').hidden), false,
    `${what}: Continue is offered`);
  await page.click('#continue');
  await page.waitForFunction((seed) => zolm.waiting && new URLSearchParams(location.search).get('seed') === seed,
    { timeout: 10000 }, t.seed);
  assert.equal(compareScreen(await readScreen(page), t.waits[HALF]), '', `${what}: the screen it had`);
  await play(page, HALF, t.keys.length);
  assert.equal(await page.evaluate(() => zolm.status), t.exit, what);
  assert.equal(compareScreen(await readScreen(page), t.final, false), '', `${what}: the same end`);
}

// A page of its own browser context: its own storage.
async function freshPage() {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context });
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const ways = {
  reload: async (page) => { await openGame(page, session.url()); },
  'Ctrl-C': async (page) => {
    await type(page, '\x03');
    assert.equal(await page.evaluate(() => zolm.how), 'interrupted');
  },
  'New game': async (page) => { await page.click('#new-game'); await settle(page); },
  'Open record': async (page) => {
    const other = 'zolm-record 1\nseed 99\ndebug 0\nkey 103\n';
    await page.evaluate((text) => {
      const files = new DataTransfer();
      files.items.add(new File([text], 'other.rec'));
      const field = document.getElementById('record-file');
      field.files = files.files;
      field.dispatchEvent(new Event('change'));
    }, other);
    await page.waitForFunction(() => zolm.waiting && /^seed 99$/m.test(zolm.record()), { timeout: 10000 });
  },
  'a bad dropped file': async (page) => {
    await page.evaluate(() => {
      const files = new DataTransfer();
      files.items.add(new File(['not a record\n'], 'bad.rec'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => /bad\.rec/.test(zolm.message), { timeout: 10000 });
    // The running game is as it was, and goes on: reload to leave it.
    assert.equal(compareScreen(await readScreen(page), t.waits[HALF]), '');
    await openGame(page, session.url());
  },
};

for (const [way, leave] of Object.entries(ways)) {
  test(`left by ${way} halfway, continued: the same screen and the same end`, async () => {
    const page = await freshPage();
    await openGame(page, session.url(transcriptParams(t)));
    await play(page, 0, HALF);
    await leave(page);
    await continueAndFinish(page, way);
    await page.done();
  });
}

test('two tabs play two games, and both are kept', async () => {
  const context = await session.browser.createBrowserContext();
  const [one, two] = [await newPage(session, { context }), await newPage(session, { context })];
  await openGame(one, session.url(transcriptParams(t)));
  await openGame(two, session.url({ seed: 5 }));
  // Taking turns, a key each.
  for (let i = 0; i < 6; i++) {
    await type(one, t.keys[i].bytes);
    await type(two, i === 0 ? 'c' : 'x');
  }
  const kept = await one.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('zolm.game.'))
    .map((k) => JSON.parse(localStorage.getItem(k)).seed).sort());
  assert.deepEqual(kept, ['5', t.seed].sort());
  assert.deepEqual([...one.problems, ...two.problems], []);
  await context.close();
});

// Each way a browser's storage can fail: a full one, a damaged one (any call throws) and
// one switched off.
const BROKEN = {
  'full': () => { Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }; },
  'key() throws': () => { Storage.prototype.key = () => { throw new Error('damaged'); }; },
  'length throws': () => { Object.defineProperty(Storage.prototype, 'length', { get() { throw new Error('damaged'); } }); },
  'getItem throws': () => { Storage.prototype.getItem = () => { throw new Error('damaged'); }; },
  'switched off': () => { Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('off', 'SecurityError'); } }); },
};

for (const [how, breakIt] of Object.entries(BROKEN)) {
  test(`with storage that fails (${how}) the page says so once, and plays on`, async () => {
    const page = await freshPage();
    await page.evaluateOnNewDocument(breakIt);
    await openGame(page, session.url(transcriptParams(t)));
    await type(page, t.keys[0].bytes);
    const said = await page.evaluate(() => zolm.message);
    assert.match(said, /^This browser keeps no games for this page \(its storage is off, full or damaged\)/);
    await page.evaluate(() => { document.getElementById('state').textContent = ''; });
    await play(page, 1, 8);
    assert.equal(await page.evaluate(() => zolm.message), '', 'said once');
    await page.done();
  });
}
