// The page's board: a board of good, damaged and foreign-seed entries, links and record
// files among them, ranked as the terminal build's `zolm --board` ranks it (every figure,
// every reason), a link that would unpack to 1 GiB stopped at the limit, the board pasted
// in, each entry watched or raced, markup in a name shown as text, and axe-core finding
// nothing. No console error anywhere.
//   ZOLM_NATIVE=build/zolm node tests/web/board.test.mjs [SITE_DIR]
// Skipped (exit status 77) when the terminal build is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createDeflateRaw } from 'node:zlib';
import { after, before, test } from 'node:test';

import { axeViolations, dataDir, loadTranscript, nativeZolm, newPage, startBrowser } from './harness.mjs';

const native = nativeZolm();

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-board-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A reference game's record, its first `count` keys.
function recordOf(t, count = t.keys.length) {
  const keys = t.keys.slice(0, count).map((key) => `key ${key.codes.replace(',', ' ')}\n`).join('');
  return `zolm-record 1\nseed ${t.seed}\ndebug ${Number(t.debug ?? 0)}\n${keys}`;
}

function zolm(args, cwd = scratch) {
  const run = spawnSync(native, args, { cwd, encoding: 'latin1' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// The fields of CSV as --csv writes it: quoted where a comma or a quote is in them.
function csvRows(text) {
  return text.trimEnd().split('\n').slice(1).map((line) => {
    const fields = [];
    for (let at = 0; at <= line.length;) {
      if (line[at] === '"') {
        let field = '';
        for (at++; at < line.length; at++) {
          if (line[at] === '"' && line[at + 1] === '"') field += line[at++];
          else if (line[at] === '"') break;
          else field += line[at];
        }
        fields.push(field);
        at += 2;
      } else {
        const end = line.indexOf(',', at) === -1 ? line.length : line.indexOf(',', at);
        fields.push(line.slice(at, end));
        at = end + 1;
      }
    }
    return fields;
  });
}

// A deflate stream of `size` zero bytes, made a mebibyte at a time.
function zeros(size) {
  return new Promise((done, fail) => {
    const deflate = createDeflateRaw({ level: 9 });
    const parts = [];
    deflate.on('data', (part) => parts.push(part));
    deflate.on('end', () => done(Buffer.concat(parts).toString('base64url')));
    deflate.on('error', fail);
    const chunk = Buffer.alloc(1 << 20);
    for (let i = 0; i < size / chunk.length; i++) deflate.write(chunk);
    deflate.end();
  });
}

// A page of its own browser context, whose inflater counts what goes into it.
async function boardPage() {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context, width: 1280, height: 900 });
  await page.evaluateOnNewDocument(() => {
    const Native = DecompressionStream;
    window.fed = 0;
    window.DecompressionStream = class {
      constructor(format) {
        const inner = new Native(format);
        const writer = inner.writable.getWriter();
        this.readable = inner.readable;
        this.writable = new WritableStream({
          write(chunk) { window.fed += chunk.length; return writer.write(chunk); },
          close: () => writer.close(),
          abort: (reason) => writer.abort(reason),
        });
      }
    };
  });
  await page.goto(session.url({ seed: 1 }), { waitUntil: 'load' });
  await page.click('#show-board');
  await page.waitForSelector('#board button');
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const notice = (page) => page.evaluate(() => document.querySelector('.board-notice').textContent);
async function ranked(page) {
  await page.waitForFunction(() => /^(Seed \d+|No game)/.test(document.querySelector('.board-notice').textContent),
    { timeout: 60000, polling: 50 });
  return page.evaluate(() => ({
    tables: [...document.querySelectorAll('#board .board-table')].map((table) => ({
      caption: table.caption.textContent,
      rows: [...table.tBodies[0].rows].map((row) => [...row.cells].slice(0, 8).map((cell) => cell.textContent)),
    })),
    refused: [...document.querySelectorAll('#board .board-refused li')].map((li) => li.textContent),
  }));
}

const victory = loadTranscript('victory.txt');
const links = Object.fromEntries(readFileSync(join(dataDir, 'links.txt'), 'latin1').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' ')));

test('a board ranked as the terminal ranks it, from the replays alone; a 1 GiB link stopped at the limit', async () => {
  writeFileSync(join(scratch, 'victory.rec'), recordOf(victory));
  writeFileSync(join(scratch, 'part.rec'), recordOf(victory, 300));
  writeFileSync(join(scratch, 'damaged.rec'), `${recordOf(victory, 3)}key 99999\n`);
  const part = zolm(['--link', 'part.rec']).trim();
  const board = [
    '# friends, seed 18; one of another seed; some that do not replay',
    'alice victory.rec',
    `bob ${part} won in 3 days, honestly`,
    `dave https://zolm.example/${links['defeat.rec']}`,
    'erin damaged.rec',
    'frank #g=AAAAAAA',
    'gina',
    `hugo #g=${await zeros(1 << 30)}`,
    `<i>ivan</i> ${links['victory.txt']}`,
    '',
  ].join('\n');
  writeFileSync(join(scratch, 'board.txt'), board);
  const expected = csvRows(zolm(['--board', 'board.txt', '--csv']));

  const page = await boardPage();
  const input = await page.$('#board input[type=file]');
  await input.uploadFile(...['board.txt', 'victory.rec', 'damaged.rec'].map((name) => join(scratch, name)));
  const { tables, refused } = await ranked(page);
  assert.equal(await notice(page), 'Seed 18: 3 games ranked by replaying them, 1 of another seed, 4 refused.');

  const shown = (list) => expected.filter((row) => row[0] === list)
    .map(([, rank, name, , seed, outcome, day, date, rating, keys]) => [rank, name, seed, outcome, day, date, `${rating}%`, keys]);
  assert.deepEqual(tables, [
    { caption: 'The games of seed 18', rows: shown('ranked') },
    { caption: 'Games of another seed, ranked apart', rows: shown('another seed') },
  ]);
  assert.deepEqual(refused, expected.filter((row) => row[0] === 'refused')
    .map(([, , name, line, , , , , , , reason]) => `${name} (line ${line}): ${reason}`));
  assert.deepEqual(tables[0].rows.map((row) => [row[1], row[3]]),
    [['alice', 'won'], ['<i>ivan</i>', 'won'], ['bob', 'unfinished']], 'what bob says of himself counts for nothing');
  assert.match(refused.join('\n'), /^hugo \(line 8\): .*unpacks to more than 16 MiB/m);
  const fed = await page.evaluate(() => window.fed);
  assert.ok(fed * 1032 <= 20 * 1024 * 1024, `${fed} bytes of the link inflated: up to ${fed * 1032} bytes made`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#board i').length), 0, 'a name is text, never markup');
  assert.deepEqual(await axeViolations(page), []);

  // Each entry's game: watched from its start, or raced.
  await page.click('#board tr[data-line="2"] button[data-action="watch"]');
  await page.waitForFunction(() => zolm.state === 'watching', { timeout: 10000 });
  assert.equal(await page.evaluate(() => zolm.viewer.length), victory.keys.length);
  await page.click('#board tr[data-line="3"] button[data-action="race"]');
  await page.waitForFunction(() => zolm.state === 'racing', { timeout: 10000 });
  assert.match(await page.evaluate(() => document.querySelector('aside.race').textContent), /^Racing bob's game/);
  await page.done();
});

test('a board pasted in: its record files are those opened with it, and none is', async () => {
  const page = await boardPage();
  await page.type('#board-text', `carol ${links['defeat.rec']}\nerin games/victory.rec\n`);
  await page.click('#board .board-open + label + textarea + p button');
  const { tables, refused } = await ranked(page);
  assert.deepEqual(tables.map((table) => table.rows.map((row) => row[1])), [['carol']]);
  assert.deepEqual(refused, ["erin (line 2): its record file 'games/victory.rec' was not opened with the board"]);
  // Files that hold no board are not ranked.
  writeFileSync(join(scratch, 'a.rec'), recordOf(victory, 5));
  await (await page.$('#board input[type=file]')).uploadFile(join(scratch, 'a.rec'));
  await page.waitForFunction(() => /^None of these files is a board/.test(document.querySelector('.board-notice').textContent));
  await page.done();
});
