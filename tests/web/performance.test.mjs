// What the page costs, pinned only where a figure does not hang on the machine's load
// (tools/measure_web.mjs takes the timings): a page idle at a menu does no style or
// layout work, the cursor blinking on the compositor.
//   node tests/web/performance.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { newPage, openGame, startBrowser, type } from './harness.mjs';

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
