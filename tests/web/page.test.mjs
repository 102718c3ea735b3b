// The page itself: real key presses reach the game as a terminal's keys do (every key a
// player may press, Ctrl+Enter included, and a soft keyboard's text), a lone Esc after
// its wait, Ctrl-C ends the game and says so, "New game" starts another; the address's
// parameters, good and bad; the page opened from disk; the screen scaled to the window,
// its colours, its text copied; a wasm that does not compile, said by the game and by a
// link's viewer. No console error anywhere else.
//   node tests/web/page.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, settle, siteDir, startBrowser,
  transcriptParams, type,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// How each key of the menu transcript is pressed on a keyboard; null: no key sends those
// bytes (SS3 arrows, unknown sequences), so they are typed as bytes.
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
  assert.ok(await page.evaluate(() => document.activeElement === document.getElementById('keys')),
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
  assert.equal(await page.evaluate(() => zolm.state), 'ended');
  assert.match(await page.evaluate(() => zolm.message), /^Game over: the game was ended with Ctrl-C\b/);
  const ended = await readScreen(page);
  assert.ok(ended.text.some((row) => row.startsWith('^C')), 'the game wrote ^C');
  assert.equal(await page.evaluate(() => zolm.waiting), false);
  assert.match(await page.evaluate(() => document.title), /^Game over/);

  // After the end any key is a new game (and New game is one too).
  await press(page, ['KeyQ']);
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), null);
  assert.equal((await readScreen(page)).text[0].trimEnd(), 'Textcolor? (G)reen, (C)yan, G(r)ay.');
  await page.click('#new-game');
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), null);
  assert.equal(await page.evaluate(() => zolm.waiting), true);
  assert.equal(await page.evaluate(() => zolm.state), 'playing');
  assert.equal(await page.evaluate(() => zolm.message), '');
  assert.equal((await readScreen(page)).text[0].trimEnd(), 'Textcolor? (G)reen, (C)yan, G(r)ay.');
  // A new game is a new seed, which the address names; the "debug" file stays.
  const seed = await page.evaluate(() => zolm.record().split('\n')[1].slice(5));
  assert.notEqual(seed, t.seed);
  assert.equal(await page.evaluate(() => location.search), `?seed=${seed}&debug=0%0A`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the address: good and bad parameters, told in the address\'s terms; what the page does not know left out', async () => {
  const KNOWS = ' The page knows \\?seed=N, \\?daily and \\?debug=0 or \\?debug=1\\.$';
  const cases = [
    // [query, status (null: a game waits), the line under the screen, the address then]
    ['?seed=abc', 64, new RegExp(`^The address's seed 'abc' is not a whole number from 0 to 18446744073709551615: use \\?seed=N, or leave it out for a new game\\.${KNOWS}`)],
    ['?seed=', 64, /seed '' is not a whole number/],
    ['?seed=18446744073709551616', 64, /is not a whole number/],
    ['?seed=1&seed=2', 64, new RegExp(`^The address gives \\?seed more than once\\.${KNOWS}`)],
    ['?seed=7&daily', 64, /^The address asks for \?seed= and \?daily together/],
    ['?debug=abc', 106, /^Runtime error 106 at \d{4}:\d{4}\.\nThe address's debug value 'abc' is not a number: use \?debug=0 \(the hidden counts off\) or \?debug=1 \(on\), or leave it out\.$/],
    ['?seed=5', null, /^$/, '?seed=5'],
    ['?seed=5&fbclid=IwAR0&utm_source=chat', null, /^$/, '?seed=5'],
    ['?colour=green&debug=1', null, /^$/, /^\?seed=\d+&debug=1$/],
    ['?debug=', null, /^$/],   // as an empty "debug" file: the game starts
    ['', null, /^$/],
  ];
  const page = await newPage(session);
  for (const [query, status, message, address] of cases) {
    await openGame(page, session.base + query);
    assert.equal(await page.evaluate(() => zolm.status), status, query);
    assert.equal(await page.evaluate(() => zolm.state), status === null ? 'playing' : 'failed', query);
    assert.match(await page.evaluate(() => zolm.message), message, query);
    assert.doesNotMatch(await page.evaluate(() => zolm.message), /--|zolm:/, `${query}: no option of the terminal's`);
    const search = await page.evaluate(() => location.search);
    if (typeof address === 'string') assert.equal(search, address, query);
    else if (address) assert.match(search, address, query);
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
  // New game drops a bad parameter, and the address names the new game's seed.
  for (const query of ['?debug=abc', '?colour=green&debug=1', '?seed=abc']) {
    await openGame(page, session.base + query);
    await page.click('#new-game');
    await settle(page);
    assert.equal(await page.evaluate(() => zolm.waiting), true, query);
    const seed = await page.evaluate(() => /^seed (\d+)$/m.exec(zolm.record())[1]);
    const kept = query.includes('debug=1') ? '&debug=1' : '';
    assert.equal(await page.evaluate(() => location.search), `?seed=${seed}${kept}`, query);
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
  // Typed the moment the page's seam appears, before the game module has started.
  await page.evaluateOnNewDocument(() => {
    let seam;
    Object.defineProperty(window, 'zolm', {
      configurable: true,
      get: () => seam,
      set(value) {
        seam = value;
        window.waitedAlready = value.waiting;
        value.type('gx');
      },
    });
  });
  await page.goto(session.url(transcriptParams(t)), { waitUntil: 'load' });
  await settle(page);
  assert.equal(await page.evaluate(() => window.waitedAlready), false, 'typed before the first screen');
  assert.equal(compareScreen(await readScreen(page), t.waits[2]), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the page opened from disk plays a whole game', async () => {
  const t = loadTranscript('first-screens.txt');
  const page = await newPage(session);
  const query = new URLSearchParams(transcriptParams(t)).toString();
  await openGame(page, `${pathToFileURL(join(siteDir, 'index.html')).href}?${query}`);
  assert.match(page.url(), /\/zolm-standalone\.html\?/, 'index.html hands over to the copy made for disk');
  for (let i = 0; i < t.keys.length; i++) {
    assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `at wait ${i + 1}`);
    await type(page, t.keys[i].bytes);
  }
  assert.equal(await page.evaluate(() => zolm.status), t.exit);
  assert.equal(compareScreen(await readScreen(page), t.final, false), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Every key a player may press, pressed at the colour question (which ignores all but
// g, c and r), and the codes the game read for it, as the record keeps them.
const KEYS = [
  [['KeyA'], '97'], [['Shift', 'KeyQ'], '81'], [['Digit7'], '55'], [['Enter'], '13'],
  [['ArrowUp'], '0 72'], [['ArrowDown'], '0 80'], [['ArrowRight'], '0 77'], [['ArrowLeft'], '0 75'],
  [['Home'], '0 71'], [['End'], '0 79'], [['PageUp'], '0 73'], [['PageDown'], '0 81'],
  [['Insert'], '0 82'], [['Delete'], '0 83'],
  [['F1'], '0 59'], [['F2'], '0 60'], [['F3'], '0 61'], [['F4'], '0 62'], [['F5'], '0 63'],
  [['F6'], '0 64'], [['F7'], '0 65'], [['F8'], '0 66'], [['F9'], '0 67'], [['F10'], '0 68'],
  [['F11'], '0 133'], [['F12'], '0 134'],
  // The keypad: with Num Lock (as the browser reports it) and without.
  [{ key: '8', code: 'Numpad8', keyCode: 104 }, '56'], [{ key: '2', code: 'Numpad2', keyCode: 98 }, '50'],
  [['Numpad8'], '0 72'], [['Numpad2'], '0 80'], [['NumpadEnter'], '13'], [['NumpadAdd'], '43'],
  [['Control', 'KeyA'], '1'], [['Control', 'KeyX'], '24'], [['Control', 'KeyJ'], '10'],
  [['Control', 'Enter'], '10'], [['Control', 'ArrowUp'], '0 72'], [['Shift', 'F5'], '0 63'],
  [['Escape'], '27'],
];

test('every key reaches the game as a terminal sends it, and so does a soft keyboard\'s text', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 1 }));
  const cdp = await page.createCDPSession();
  for (const [keys] of KEYS) {
    if (Array.isArray(keys)) {
      await press(page, keys);
    } else {
      const { key, code, keyCode } = keys;
      const event = { key, code, windowsVirtualKeyCode: keyCode, location: 3 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key, ...event });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    }
    await settle(page);
  }
  await cdp.detach();
  const keyLines = (record) => record.split('\n').filter((line) => line.startsWith('key ')).map((line) => line.slice(4));
  assert.deepEqual(keyLines(await page.evaluate(() => zolm.record())), KEYS.map(([, codes]) => codes));
  assert.equal((await readScreen(page)).text[0].trimEnd(), 'Textcolor? (G)reen, (C)yan, G(r)ay.',
    'still the colour question');

  // A phone's keyboard types text (input events, no key codes): the same keys.
  await page.keyboard.sendCharacter('q');
  await settle(page);
  await page.keyboard.sendCharacter('g');
  await settle(page);
  assert.deepEqual(keyLines(await page.evaluate(() => zolm.record())).slice(-2), ['113', '103']);
  assert.match((await readScreen(page)).text.join('\n'), /This game is not very serious/);
  assert.equal(await page.evaluate(() => document.getElementById('keys').value), '', 'the text field is emptied');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The text-mode palette, by the computed colour of every cell of the last screen (the
// credits hold every colour the game uses) and of a cell in the default colour; dark
// red lifted to 4.5:1 on black.
const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#eb0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

test('each colour shows as its text-mode colour; the cursor is a text-mode underline', async () => {
  const t = loadTranscript('first-screens.txt');
  const page = await newPage(session);
  await openGame(page, session.url(transcriptParams(t)));
  const shownColours = () => page.evaluate(() => {
    const rgb = (css) => '#' + css.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('');
    const { rows, colours } = zolm.screen();
    const seen = {};
    document.querySelectorAll('#screen .row').forEach((row, y) => {
      let x = 0;
      for (const span of row.children) {
        for (let i = 0; i < span.textContent.length; i++, x++) {
          if (rows[y][x] === ' ') continue;
          const key = String(colours[y][x]);
          const shown = rgb(getComputedStyle(span).color);
          seen[key] = seen[key] && seen[key] !== shown ? 'differs' : shown;
        }
      }
    });
    return seen;
  });
  // Before any colour is chosen: the card's own light gray.
  assert.deepEqual(await shownColours(), { null: PALETTE[7] });
  const cursor = await page.evaluate(() => {
    const box = document.querySelector('#screen .cursor').getBoundingClientRect();
    const cell = document.querySelector('#screen .row').getBoundingClientRect();
    return { width: box.width, height: box.height, cellWidth: cell.width / 80, cellHeight: cell.height,
      top: box.top - cell.top, left: box.left - cell.left };
  });
  const where = (await readScreen(page)).cursor;
  assert.ok(Math.abs(cursor.width - cursor.cellWidth) < 0.5, JSON.stringify(cursor));
  assert.ok(cursor.height > 0 && cursor.height <= cursor.cellHeight / 6, JSON.stringify(cursor));
  assert.ok(Math.abs(cursor.left - (where.column - 1) * cursor.cellWidth) < 0.5, JSON.stringify(cursor));
  const inCell = cursor.top - (where.row - 1) * cursor.cellHeight;
  assert.ok(inCell > cursor.cellHeight * 0.7 && inCell < cursor.cellHeight, JSON.stringify(cursor));

  for (const key of t.keys) await type(page, key.bytes);
  assert.equal(await page.evaluate(() => zolm.how), 'quit');
  const seen = await shownColours();
  const used = Object.keys(seen).filter((key) => key !== 'null').map(Number).sort((a, b) => a - b);
  assert.deepEqual(used, [2, 3, 4, 7, 14, 15], JSON.stringify(seen));
  for (const colour of used) assert.equal(seen[colour], PALETTE[colour], `colour ${colour}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a row selected with the mouse is copied as the row\'s text', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 1 }));
  await type(page, 'g');
  const row = 3;  // "As "confirm" key use ..."
  const box = await page.evaluate((n) => {
    const r = document.querySelectorAll('#screen .row')[n - 1].getBoundingClientRect();
    return { left: r.left, right: r.right, y: r.top + r.height / 2 };
  }, row);
  await page.mouse.move(box.left + 1, box.y);
  await page.mouse.down();
  await page.mouse.move(box.right - 1, box.y, { steps: 5 });
  await page.mouse.up();
  const copied = await page.evaluate(() => {
    let text = null;
    document.addEventListener('copy', (event) => { text = event.clipboardData.getData('text/plain'); }, { once: true });
    document.execCommand('copy');
    return text;
  });
  const expected = (await readScreen(page)).text[row - 1].trimEnd();
  assert.match(expected, /^As "confirm" key use/);
  assert.equal(copied, expected);
  assert.equal(await page.evaluate(() => zolm.status), null, 'the game goes on');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a wasm that does not compile: the game and a link\'s viewer both say so, and nothing waits for it', async () => {
  const context = await session.browser.createBrowserContext();  // no service worker of the others'
  const page = await newPage(session, { context });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith('/zolm.wasm')) request.respond({ status: 200, contentType: 'application/wasm', body: 'not wasm' });
    else request.continue();
  });
  await page.goto(session.url({ seed: 1 }), { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolm && zolm.state === 'failed', { timeout: 10000 });
  assert.match(await page.evaluate(() => zolm.message), /^The game could not be loaded: CompileError/);
  const link = `${session.base}#g=${deflateRawSync('zolm-record 1\nseed 5\ndebug 0\nkey 103\n').toString('base64url')}`;
  await page.goto('about:blank');
  await page.goto(link, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolm && zolm.state === 'failed', { timeout: 10000 });
  assert.match(await page.evaluate(() => zolm.message),
    /^The game in this link cannot be shown: the game could not be loaded: WebAssembly\.compileStreaming\(\)/);
  assert.equal(await page.evaluate(() => zolm.viewer), null);
  await context.close();
});

test('after a button or a switch has done its job, Space and Enter go to the game; a switch stays as it was set', async () => {
  const context = await session.browser.createBrowserContext();  // the reader mode is not remembered for others
  const page = await newPage(session, { context });
  await openGame(page, session.url({ seed: 1 }));
  const keys = async () => (await page.evaluate(() => zolm.record())).split('\n').filter((line) => line.startsWith('key ')).length;
  const pressed = (id) => page.evaluate((which) => document.getElementById(which).getAttribute('aria-pressed'), id);
  await type(page, 'q');  // a key the colour question ignores, so that there is a game to share
  for (const [id, switched] of [['reader-mode', 'true'], ['show-keypad', 'true'], ['show-keypad', 'false'],
    ['share', null], ['share-seed', null], ['save-record', null], ['show-games', null], ['reader-mode', 'false']]) {
    const before = await keys();
    await page.click(`#${id}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', `${id}: the game has the keys`);
    await press(page, ['Space']);
    await press(page, ['Enter']);
    await settle(page);
    assert.equal(await keys(), before + 2, `${id}: Space and Enter went to the game`);
    if (switched) assert.equal(await pressed(id), switched, `${id}: as it was set`);
  }
  assert.equal(await page.evaluate(() => document.getElementById('games').hidden), false, 'My games stays shown');
  assert.equal((await readScreen(page)).text[0].trimEnd(), 'Textcolor? (G)reen, (C)yan, G(r)ay.');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('full screen shows as pressed while it is on', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 1 }));
  assert.equal(await page.evaluate(() => document.fullscreenEnabled), true);
  for (const on of ['true', 'false']) {
    await page.click('#fullscreen');
    await page.waitForFunction((want) => document.getElementById('fullscreen').getAttribute('aria-pressed') === want,
      { timeout: 5000 }, on);
    assert.equal(await page.evaluate(() => document.fullscreenElement !== null), on === 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('an upper-case letter that does nothing says the keys are lower case; the page says how the game is won and lost', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 1 }));
  const note = () => page.evaluate(() => {
    const caps = document.getElementById('caps');
    return caps.hidden ? null : caps.textContent;
  });
  await press(page, ['Shift', 'KeyG']);
  await settle(page);
  assert.equal(await note(), 'G is not g: keys are lower case.');
  await press(page, ['KeyG']);
  await settle(page);
  assert.equal(await note(), null, 'a key that did something');
  assert.match((await readScreen(page)).text.join('\n'), /This game is not very serious/);
  assert.equal(await page.evaluate(() => document.getElementById('goal').textContent),
    'Reach a game rating of 100% to win; at 0% ZOLM dies and the game is lost.');
  assert.deepEqual(page.problems, []);
  await page.close();
});
