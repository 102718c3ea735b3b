// The screen-reader mode. Each reference game played in it key by key: after each key
// the live region says, once, what changed on the screen since the last wait, worked
// out here from the transcript (the lines that changed, blank ones left out: the menus'
// and messages' top to bottom, then the status panel's, each whole; the marked entry,
// "Internet, 2 of 4", when only the marker moved); the reading keys say the whole
// screen, the status panel and the menu, and the record holds none of them. A virtual
// screen reader that follows the page says each announcement line for line, and at the
// end how the game ended. The switch comes first in the tab order and is remembered;
// off, nothing is said and the keys are the game's.
// axe-core finds nothing with the mode on or off.
//   node tests/web/reader.test.mjs [SITE_DIR]
// The menus of the reference games come from the terminal build's zolm_menu_waits
// (ZOLM_MENU_WAITS); skipped (exit status 77) when it is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import {
  TRANSCRIPTS, axeViolations, dataDir, loadTranscript, newPage, openGame, settle, sourceDir,
  startBrowser, transcriptParams, virtualReaderSource,
} from './harness.mjs';

const menuWaits = resolve(process.env.ZOLM_MENU_WAITS || join(sourceDir, 'build', 'tests', 'zolm_menu_waits'));
if (!existsSync(menuWaits)) {
  console.log(`SKIP: no ${menuWaits} (cmake --preset default && cmake --build build, or set ZOLM_MENU_WAITS)`);
  process.exit(77);
}

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const SETTING = 'zolm.setting.reader';

// A page that hears every announcement: the lines added to the live region at once, in
// window.heard; and a virtual screen reader that follows the whole page from its start,
// in window.listener. mode: the remembered setting, "on", "off" or null (none).
async function listeningPage({ mode = 'on', context } = {}) {
  const page = await newPage(session, { context });
  await page.evaluateOnNewDocument(`${await virtualReaderSource()}
    document.addEventListener('DOMContentLoaded', () => {
      const { virtual } = virtualScreenReader;
      window.listener = virtual.start({ container: document.body }).then(() => virtual);
    });`);
  await page.evaluateOnNewDocument((setting, value) => {
    if (value !== null) localStorage.setItem(setting, value);
    window.heard = [];
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.target.id !== 'reader-said' || !record.addedNodes.length) continue;
        window.heard.push([...record.addedNodes].map((line) => line.textContent));
      }
    }).observe(document, { childList: true, subtree: true });
  }, SETTING, mode);
  return page;
}

const heard = (page) => page.evaluate(() => window.heard.splice(0));

// What the virtual screen reader said of the live regions since it was last asked: an
// addition to the region is said at once, its lines one after the other, with commas,
// and runs of blanks said as one, as text on a page is.
const spoken = (page) => page.evaluate(async () => {
  const listener = await window.listener;
  const log = await listener.spokenPhraseLog();
  await listener.clearSpokenPhraseLog();
  return log.filter((phrase) => /^(polite|assertive): /.test(phrase));
});
const phrases = (announcements) => announcements.map((lines) =>
  `polite: ${lines.map((line) => line.replace(/\s+/g, ' ')).join(', ')}`);

// The announcements since the last look, in the region and as the virtual reader said
// them (then `more`: what the page's other live region, the line under the screen, said).
async function assertHeard(page, expected, where, more = []) {
  assert.deepEqual(await heard(page), expected, where);
  assert.deepEqual(await spoken(page), [...phrases(expected), ...phrases(more)], `${where}, as a screen reader says it`);
}

async function press(page, letter) {
  await page.keyboard.down('Alt');
  await page.keyboard.down('Shift');
  await page.keyboard.press(`Key${letter}`);
  await page.keyboard.up('Shift');
  await page.keyboard.up('Alt');
}

// ---- what is to be said, from the transcript ----

const entrySaid = (menu) => `${menu.entries[menu.marked - 1]}, ${menu.marked} of ${menu.entries.length}`;

// The rows of `now` beside which the status panel stands: when its first line is on row
// 1 at column 45, each row whose text from column 45 begins as a line of the panel (or
// of the counts under it) does, with a blank before it.
const PANEL_LINE = /^(Fan loyalty: |\d+ hours \d+ minutes left|Current (game rating|ZOLM version|date): |Bugs: REL:|\d+\\\d+ (found|false)\.|\d+ (minor|major|global) (RFE's|bugs) are known\.)/;
function panelRows(now) {
  if (!now[0].slice(44).startsWith('Fan loyalty: ')) return now.map(() => false);
  return now.map((row) => row[43] === ' ' && PANEL_LINE.test(row.slice(44)));
}

// The lines that changed from `before` to `now`, without their blanks around them: the
// menus' and messages' first, top to bottom (beside the panel, a row's part left of
// it), then the panel's; blank ones left out.
function changedLines(before, now) {
  const beside = panelRows(now);
  const lines = [];
  const panel = [];
  now.forEach((row, y) => {
    const edge = beside[y] ? 44 : 80;
    const left = row.slice(0, edge);
    if (left !== before[y].slice(0, edge) && left.trim()) lines.push(left.trim());
    if (beside[y] && row.slice(44) !== before[y].slice(44)) panel.push(row.slice(44).trim());
  });
  return [...lines, ...panel];
}

const BLANK = Array(25).fill(' '.repeat(80));

// The announcement after a key, from the screen before it to the screen now (rows of
// text) and the menu waiting now (null: none).
function expectedAnnouncement(before, now, menu) {
  const changed = [];
  for (let row = 0; row < 25; row++) if (before[row] !== now[row]) changed.push(row);
  const marked = menu && menu.marked >= 1 ? [entrySaid(menu)] : [];
  if (!changed.length) return marked;
  const markerOnly = menu && changed.every((row) => menu.rows.includes(row + 1) &&
    [...now[row]].every((ch, i) => ch === before[row][i] || i === menu.markerColumn - 1));
  if (markerOnly && marked.length) return marked;
  const said = changedLines(before, now);
  return said.length ? said : marked;
}

function expectedScreen(now, menu) {
  const said = changedLines(BLANK, now);
  return menu && menu.marked >= 1 ? [...said, entrySaid(menu)] : said;
}

function expectedPanel(now) {
  const beside = panelRows(now);
  const lines = now.filter((_, y) => beside[y]).map((row) => row.slice(44).trim());
  return lines.length ? lines : ['No status panel on this screen.'];
}

function expectedMenu(menu) {
  if (!menu) return ['No menu is waiting for a choice.'];
  return menu.entries.map((entry, i) => (i + 1 === menu.marked ? `${entry}, marked` : entry));
}

// The transcript's rows, the cells whose text is ours to choose (the credits) taken
// from the page's own screen.
function rowsOf(expected, shown) {
  return expected.text.map((row, y) => [...row].map((ch, x) => (expected.color[y][x] === '?' ? shown[y][x] : ch)).join(''));
}

function menusOf(name) {
  const run = spawnSync(menuWaits, [join(dataDir, name)], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

// ---- the reference games ----

for (const name of TRANSCRIPTS) {
  test(`${name}: after each key, once, what changed; the reading keys`, async () => {
    const t = loadTranscript(name);
    const menus = menusOf(name);
    assert.equal(menus.length, t.waits.length, 'a menu (or none) for each wait');
    const page = await listeningPage();
    await openGame(page, session.url(transcriptParams(t)));
    let before = BLANK;
    const check = async (expected, now, menu, where, more = []) => {
      await assertHeard(page, expected.length ? [expected] : [], `${where}: the announcement`, more);
      return now;
    };
    for (let i = 0; i < t.waits.length; i++) {
      const shown = (await page.evaluate(() => zolm.screen())).rows;
      const now = rowsOf(t.waits[i], shown);
      assert.deepEqual(shown.map((row, y) => [...row].filter((_, x) => t.waits[i].color[y][x] !== '?').join('')),
        t.waits[i].text.map((row, y) => [...row].filter((_, x) => t.waits[i].color[y][x] !== '?').join('')),
        `the page shows wait ${i + 1}`);
      const menu = menus[i];
      before = await check(expectedAnnouncement(before, now, menu), now, menu, `wait ${i + 1}`);
      if (i % 3 === 1) {
        for (const [letter, expected] of [['R', expectedScreen(now, menu)], ['P', expectedPanel(now)],
          ['E', expectedMenu(menu)]]) {
          await press(page, letter);
          await assertHeard(page, [expected], `wait ${i + 1}: Alt+Shift+${letter}`);
        }
      }
      await page.evaluate((b) => zolm.type(b), t.keys[i].bytes);
      await settle(page);
    }
    assert.equal(await page.evaluate(() => zolm.status), t.exit, 'exit status');
    const last = rowsOf(t.final, (await page.evaluate(() => zolm.screen())).rows);
    const over = await page.evaluate(() => zolm.message);  // how it ended, said after, whole
    await check(expectedAnnouncement(before, last, null), last, null, 'the last screen', [[over]]);
    await press(page, 'R');
    await assertHeard(page, [expectedScreen(last, null)], 'the last screen, whole');

    // The reading keys are the page's: the record holds the game's keys and no more.
    const recorded = (await page.evaluate(() => zolm.record())).split('\n').filter((line) => line.startsWith('key '));
    const typed = t.keys.filter((key) => key.codes !== 'end').map((key) => `key ${key.codes.replace(',', ' ')}`);
    assert.deepEqual(recorded, typed);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// ---- the switch, keys typed ahead, axe ----

// A page in a browser context of its own: nothing remembered from the other tests.
async function freshPage() {
  const context = await session.browser.createBrowserContext();
  const page = await listeningPage({ mode: null, context });
  return { page, context };
}

const keyLines = async (page) => (await page.evaluate(() => zolm.record())).split('\n').filter((line) => line.startsWith('key '));
const switchState = (page) => page.evaluate(() => {
  const button = document.getElementById('reader-mode');
  return { on: button.getAttribute('aria-pressed') === 'true', name: button.textContent, helpShown: !document.getElementById('reader-help').hidden };
});

test('the switch comes first in the tab order and is remembered; off, nothing is said and the keys are the game\'s', async () => {
  const { page, context } = await freshPage();
  await openGame(page, session.url({ seed: 7 }));
  assert.deepEqual(await switchState(page), { on: false, name: 'Screen-reader mode', helpShown: false });
  const tabbable = await page.evaluate(() => [...document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')]
    .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0).map((e) => e.id));
  assert.equal(tabbable[0], 'reader-mode', `first in the tab order: ${tabbable}`);
  await page.focus('#reader-mode');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true, 'nothing before it');

  // Off: the game's own keys and the would-be reading key reach the game; nothing is said.
  await page.evaluate(() => zolm.type('g'));
  await settle(page);
  await page.focus('#keys');
  await press(page, 'R');
  await settle(page);
  assert.equal((await keyLines(page)).length, 2, 'g, and Alt+Shift+R as the game\'s key');
  assert.deepEqual(await heard(page), []);

  // On by a click, and so after a reload; the whole screen on the reading key, which
  // the game never gets.
  await page.click('#reader-mode');
  assert.deepEqual(await switchState(page), { on: true, name: 'Screen-reader mode', helpShown: true });
  await page.reload({ waitUntil: 'load' });
  await settle(page);
  assert.equal((await switchState(page)).on, true, 'remembered');
  const first = await heard(page);
  assert.equal(first.length, 1, 'the first screen, said once');
  await page.focus('#keys');
  await press(page, 'R');
  assert.deepEqual(await heard(page), first, 'the whole screen: here, the first screen');
  assert.deepEqual(await keyLines(page), []);

  // Off again with the keyboard, and so after a reload.
  await page.focus('#reader-mode');
  await page.keyboard.press('Space');
  assert.equal((await switchState(page)).on, false);
  await page.reload({ waitUntil: 'load' });
  await settle(page);
  assert.deepEqual(await switchState(page), { on: false, name: 'Screen-reader mode', helpShown: false });
  assert.deepEqual(await heard(page), []);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The text a screen reader's review keys go through: the page's accessibility tree.
function treeText(node, into = []) {
  if (node.role === 'StaticText' && node.name.trim()) into.push(node.name.trim());
  for (const child of node.children || []) treeText(child, into);
  return into;
}

test('the screen\'s rows are text in the accessibility tree, in order, in a region of their own', async () => {
  const page = await listeningPage();
  await openGame(page, session.url({ seed: 7 }));
  for (const key of ['g', 'x']) {
    await page.evaluate((b) => zolm.type(b), key);
    await settle(page);
  }
  const rows = (await page.evaluate(() => zolm.screen())).rows.map((row) => row.trim()).filter(Boolean);
  assert.equal(rows[0], 'Fan loyalty: 25.00');
  const region = await page.$('[role=region][aria-label="The game\'s screen"]');
  assert.ok(region, 'the region');
  const tree = await page.accessibility.snapshot({ root: region, interestingOnly: false });
  assert.deepEqual(treeText(tree), rows);
  await page.close();
});

test('keys typed ahead: one announcement says what they changed together', async () => {
  const page = await listeningPage();
  await openGame(page, session.url({ seed: 7 }));
  for (const key of ['g', 'x']) {
    await page.evaluate((b) => zolm.type(b), key);
    await settle(page);
  }
  await heard(page);
  await page.evaluate(() => zolm.type('\x1b[B\x1b[B'));  // Down, Down at once
  await settle(page);
  assert.deepEqual(await heard(page), [['Think of new features, 3 of 4']]);
  await page.evaluate(() => zolm.type('22'));  // 2 is Down too: round to Program
  await settle(page);
  assert.deepEqual(await heard(page), [['Program, 1 of 4']]);
  await page.close();
});

test('axe-core finds nothing, the mode on and off, the keypad shown and hidden', async () => {
  for (const mode of ['off', 'on']) {
    const page = await listeningPage({ mode });
    await openGame(page, session.url({ seed: 7 }));
    const withKeypad = async (where) => {
      for (const keypad of [false, true]) {
        if ((await page.evaluate(() => zolm.keypad.shown)) !== keypad) await page.click('#show-keypad');
        assert.deepEqual(await axeViolations(page), [], `${where}, the mode ${mode}, the keypad ${keypad ? 'shown' : 'hidden'}`);
      }
    };
    await withKeypad('the colour question');
    for (const key of ['g', 'x', '\x1b[B']) {
      await page.evaluate((b) => zolm.type(b), key);
      await settle(page);
    }
    await withKeypad('the main menu');
    await page.close();
  }
});

test('with reduced motion asked for, nothing on the page moves: the cursor does not blink', async () => {
  const page = await listeningPage();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await openGame(page, session.url({ seed: 7 }));
  const moving = await page.evaluate(() => [...document.querySelectorAll('*')]
    .filter((e) => getComputedStyle(e).animationName !== 'none' || getComputedStyle(e).transitionDuration.split(',').some((d) => parseFloat(d) > 0))
    .map((e) => e.id || e.className));
  assert.deepEqual(moving, []);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('.cursor')).animationName), 'none',
    'without it, the cursor blinks');
  await page.close();
});
