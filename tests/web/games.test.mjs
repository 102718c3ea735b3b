// My games: every game kept from its first key, finished ones marked with how they ended
// and never offered by Continue; each row's actions (Continue or Watch, Share, Save
// record, Delete with undo); a finished game watched with its chart and result; the
// chart brought into view when a game ends; each tab continuing its own game after a
// reload; kept games checked when read (a damaged one set aside, the next one offered);
// several records kept at once and Save all. No console error anywhere.
//   node tests/web/games.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, settle, startBrowser, transcriptParams, type,
} from './harness.mjs';

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-games-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A page of its own browser context: its own storage. `size`: [width, height].
async function freshPage(size = [1000, 700]) {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context, width: size[0], height: size[1] });
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const quitGame = loadTranscript('first-screens.txt');  // quits on the first day
const tour = loadTranscript('tour.txt');

async function play(page, t, count = t.keys.length) {
  for (const key of t.keys.slice(0, count)) await type(page, key.bytes);
}
// The kept games, once the game on the screen has been kept after its last key.
async function library(page, count) {
  await page.waitForFunction((n) => zolm.library().length === n, { timeout: 10000, polling: 50 }, count);
  return page.evaluate(() => zolm.library());
}
const rows = (page) => page.evaluate(() => [...document.querySelectorAll('#games-list li')].map((li) => ({
  id: li.dataset.id, text: li.querySelector('p').textContent,
  actions: [...li.querySelectorAll('button')].map((b) => b.textContent),
})));
const continueOffers = (page) => page.evaluate(() => {
  const button = document.getElementById('continue');
  return button.hidden ? null : button.dataset.id;
});
// The date of the status panel on a transcript's screen, or null.
const dateOn = (screen) => screen.text.map((row) => /Current date: (\S+)/.exec(row)).find(Boolean)?.[1] ?? null;
const onKeys = (page) => page.evaluate(() => document.activeElement === document.getElementById('keys'));

test('My games: the finished and the unfinished, each with its actions; Watch, Delete and Undo', async () => {
  const page = await freshPage();
  await openGame(page, session.url(transcriptParams(quitGame)));
  await play(page, quitGame);
  assert.equal(await page.evaluate(() => zolm.how), 'quit');
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  await type(page, 'x');
  const [playing, quit] = await library(page, 2);
  assert.deepEqual({ ...playing, id: 0, updated: 0 },
    { id: 0, seed: '7', day: 1, date: '1996.01.28', rating: '30.0%', keys: 2, outcome: null, updated: 0 });
  assert.deepEqual({ ...quit, id: 0, updated: 0 },
    { id: 0, seed: quitGame.seed, day: 1, date: '1996.01.28', rating: '30.0%', keys: 6, outcome: 'quit', updated: 0 });
  assert.ok(playing.updated >= quit.updated);
  assert.equal(await continueOffers(page), null, 'a finished game is not offered by Continue');

  await page.click('#show-games');
  await page.waitForSelector('#games-list li');
  assert.equal(await onKeys(page), true, 'the keys are the game\'s again');
  assert.deepEqual((await rows(page)).map(({ text, actions }) => ({ text: text.replace(/; last played .*/, ''), actions })), [
    { text: 'Seed 7: day 1, 1996.01.28, rating 30.0%, on the screen', actions: ['Share', 'Save record'] },
    { text: `Seed ${quitGame.seed}: day 1, 1996.01.28, rating 30.0%, Quit`, actions: ['Watch', 'Share', 'Save record', 'Delete'] },
  ]);

  // Deleted, and brought back as it was.
  await page.click(`#games-list li[data-id="${quit.id}"] button[data-action="delete"]`);
  assert.deepEqual((await page.evaluate(() => zolm.library())).map((game) => game.id), [playing.id]);
  assert.match(await page.evaluate(() => document.querySelector('.games-notice').textContent), /is deleted\. Undo$/);
  await page.click('#games-list button[data-action="undo"]');
  assert.deepEqual(await page.evaluate(() => zolm.library()), [playing, quit]);

  // Watched: its last screen, paused, with its chart and its result.
  await page.click(`#games-list li[data-id="${quit.id}"] button[data-action="open"]`);
  await page.waitForFunction(() => zolm.state === 'watching' && zolm.chart.drawn, { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => zolm.viewer),
    { position: 6, length: 6, day: 1, speed: 1, paused: true, ended: 'quit' });
  assert.equal(compareScreen(await readScreen(page), quitGame.final, false), '');
  assert.equal(await page.evaluate(() => document.getElementById('copy-result').disabled), false);
  // And the game left for it is the one Continue offers.
  assert.equal(await continueOffers(page), playing.id);
  await page.evaluate(() => zolm.open(document.getElementById('continue').dataset.id));
  await page.waitForFunction(() => zolm.waiting && zolm.menu !== null, { timeout: 10000 });
  assert.match((await readScreen(page)).text.join('\n'), /Program/);
  assert.equal(await page.evaluate(() => zolm.open('no such game')), false);
  await page.done();
});

test('a game that ends is kept as finished, and its chart is brought into view', async () => {
  const page = await freshPage([1024, 700]);
  await openGame(page, session.url(transcriptParams(quitGame)));
  await play(page, quitGame);
  await page.waitForFunction(() => zolm.chart.drawn, { timeout: 10000 });
  const chart = await page.evaluate(() => document.querySelector('.days').getBoundingClientRect().toJSON());
  assert.ok(chart.top < 700 && chart.bottom > 0 && chart.bottom <= 700 + 1, `the chart in view: ${JSON.stringify(chart)}`);
  assert.equal((await library(page, 1))[0].outcome, 'quit');
  await page.done();
});

test('each tab continues its own game after a reload; the other tab\'s is in My games', async () => {
  const context = await session.browser.createBrowserContext();
  const [one, two] = [await newPage(session, { context }), await newPage(session, { context })];
  const HALF = 60;
  await openGame(one, session.url(transcriptParams(tour)));
  await play(one, tour, HALF);
  await openGame(two, session.url({ seed: 5 }));
  await type(two, 'c');
  await type(two, 'x');
  const [five, mine] = await library(one, 2);
  assert.deepEqual([five.seed, mine.seed], ['5', tour.seed], 'the second tab played last');
  // Its day: each date the game has shown is a morning.
  const dates = [...new Set(tour.waits.slice(0, HALF + 1).map(dateOn).filter(Boolean))];
  assert.ok(dates.length > 2, dates.join(' '));
  assert.deepEqual([mine.day, mine.date], [dates.length, dates[dates.length - 1]]);
  for (const page of [one, two]) {
    await page.reload({ waitUntil: 'load' });
    await settle(page);
  }
  assert.equal(await continueOffers(one), mine.id);
  assert.equal(await continueOffers(two), five.id);
  await one.bringToFront();
  await one.click('#continue');
  await one.waitForFunction((seed) => zolm.waiting && /^seed (\d+)$/m.exec(zolm.record())[1] === seed,
    { timeout: 10000, polling: 50 }, tour.seed);
  assert.equal(compareScreen(await readScreen(one), tour.waits[HALF]), '');
  // The first tab's game, from the second tab's list.
  const kept = await two.evaluate(() => zolm.library());
  const fromOne = kept.find((game) => game.seed === tour.seed);
  await two.bringToFront();
  assert.equal(await two.evaluate((id) => zolm.open(id), fromOne.id), true);
  await two.waitForFunction((seed) => zolm.waiting && /^seed (\d+)$/m.exec(zolm.record())[1] === seed,
    { timeout: 10000, polling: 50 }, tour.seed);
  assert.equal(compareScreen(await readScreen(two), tour.waits[HALF]), '');
  assert.deepEqual([...one.problems, ...two.problems], []);
  await context.close();
});

// Entries as an earlier page or a damaged storage may hold them.
const RECORD = (seed, keys = 'key 103\nkey 120\n') => `zolm-record 1\nseed ${seed}\ndebug 0\n${keys}`;
const entry = (id, seed, updated, fields = {}) => ({
  id, record: RECORD(seed), seed: String(seed), day: 1, date: '1996.01.28', rating: '30.0%', keys: 2,
  outcome: null, updated, ...fields,
});

test('kept games checked when read: damaged ones set aside as they are, finished ones never continued', async () => {
  const page = await freshPage();
  await page.goto(session.url({ seed: 1 }), { waitUntil: 'load' });
  const stored = {
    'zolm.game.cut': '{"id":"cut","record":"zolm-rec',
    // An earlier page's entry without its summary.
    'zolm.game.old': JSON.stringify({ id: 'old', record: RECORD(11), seed: '11', played: 9000 }),
    'zolm.game.bad': JSON.stringify(entry('bad', 12, 8000, { record: RECORD(12, 'key 999\n') })),
    'zolm.game.won': JSON.stringify(entry('won', 13, 7000, { outcome: 'won' })),
    'zolm.game.lost': JSON.stringify(entry('lost', 14, 6000, { outcome: 'lost' })),
    'zolm.game.quit': JSON.stringify(entry('quit', 15, 5000, { outcome: 'quit' })),
    'zolm.game.good': JSON.stringify(entry('good', 16, 4000)),
  };
  await page.evaluate((entries) => {
    for (const [key, text] of Object.entries(entries)) localStorage.setItem(key, text);
  }, stored);
  await openGame(page, session.url({ seed: 1 }));
  await type(page, 'g');
  assert.match((await readScreen(page)).text.join('\n'), /This game is not very serious/, 'the tab\'s game plays');
  const aside = () => page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
    .filter((key) => key.startsWith('zolm.aside.')).map((key) => [key, localStorage.getItem(key)])));
  assert.deepEqual(await aside(), { 'zolm.aside.cut': stored['zolm.game.cut'], 'zolm.aside.old': stored['zolm.game.old'] });

  // The newest good entry's record is refused: set aside too, and the next one offered.
  assert.equal(await continueOffers(page), 'bad');
  await page.click('#continue');
  await page.waitForFunction(() => /record file 'continued\.rec', line 4/.test(zolm.message), { timeout: 10000 });
  assert.equal(await continueOffers(page), 'good');
  assert.equal((await aside())['zolm.aside.bad'], stored['zolm.game.bad']);
  assert.equal(await page.evaluate(() => zolm.status), null, 'the tab\'s game goes on');
  await page.click('#show-games');
  await page.waitForSelector('#games-list li');
  assert.match(await page.evaluate(() => document.querySelector('.games-notice').textContent),
    /^3 kept games were damaged: set aside, not deleted\.$/);
  assert.deepEqual((await rows(page)).map((row) => `${row.id}: ${row.text.replace(/; last played .*/, '').split(', ').pop()}`),
    [`${(await library(page, 5))[0].id}: on the screen`, 'won: Won', 'lost: Lost', 'quit: Quit', 'good: not finished']);
  await page.done();
});

test('several records kept at once, the ones kept already left out; Save all gives them back in one file', async () => {
  const page = await newPage(session);  // downloads go where the default context says
  const downloads = join(scratch, 'downloads');
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await openGame(page, session.url({ seed: 1 }));
  const drop = (files) => page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const [name, text] of list) transfer.items.add(new File([text], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
  const quitRecord = `zolm-record 1\nseed ${quitGame.seed}\ndebug 0\n${quitGame.keys.map((k) => `key ${k.codes.replace(',', ' ')}\n`).join('')}`;
  await drop([['a.rec', RECORD(21)], ['quit.rec', quitRecord], ['hello.rec', 'hello\n']]);
  await page.waitForFunction(() => /added to My games/.test(zolm.message), { timeout: 10000 });
  assert.equal(await page.evaluate(() => zolm.message),
    "2 games added to My games.\nzolm: record file 'hello.rec', line 1: not a zolm record file (its first line is \"hello\", not \"zolm-record 1\")");
  const kept = await library(page, 2);
  assert.deepEqual(kept.map(({ seed, keys, outcome }) => ({ seed, keys, outcome })),
    [{ seed: '21', keys: 2, outcome: null }, { seed: quitGame.seed, keys: 6, outcome: 'quit' }]);
  assert.equal(await page.evaluate(() => zolm.status), null, 'the game on the screen goes on');

  await page.click('#save-all');
  const saved = join(downloads, 'zolm-games.txt');
  for (let i = 0; i < 100 && !existsSync(saved); i++) await new Promise((done) => setTimeout(done, 50));
  const all = readFileSync(saved, 'latin1');
  assert.equal(all, RECORD(21) + quitRecord);
  // Opened again: nothing new; in a page that keeps none, both.
  await drop([['zolm-games.txt', all]]);
  await page.waitForFunction(() => /^0 games added/.test(zolm.message), { timeout: 10000 });
  const other = await freshPage();
  await openGame(other, session.url({ seed: 1 }));
  await (await other.$('#record-file')).uploadFile(saved);
  assert.deepEqual((await library(other, 2)).map((game) => game.seed), ['21', quitGame.seed]);
  await cdp.detach();
  await other.done();
  assert.deepEqual(page.problems, []);
  await page.close();
});
