// Figures of the browser edition (a measurement, not a test):
//  - what a player downloads, gzipped: the game and the page without xterm.js, and with it;
//  - navigation to the first frame drawn, headless Chromium, median of 10 loads, with
//    nothing cached and with the files cached;
//  - key to frame: from the key's keydown event to xterm.js's write callback of the frame
//    that answers it, median and 99th percentile over tests/data/victory.txt (592 keys
//    pressed on the keyboard).
//   node tools/measure_web.mjs [SITE_DIR]        (default build-web/site)
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  loadTranscript, newPage, openGame, settle, siteDir, startBrowser, transcriptParams,
} from '../tests/web/harness.mjs';

const XTERM = ['xterm.js', 'xterm.css'];
const LOADS = 10;

const median = (values) => percentile(values, 50);
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.ceil((p / 100) * sorted.length) - 1;
  return sorted[Math.min(sorted.length - 1, Math.max(0, rank))];
}
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Sizes.
const sizes = {};
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, name));
  sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}
const sum = (names) => names.reduce((total, name) => total + sizes[name].gzip, 0);
const own = Object.keys(sizes).filter((name) => !XTERM.includes(name));
console.log('file                 bytes    gzipped');
for (const [name, size] of Object.entries(sizes))
  console.log(`${name.padEnd(16)} ${String(size.raw).padStart(9)} ${String(size.gzip).padStart(10)}`);
console.log(`game and page, gzipped (${own.join(', ')}): ${kb(sum(own))}`);
console.log(`with xterm.js, gzipped: ${kb(sum(Object.keys(sizes)))}`);

const session = await startBrowser();
try {
  // Navigation to the first frame: the page notes when the first screen is drawn and the
  // game waits, in ms after navigation start. Cold: a fresh profile each time, nothing
  // cached; warm: the same page loaded again, its files revalidated (304) and cached.
  const cold = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await session.browser.createBrowserContext();
    const page = await newPage(session, { context });
    await openGame(page, session.url({ seed: 1 }));
    cold.push(await page.evaluate(() => zolm.firstFrameAt));
    await context.close();
  }
  const warm = [];
  const again = await newPage(session);
  await openGame(again, session.url({ seed: 1 }));
  for (let i = 0; i < LOADS; i++) {
    await openGame(again, session.url({ seed: 1 }));
    warm.push(await again.evaluate(() => zolm.firstFrameAt));
  }
  await again.close();
  const list = (values) => values.map((ms) => ms.toFixed(0)).join(' ');
  console.log(`navigation to first frame, median of ${LOADS}: cold ${median(cold).toFixed(1)} ms ` +
              `(${list(cold)}), warm ${median(warm).toFixed(1)} ms (${list(warm)})`);

  // Key to frame over the victory game, every key pressed as a player would.
  const t = loadTranscript('victory.txt');
  const presses = { UP: 'ArrowUp', DOWN: 'ArrowDown' };
  const page = await newPage(session);
  await openGame(page, session.url(transcriptParams(t)));
  for (const key of t.keys) {
    await page.keyboard.press(presses[key.name] || key.name);
    await settle(page);
  }
  const status = await page.evaluate(() => zolm.status);
  const times = await page.evaluate(() => zolm.keyToFrame());
  if (status !== t.exit || times.length !== t.keys.length - 1)
    throw new Error(`the game went astray: status ${status}, ${times.length} frames for ${t.keys.length} keys (the last one ends the game)`);
  console.log(`key to frame over ${times.length} keys: median ${median(times).toFixed(2)} ms, ` +
              `99th percentile ${percentile(times, 99).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`);
  if (page.problems.length) throw new Error(page.problems.join('\n'));
} finally {
  await session.close();
}
