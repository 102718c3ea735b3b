// The page itself: real key presses through xterm.js reach the game as a terminal's keys
// do (Ctrl+Enter included), a lone Esc after its wait, Ctrl-C ends the game and says so,
// "New game" starts another; the address's parameters, good and bad; the page opened from
// disk; the screen scaled to the window. No console error anywhere.
//   node tests/web/page.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, settle, siteDir, startBrowser,
  transcriptParams, type,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// How each key of the menu transcript is pressed on a keyboard; null: no key sends those
// bytes to xterm.js (SS3 arrows, unknown sequences), so they are typed as bytes.
const PRESSES = {
  UP: ['ArrowUp'], DOWN: ['ArrowDown'], LEFT: ['ArrowLeft'], HOME: ['Home'], F1: ['F1'],
  ENTER: ['Enter'], DOWN_MOD: ['Control', 'ArrowDown'], CTRLJ: ['Control', 'KeyJ'],
  CTRLENTER: ['Control', 'Enter'], CTRLENTER_U: ['Control', 'Enter'],
  UP_SS3: null, UNKNOWN: null,
};

async function press(page, keys) {
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

test('real key presses play the menu transcript', async () => {
  const t = loadTranscript('menu-keys.txt');
  const page = await newPage(session);
  await openGame(page, session.url(transcriptParams(t)));
  assert.ok(await page.evaluate(() => document.activeElement === zolm.terminal.textarea),
    'the keyboard is on the screen from the start');
  for (let i = 0; i < t.keys.length; i++) {
    const key = t.keys[i];
    assert.equal(compareScreen(await readScreen(page), t.waits[i]), '',
      `at wait ${i + 1} (before key ${key.name})`);
    const keys = key.name in PRESSES ? PRESSES[key.name] : [key.name];
    if (keys === null) await page.evaluate((b) => zolm.type(b), key.bytes);
    else await press(page, keys);
    await settle(page);
  }
  assert.equal(await page.evaluate(() => zolm.status), t.exit);
  assert.equal(compareScreen(await readScreen(page), t.final, false), '');
  assert.equal(await page.evaluate(() => zolm.how), 'quit');
  assert.match(await page.evaluate(() => zolm.message), /quit/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a lone Esc is a key once its wait is over; Ctrl-Z is a key; Ctrl-C ends; New game', async () => {
  const t = loadTranscript('first-screens.txt');
  const page = await newPage(session);
  await openGame(page, session.url(transcriptParams(t)));
  await type(page, 'g');
  // At "any key goes on": Esc alone comes as a key after its short wait, as x would.
  await press(page, ['Escape']);
  await settle(page);
  assert.equal(compareScreen(await readScreen(page), t.waits[2]), '');
  // The page cannot suspend the game: Ctrl-Z is the key 26, which the menu ignores.
  await press(page, ['Control', 'KeyZ']);
  await settle(page);
  assert.equal(compareScreen(await readScreen(page), t.waits[2]), '');
  assert.match(await page.evaluate(() => zolm.record()), /\nkey 27\nkey 26\n$/);

  await press(page, ['Control', 'KeyC']);
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), 255);
  assert.equal(await page.evaluate(() => zolm.how), 'interrupted');
  assert.match(await page.evaluate(() => zolm.message), /Ctrl-C.*255/);
  const ended = await readScreen(page);
  assert.ok(ended.text.some((row) => row.startsWith('^C')), 'the game wrote ^C');
  assert.equal(await page.evaluate(() => zolm.waiting), false);

  await page.click('#new-game');
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), null);
  assert.equal(await page.evaluate(() => zolm.waiting), true);
  assert.equal(await page.evaluate(() => zolm.message), '');
  assert.equal((await readScreen(page)).text[0].trimEnd(), 'Textcolor? (G)reen, (C)yan, G(r)ay.');
  // A new game is a new seed; the "debug" file stays.
  assert.equal(await page.evaluate(() => location.search), '?debug=0%0A');
  assert.notEqual(await page.evaluate(() => zolm.record().split('\n')[1]), `seed ${t.seed}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the address: good and bad parameters', async () => {
  const cases = [
    // [query, status (null: a game waits), the line under the screen]
    ['?seed=abc', 64, /^zolm: 'abc' is not a seed \(a whole number from 0 to 18446744073709551615\)$/],
    ['?seed=', 64, /is not a seed/],
    ['?seed=18446744073709551616', 64, /is not a seed/],
    ['?seed=1&seed=2', 64, /^Parameter 'seed' is given more than once/],
    ['?colour=green', 64, /^Unknown parameter 'colour': the page knows only \?seed=N and \?debug=TEXT\.$/],
    ['?debug=abc', 106, /^Runtime error 106 at \d{4}:\d{4}\.$/m],
    ['?seed=5', null, /^$/],
    ['?debug=', null, /^$/],   // as an empty "debug" file: the game starts
    ['', null, /^$/],
  ];
  const page = await newPage(session);
  for (const [query, status, message] of cases) {
    await openGame(page, session.base + query);
    assert.equal(await page.evaluate(() => zolm.status), status, query);
    assert.match(await page.evaluate(() => zolm.message), message, query);
    if (status === null) {
      assert.equal(await page.evaluate(() => zolm.waiting), true, query);
    } else {
      const shown = await page.evaluate(() => {
        const box = document.getElementById('state').getBoundingClientRect();
        return box.height > 0 && box.bottom <= window.innerHeight;
      });
      assert.ok(shown, `${query}: the message is in view`);
      const screen = await readScreen(page);
      assert.ok(screen.text.every((row) => row.trim() === ''), `${query}: no game was drawn`);
    }
  }
  // The seed decides the game: the record names it.
  await openGame(page, session.base + '?seed=5');
  assert.match(await page.evaluate(() => zolm.record()), /^zolm-record 1\nseed 5\ndebug 0\n$/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('keys typed while the game loads are kept', async () => {
  const t = loadTranscript('first-screens.txt');
  const page = await newPage(session);
  await page.goto(session.url(transcriptParams(t)), { waitUntil: 'domcontentloaded' });
  const waitedAlready = await page.evaluate(() => {
    const waiting = zolm.waiting;
    zolm.type('gx');
    return waiting;
  });
  assert.equal(waitedAlready, false, 'typed before the first screen');
  await settle(page);
  assert.equal(compareScreen(await readScreen(page), t.waits[2]), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the page opened from disk plays', async () => {
  const page = await newPage(session);
  await openGame(page, pathToFileURL(join(siteDir, 'index.html')).href + '?seed=3');
  await type(page, 'g');
  assert.equal(await page.evaluate(() => zolm.status), null);
  assert.match((await readScreen(page)).text.join('\n'), /ZOLM/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the screen fits the window at a whole font size, and grows with it', async () => {
  const sizes = [];
  for (const [width, height] of [[700, 500], [1600, 1000]]) {
    const page = await newPage(session, { width, height });
    await openGame(page, session.url({ seed: 1 }));
    const fit = await page.evaluate(() => {
      const box = document.querySelector('.xterm-screen').getBoundingClientRect();
      const bar = document.getElementById('help').getBoundingClientRect();
      return { font: zolm.terminal.options.fontSize, right: box.right, bottom: bar.bottom, width: box.width };
    });
    assert.ok(Number.isInteger(fit.font), `font size ${fit.font}`);
    assert.ok(fit.right <= width && fit.bottom <= height, `${width}x${height}: ${JSON.stringify(fit)}`);
    sizes.push(fit);
    // Made smaller, the screen follows.
    await page.setViewport({ width: Math.round(width / 2), height: Math.round(height / 2) });
    await page.waitForFunction((w) => document.querySelector('.xterm-screen').getBoundingClientRect().right <= w,
      { timeout: 5000 }, Math.round(width / 2));
    assert.deepEqual(page.problems, []);
    await page.close();
  }
  assert.ok(sizes[1].font > sizes[0].font && sizes[1].width > 1.5 * sizes[0].width, JSON.stringify(sizes));
});
