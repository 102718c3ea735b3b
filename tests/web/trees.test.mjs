// What a screen reader makes of the page as a whole, for each kind of screen: a virtual
// screen reader (npm's @guidepup/virtual-screen-reader) reads the page from its start to
// its end, item by item (roles, names, states and text, in reading order), with the
// screen-reader mode on; each reading is compared with the one kept in
// tests/web/trees.txt. After a deliberate change to the page, write them again with
//   ZOLM_UPDATE_TREES=1 node tests/web/trees.test.mjs [SITE_DIR]
// and read the difference before committing it.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  loadTranscript, newPage, openGame, sourceDir, startBrowser, transcriptParams, type,
  virtualReaderSource,
} from './harness.mjs';

const KEPT = join(sourceDir, 'tests', 'web', 'trees.txt');
const updating = process.env.ZOLM_UPDATE_TREES === '1';

let session;
before(async () => { session = await startBrowser(); });
after(async () => {
  await session?.close();
  if (updating) writeFileSync(KEPT, [...readings].map(([kind, lines]) => `## ${kind}\n${lines.join('\n')}\n`).join('\n'));
});

// The kept readings: "## kind" and then one item a line.
function keptReadings() {
  const kept = new Map();
  if (!existsSync(KEPT)) return kept;
  let lines = null;
  for (const line of readFileSync(KEPT, 'utf8').split('\n')) {
    if (line.startsWith('## ')) kept.set(line.slice(3), (lines = []));
    else if (line && lines) lines.push(line);
  }
  return kept;
}
const kept = keptReadings();
const readings = new Map();

// A page in a browser context of its own, the mode on.
async function readerPage() {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context, width: 1280, height: 900 });
  await page.evaluateOnNewDocument(() => localStorage.setItem('zolm.setting.reader', 'on'));
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

// The virtual reader's reading of the whole page, item by item from its start. A
// browser running scripts shows nothing of <noscript>, which the virtual reader would
// read out as markup.
async function readWhole(page) {
  await page.evaluate(await virtualReaderSource());
  return page.evaluate(async () => {
    for (const element of document.querySelectorAll('noscript')) element.remove();
    const { virtual } = virtualScreenReader;
    await virtual.start({ container: document.body });
    for (let item = 0; item < 2000 && (await virtual.lastSpokenPhrase()) !== 'end of document'; item++)
      await virtual.next();
    const log = await virtual.spokenPhraseLog();
    await virtual.stop();
    return log;
  });
}

function compare(kind, reading) {
  readings.set(kind, reading);
  if (updating) return;
  assert.ok(kept.has(kind), `no reading of ${kind} in ${KEPT}: ZOLM_UPDATE_TREES=1 writes them`);
  assert.deepEqual(reading, kept.get(kind), `${kind}: the page as a screen reader reads it`);
}

// Plays a reference game key by key up to the first wait where `here` (an expression
// in the page) holds.
async function playUntil(page, name, here) {
  const t = loadTranscript(name);
  await openGame(page, session.url(transcriptParams(t)));
  for (const key of t.keys) {
    if (await page.evaluate(here)) return;
    await type(page, key.bytes);
  }
  assert.ok(await page.evaluate(here), `${name}: no such screen`);
}

const shows = (text) => `zolm.screen().rows.some((row) => row.includes(${JSON.stringify(text)}))`;
const SCREENS = [
  { kind: 'a menu: the day screen', game: 'first-screens.txt', here: `zolm.menu !== null && ${shows('Test ZOLM')}` },
  { kind: 'a message', game: 'days.txt', here: `zolm.menu === null && ${shows('Fan loyalty')} && !${shows('The day is over.')}` },
  { kind: 'the night', game: 'days.txt', here: shows('The day is over.') },
  { kind: 'the summary', game: 'first-screens.txt', here: shows('You have quit after') },
  { kind: 'the end: the credits, the game over', game: 'first-screens.txt', here: 'zolm.status !== null' },
];

for (const { kind, game, here } of SCREENS) {
  test(kind, async () => {
    const page = await readerPage();
    await playUntil(page, game, here);
    if (await page.evaluate(() => zolm.status !== null))
      await page.waitForFunction(() => zolm.chart.drawn, { timeout: 10000 });
    compare(kind, await readWhole(page));
    await page.done();
  });
}

test('the viewer', async () => {
  const player = await readerPage();
  await playUntil(player, 'days.txt', 'zolm.status !== null');
  const link = await player.evaluate(() => zolm.link(zolm.record(), 40));
  await player.done();
  const page = await readerPage();
  await page.goto(link, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zolm && zolm.viewer !== null && zolm.chart.drawn, { timeout: 10000 });
  compare('the viewer', await readWhole(page));
  await page.done();
});
