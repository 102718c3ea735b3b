// The page on every device: phones upright and on their side, a tablet, a desktop, and
// the desktop zoomed in, playing and watching a game; the keys wherever the focus is;
// Ctrl+C over a selection; and axe-core's accessibility rules. No console error anywhere.
//   node tests/web/devices.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { newPage, openGame, readScreen, settle, sourceDir, startBrowser, type } from './harness.mjs';

const require = createRequire(join(sourceDir, 'web', 'package.json'));
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// The day screen of seed 215, its marker on "Program".
async function dayScreen(page, seed = 215) {
  await openGame(page, session.url({ seed }));
  await type(page, 'g');
  await type(page, 'x');
}

// Where the screen is, in CSS pixels, and what scrolls.
const geometry = (page) => page.evaluate(() => {
  const rows = document.querySelector('#screen .rows').getBoundingClientRect();
  const row = [...zolm.screen().rows].findIndex((text) => text.startsWith('> '));
  const marker = row < 0 ? null : { x: rows.left + rows.width / 160, y: rows.top + (row + 0.5) * (rows.height / 25) };
  const buttons = [...document.querySelectorAll('button')].filter((b) => !b.hidden && b.offsetParent)
    .map((b) => b.getBoundingClientRect().height);
  return {
    rows: rows.toJSON(), marker, viewport: { width: innerWidth, height: innerHeight },
    scrollWidth: document.documentElement.scrollWidth, buttons,
    hint: getComputedStyle(document.getElementById('hint')).display !== 'none',
    keypad: zolm.keypad.shown, dpr: devicePixelRatio,
  };
});

const SIZES = [
  // [name, width, height, touch, device pixels per CSS pixel]
  ['phone upright', 390, 844, true, 3],
  ['small phone upright', 360, 640, true, 2],
  ['phone on its side', 844, 390, true, 3],
  ['tablet', 768, 1024, true, 2],
  ['desktop', 1280, 800, false, 1],
  // Zoomed to 200%: the window holds half as many CSS pixels, each of two device pixels.
  ['desktop at 200%', 640, 400, false, 2],
];

test('every size: the whole screen in view, centred, the marker seen, touch targets large', async () => {
  const cells = {};
  for (const [name, width, height, touch, scale] of SIZES) {
    const page = await newPage(session, { width, height });
    await page.setViewport({ width, height, isMobile: touch, hasTouch: touch, deviceScaleFactor: scale });
    await dayScreen(page);
    const g = await geometry(page);
    const what = `${name}: ${JSON.stringify(g)}`;
    assert.ok(g.rows.left >= 0 && g.rows.top >= 0 && g.rows.right <= width && g.rows.bottom <= height, what);
    assert.ok(g.scrollWidth <= width, `${what}: no sideways scrolling`);
    assert.ok(g.marker && g.marker.x >= 0 && g.marker.x <= width && g.marker.y <= height, `${what}: the marker`);
    const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.closest('#screen') !== null, g.marker);
    assert.ok(hit, `${what}: nothing covers the marker`);
    if (touch) {
      assert.ok(g.keypad, `${what}: the keypad is shown`);
      assert.ok(g.buttons.every((h) => h >= 44), `${what}: buttons 44 px high`);
    }
    assert.equal(g.hint, touch && height > width && width <= 600, `${what}: the hint to turn the phone`);
    // Centred across, where the screen is not as wide as the window.
    if (!touch) assert.ok(Math.abs(g.rows.left - (width - g.rows.right)) < 2, `${what}: centred`);
    cells[name] = (g.rows.width / 80) * g.dpr;  // a cell's width in device pixels
    assert.deepEqual(page.problems, []);
    await page.close();
  }
  assert.ok(cells['desktop at 200%'] > cells.desktop, `zoomed in, larger cells: ${JSON.stringify(cells)}`);
});

test('watching a game: the bar and Play/Pause in sight with the screen at every size, zoomed in too', async () => {
  const sizes = [
    ...SIZES,
    ['laptop', 1366, 650, false, 1], ['small laptop', 1024, 700, false, 1],
    ['laptop at 200%', 683, 325, false, 2], ['small laptop at 200%', 512, 350, false, 2],
  ];
  const link = `${session.base}#g=${deflateRawSync('zolm-record 1\nseed 18\ndebug 0\nkey 103\nkey 120\n').toString('base64url')}&k=1`;
  for (const [name, width, height, touch, scale] of sizes) {
    const page = await newPage(session, { width, height });
    await page.setViewport({ width, height, isMobile: touch, hasTouch: touch, deviceScaleFactor: scale });
    await page.goto(link, { waitUntil: 'load' });
    await page.waitForFunction(() => window.zolm && zolm.viewer !== null, { timeout: 10000 });
    const seen = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
      return { rows: box('#screen .rows'), bar: box('.viewer .progress'), pause: box('.viewer button[aria-keyshortcuts="Space"]'),
        scrolled: scrollX + scrollY };
    });
    const what = `${name}: ${JSON.stringify(seen)}`;
    assert.equal(seen.scrolled, 0, what);
    for (const part of ['rows', 'bar', 'pause'])
      assert.ok(seen[part].top >= 0 && seen[part].bottom <= height && seen[part].right <= width, `${what}: ${part}`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('the screen stays put when the line under it changes', async () => {
  const page = await newPage(session, { width: 1280, height: 800 });
  await dayScreen(page);
  const before = (await geometry(page)).rows;
  await page.evaluate(() => {
    const files = new DataTransfer();
    files.items.add(new File(['not a record at all, and a long name to make a long message\n'],
      'a-record-with-a-very-long-name-that-makes-the-message-run-over-a-whole-line.rec'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => zolm.message.length > 80);
  assert.deepEqual((await geometry(page)).rows, before);
  const state = await page.evaluate(() => document.getElementById('state').getBoundingClientRect().toJSON());
  assert.ok(state.left >= before.left - 1 && state.right <= before.right + 1, 'the message within the screen\'s width');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('keys reach the game wherever the focus is; Tab reaches every button; Ctrl+C over a selection copies', async () => {
  const page = await newPage(session, { width: 1280, height: 800 });
  await openGame(page, session.url({ seed: 215 }));
  // A click outside the screen, then keys.
  await page.mouse.click(5, 5);
  await page.keyboard.press('KeyG');
  await settle(page);
  assert.match((await readScreen(page)).text.join('\n'), /This game is not very serious/);

  // Tab from the screen through every control and back; Tab is never a key of the game.
  const record = await page.evaluate(() => zolm.record());
  const reached = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
  }
  const shown = await page.evaluate(() => [...document.querySelectorAll('button')]
    .filter((b) => !b.hidden && !b.disabled && b.offsetParent).map((b) => b.id));
  for (const id of shown) assert.ok(reached.includes(id), `Tab reaches #${id}: ${reached}`);
  assert.ok(reached.includes('keys'), `and comes back to the screen: ${reached}`);
  assert.equal(await page.evaluate(() => zolm.record()), record, 'no key for Tab');
  // Focus is visible on a button.
  await page.focus('#new-game');
  await page.keyboard.press('Shift');
  const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(outline, 'none');
  // On a button, Enter is the button's; another key is the game's.
  await page.keyboard.press('KeyX');
  await settle(page);
  assert.match((await readScreen(page)).text.join('\n'), /Program/, 'x from a button reached the game');

  // Ctrl+C over a selection copies and the game goes on; without one it ends the game.
  await page.evaluate(() => {
    const row = document.querySelectorAll('#screen .row')[7];
    getSelection().selectAllChildren(row);
    window.copied = null;
    document.addEventListener('copy', (event) => { window.copied = event.clipboardData.getData('text/plain'); });
  });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.status), null, 'the game goes on');
  assert.equal(await page.evaluate(() => window.copied), (await readScreen(page)).text[7].trimEnd(), 'the row copied');
  await page.evaluate(() => getSelection().removeAllRanges());
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await settle(page);
  assert.equal(await page.evaluate(() => zolm.how), 'interrupted');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('axe-core finds nothing wrong on the day screen, with the keypad shown and hidden, and in My games', async () => {
  const page = await newPage(session, { width: 1280, height: 800 });
  await dayScreen(page);
  await page.evaluate(axeSource);
  for (const keypad of [false, true]) {
    if ((await page.evaluate(() => zolm.keypad.shown)) !== keypad) await page.click('#show-keypad');
    assert.equal(await page.evaluate(() => zolm.keypad.shown), keypad);
    const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
    const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(found, [], `keypad ${keypad ? 'shown' : 'hidden'}`);
  }
  await page.click('#show-games');
  await page.waitForSelector('#games-list li');
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [], 'My games');
  assert.deepEqual(page.problems, []);
  await page.close();
});
