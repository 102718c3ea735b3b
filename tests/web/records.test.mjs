// Records pass between the page and the terminal build both ways: a game recorded in the
// page replays in `zolm --replay` to the same screen, and a record written by
// `zolm --record` replays in the page ("Open record", or dropped on it) to the same screen;
// a bad record file gives the terminal build's error on the page and no game; a file
// larger than any record is refused from its size, before a byte of it is read.
//   ZOLM_NATIVE=build/zolm node tests/web/records.test.mjs [SITE_DIR]
// Skipped (exit status 77) when the terminal build is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, nativeZolm, newPage, openGame, readScreen, settle, showScreen,
  startBrowser, transcriptParams, type,
} from './harness.mjs';
import { vtScreen } from './vt.mjs';

const native = nativeZolm();

let session;
let scratch;
before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'zolm-records-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The terminal build in `dir`, keys (a string of bytes) on its standard input.
function runNative(dir, args, keys = '', debugText = '0') {
  writeFileSync(join(dir, 'debug'), debugText, 'latin1');
  const run = spawnSync(native, args, { cwd: dir, input: Buffer.from(keys, 'latin1'), timeout: 60000 });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr.toString('latin1') };
}

function freshDir(name) {
  const dir = join(scratch, name);
  rmSync(dir, { recursive: true, force: true });
  spawnSync('mkdir', ['-p', dir]);
  return dir;
}

// The terminal build's screen: its output through a small terminal, one row taller
// since its goodbye puts the cursor under the picture.
function nativeScreen(stdout) {
  return vtScreen(stdout, 80, 26);
}

async function playKeys(page, keys) {
  for (const key of keys) {
    assert.equal(await page.evaluate(() => zolm.status), null, 'the game ended early');
    await type(page, key.bytes);
  }
}

async function sameScreens(page, native, what) {
  assert.ok(native.text.filter((row) => row.trim() !== '').length > 3, `${what}: the terminal build drew nothing`);
  const shown = await readScreen(page);
  assert.equal(compareScreen(shown, native, false), '',
    `${what}: the page (first) and the terminal build differ\n${showScreen(shown)}`);
}

// A game in the page; its record, saved with the button, replayed by the terminal build.
const pageGames = [
  { what: 'a whole game', file: 'tour.txt', keys: Infinity, status: 0 },
  { what: 'a game cut by Ctrl-C', file: 'victory.txt', keys: 250, status: 255 },
];
for (const game of pageGames) {
  test(`recorded in the page, replayed by the terminal build: ${game.what}`, async () => {
    const t = loadTranscript(game.file);
    const page = await newPage(session);
    const downloads = freshDir(`downloads-${game.file}`);
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await openGame(page, session.url(transcriptParams(t)));
    await playKeys(page, t.keys.slice(0, game.keys));
    if (game.status === 255) await type(page, '\x03');
    assert.equal(await page.evaluate(() => zolm.status), game.status);

    const record = await page.evaluate(() => zolm.record());
    assert.match(record, new RegExp(`^zolm-record 1\nseed ${t.seed}\ndebug 0\n(key \\d+( \\d+)?\n)+$`));
    await page.click('#save-record');
    const saved = join(downloads, `zolm-seed-${t.seed}.rec`);
    for (let i = 0; i < 100 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(readdirSync(downloads), [`zolm-seed-${t.seed}.rec`]);
    assert.equal(readFileSync(saved, 'latin1'), record, 'the saved record is the record');

    const dir = freshDir(`replay-${game.file}`);
    writeFileSync(join(dir, 'game.rec'), record, 'latin1');
    const run = runNative(dir, ['--replay', 'game.rec']);  // no keys after it: Ctrl-C
    assert.equal(run.status, game.status, run.stderr);
    await sameScreens(page, nativeScreen(run.stdout), game.what);
    assert.deepEqual(page.problems, []);
    await cdp.detach();
    await page.close();
  });
}

// A game played by the terminal build with piped keys and recorded; replayed in the page.
const nativeGames = [
  { what: 'a game cut by the end of the keys, opened', file: 'victory.txt', keys: 300, how: 'open' },
  { what: 'a whole game, dropped on the page', file: 'menu-keys.txt', keys: Infinity, how: 'drop' },
];
for (const game of nativeGames) {
  test(`recorded by the terminal build, replayed in the page: ${game.what}`, async () => {
    const t = loadTranscript(game.file);
    const dir = freshDir(`record-${game.file}`);
    const keys = t.keys.slice(0, game.keys).map((k) => k.bytes).join('');
    const run = runNative(dir, ['--seed', t.seed, '--record', 'native.rec'], keys, t.debug);
    const whole = game.keys === Infinity;
    assert.equal(run.status, whole ? t.exit : 255, run.stderr);
    const record = readFileSync(join(dir, 'native.rec'), 'latin1');

    const page = await newPage(session);
    await openGame(page, session.url());
    if (game.how === 'open') {
      const input = await page.$('#record-file');
      await input.uploadFile(join(dir, 'native.rec'));
    } else {
      await page.evaluate((name, text) => {
        const files = new DataTransfer();
        files.items.add(new File([text], name));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
      }, 'native.rec', record);
    }
    await page.waitForFunction(() => zolm.record() !== null && zolm.record().startsWith('zolm-record'));
    await settle(page);
    if (!whole) {
      assert.equal(await page.evaluate(() => zolm.status), null, 'the replay waits for keys');
      // The page records the replayed game too, exactly as the terminal build did.
      assert.equal(await page.evaluate(() => zolm.record()), record);
      await type(page, '\x03');
    }
    assert.equal(await page.evaluate(() => zolm.status), whole ? t.exit : 255);
    await sameScreens(page, nativeScreen(run.stdout), game.what);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('a bad record file: the terminal build\'s error on the page, and the running game goes on', async () => {
  const bad = [
    ['hello.rec', 'hello\n'],
    ['empty.rec', ''],
    ['key.rec', 'zolm-record 1\nseed 7\ndebug 0\nkey 999\nkey 120\n'],
    ['version.rec', 'zolm-record 2\nseed 7\ndebug 0\n'],
  ];
  const dir = freshDir('bad');
  const page = await newPage(session);
  for (const [name, text] of bad) {
    writeFileSync(join(dir, name), text, 'latin1');
    const run = runNative(dir, ['--replay', name]);
    assert.equal(run.status, 64, `${name}: ${run.stderr}`);
    assert.ok(run.stderr.includes(name), run.stderr);

    await openGame(page, session.url({ seed: 7 }));
    await type(page, 'g');
    const before = await readScreen(page);
    const input = await page.$('#record-file');
    await input.uploadFile(join(dir, name));
    await page.waitForFunction(() => zolm.message !== '', { timeout: 10000 });
    assert.equal(await page.evaluate(() => zolm.message), run.stderr.trimEnd(), name);
    assert.equal(await page.evaluate(() => document.getElementById('state').className), 'state error');
    assert.equal(await page.evaluate(() => zolm.status), null, `${name}: the running game goes on`);
    assert.equal(compareScreen(await readScreen(page), before), '', `${name}: its screen stays`);
    await type(page, 'x');
    assert.match((await readScreen(page)).text.join('\n'), /Program/, `${name}: and takes keys`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a file larger than any record is refused from its size, unread, opened or dropped; the game goes on', async () => {
  const page = await newPage(session);
  await page.evaluateOnNewDocument(() => {
    window.reads = 0;
    for (const name of ['arrayBuffer', 'text', 'stream', 'slice'])
      Blob.prototype[name] = ((read) => function (...args) { window.reads++; return read.apply(this, args); })(Blob.prototype[name]);
  });
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  const before = await readScreen(page);
  const big = join(freshDir('large'), 'big.rec');
  writeFileSync(big, '');
  truncateSync(big, 2 ** 30);  // a sparse GiB
  await (await page.$('#record-file')).uploadFile(big);
  await page.waitForFunction(() => zolm.message !== '', { timeout: 10000 });
  assert.equal(await page.evaluate(() => zolm.message),
    "'big.rec' is 1073741824 bytes, more than any record holds (16 MiB): it was not opened.");
  await page.evaluate(() => {
    document.getElementById('state').textContent = '';
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(16 * 1024 * 1024 + 1)], 'just-over.rec'));
    window.reads = 0;
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => zolm.message !== '', { timeout: 10000 });
  assert.match(await page.evaluate(() => zolm.message), /^'just-over\.rec' is 16777217 bytes, more than any record holds/);
  assert.equal(await page.evaluate(() => window.reads), 0, 'neither file was read');
  assert.equal(compareScreen(await readScreen(page), before), '', 'the game stays on the screen');
  await type(page, 'x');
  assert.match((await readScreen(page)).text.join('\n'), /Program/, 'and takes keys');
  assert.deepEqual(page.problems, []);
  await page.close();
});
