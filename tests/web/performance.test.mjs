// What the page costs, pinned only where a figure does not hang on the machine's load
// (tools/measure_web.mjs takes the timings): a page idle at a menu does no style or
// layout work, the cursor blinking on the compositor; what the first frame loads stays
// under its budget; keys rewrite only the rows the game changed, once for keys typed
// together, into the spans already there.
//   node tests/web/performance.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { newPage, openGame, siteDir, startBrowser, type } from './harness.mjs';

// Bytes, gzipped. The aim is 100 KB; links, boards, races, My games and replays in slices
// took it to 120 KB, and this holds it from growing further unseen.
const FIRST_FRAME_BUDGET = 125 * 1024;

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// The browser's own counts of the page's work (Performance.getMetrics).
async function workCounter(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  return async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map(({ name, value }) => [name, value]));
}

test('idle at a menu: no style recalculation each frame, no layout; the blink is opacity', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  await type(page, 'x');
  const counts = await workCounter(page);
  const before = await counts();
  await new Promise((done) => setTimeout(done, 2000));
  const after = await counts();
  // A blink on the main thread restyles the page every frame: over 100 in 2 s.
  const styles = after.RecalcStyleCount - before.RecalcStyleCount;
  assert.ok(styles <= 10, `${styles} style recalculations in 2 s idle`);
  assert.equal(after.LayoutCount - before.LayoutCount, 0, 'layouts while idle');
  const animated = await page.evaluate(() => document.getAnimations()
    .flatMap((a) => a.effect.getKeyframes().flatMap((k) => Object.keys(k)))
    .filter((property) => !['offset', 'easing', 'composite', 'computedOffset'].includes(property)));
  assert.ok(animated.length > 0, 'the cursor blinks');
  assert.deepEqual([...new Set(animated)], ['opacity']);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('what the first frame loads stays under its budget; the rest comes after it', async () => {
  const context = await session.browser.createBrowserContext();  // nothing cached
  const page = await newPage(session, { context });
  await page.evaluateOnNewDocument(() => {
    window.questionPainted = null;
    new PerformanceObserver((entries) => {
      for (const entry of entries.getEntries())
        if (window.questionPainted === null && /Textcolor\?/.test(entry.element?.textContent)) window.questionPainted = entry.renderTime;
    }).observe({ type: 'element', buffered: true });
  });
  await openGame(page, session.url({ seed: 1 }));
  await page.waitForFunction(() => window.questionPainted !== null);
  const files = await page.evaluate(() => ['index.html', ...performance.getEntriesByType('resource')
    .filter((entry) => entry.startTime < window.questionPainted)
    .map((entry) => new URL(entry.name).pathname.split('/').pop())]);
  const bytes = files.reduce((total, name) => total + gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length, 0);
  assert.ok(files.includes('zolm.wasm') && files.includes('page.js'), files.join(', '));
  assert.ok(bytes <= FIRST_FRAME_BUDGET, `the first frame loads ${bytes} bytes gzipped: ${files.join(', ')}`);
  assert.deepEqual(files.filter((name) => /^(later|uplot)/.test(name)), []);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// Which rows of the page's screen a script of keys rewrote, and how: each mutation's row
// (1-25) and type.
async function rowsRewritten(page, bytes) {
  return page.evaluate((keys) => new Promise((done) => {
    const rows = [...document.querySelectorAll('.rows > .row')];
    const written = [];
    const observer = new MutationObserver((records) => {
      for (const record of records) {
        const row = rows.findIndex((line) => line.contains(record.target)) + 1;
        if (row > 0) written.push([row, record.type]);
      }
    });
    observer.observe(document.querySelector('.rows'), { subtree: true, childList: true, characterData: true });
    zolm.type(keys);
    const check = () => {
      if (!zolm.waiting) { setTimeout(check, 5); return; }
      observer.takeRecords();
      observer.disconnect();
      setTimeout(() => done(written), 0);
    };
    check();
  }), bytes);
}

test('a key rewrites only the rows the game changed, once, in the spans already there', async () => {
  const page = await newPage(session);
  await openGame(page, session.url({ seed: 7 }));
  await type(page, 'g');
  await type(page, 'x');  // the first day's menu
  const before = (await page.evaluate(() => zolm.screen())).rows;
  // Down, Down, Up typed at once: one paint at the wait, the marker one entry down.
  const written = await rowsRewritten(page, '\x1b[B\x1b[B\x1b[A');
  const after = (await page.evaluate(() => zolm.screen())).rows;
  const changed = after.map((row, i) => (row !== before[i] ? i + 1 : 0)).filter(Boolean);
  assert.equal(changed.length, 2, 'the marker left a row and came to another');
  assert.deepEqual(written, changed.map((row) => [row, 'characterData']));
  assert.deepEqual(page.problems, []);
  await page.close();
});
