// Figures of the browser edition (a measurement, not a test), headless Chromium, the
// site served on 127.0.0.1:
//  - what a visit downloads, gzipped, file by file (the copy for opening from disk is
//    counted apart: no visit fetches it);
//  - the first frame: from navigation start to the colour question painted (the
//    browser's own paint time of the row's text, by element timing), cold (each load in
//    a new browser profile: nothing cached, no service worker) and warm (the same
//    profile loading the page again), LOADS loads each. Beside it, in the same run and
//    taking turns, the limit page: one that only fetches, compiles and instantiates the
//    game's wasm and then paints the same line. The site's figures are also given as a
//    ratio to the limit page's;
//  - the page's own work per key: from the key's keydown event to the rows it changed
//    updated in the page, median and 99th percentile over tests/data/victory.txt (592
//    keys pressed on the keyboard);
//  - Continue of a kept game of 591 keys (the victory game but its last key) to its
//    screen, median and 99th percentile of LOADS x 2 times.
//   [LOADS=N] node tools/measure_web.mjs [SITE_DIR]      (default build-web/site, 12 loads)
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, settle, siteDir, startBrowser,
  transcriptParams,
} from '../tests/web/harness.mjs';
import { serveSite } from '../web/serve.mjs';

const LOADS = Number(process.env.LOADS || 12);
const NOT_FETCHED = ['zolm-standalone.html'];  // opened from disk only

const median = (values) => percentile(values, 50);
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.ceil((p / 100) * sorted.length) - 1;
  return sorted[Math.min(sorted.length - 1, Math.max(0, rank))];
}
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(1)} ms`;

// ---- sizes ----

const sizes = {};
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, name));
  sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}
const fetched = Object.keys(sizes).filter((name) => !NOT_FETCHED.includes(name));
const sum = (names) => names.reduce((total, name) => total + sizes[name].gzip, 0);
console.log('file                      bytes    gzipped');
for (const [name, size] of Object.entries(sizes))
  console.log(`${name.padEnd(22)} ${String(size.raw).padStart(9)} ${String(size.gzip).padStart(10)}`);
console.log(`the site, gzipped (every file but ${NOT_FETCHED.join(', ')}): ${kb(sum(fetched))}`);
console.log(`the copy for disk, gzipped: ${kb(sum(NOT_FETCHED))}`);

// ---- the limit page, beside a copy of the wasm ----

const limitDir = mkdtempSync(join(tmpdir(), 'zolm-limit-'));
copyFileSync(join(siteDir, 'zolm.wasm'), join(limitDir, 'zolm.wasm'));
writeFileSync(join(limitDir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>limit</title>
<link rel="preload" href="zolm.wasm" as="fetch" crossorigin>
<link rel="icon" href="data:,">
<style>body { background: #000; color: #aaa; font: 16px/1.2 "DejaVu Sans Mono", monospace; }</style>
</head><body><div id="screen"></div>
<script>
// The game's wasm instantiated with do-nothing imports, then the first line painted.
WebAssembly.compileStreaming(fetch('zolm.wasm')).then((compiled) => {
  const imports = {};
  for (const { module, name, kind } of WebAssembly.Module.imports(compiled)) {
    imports[module] = imports[module] || {};
    imports[module][name] = kind === 'function' ? () => 0
      : kind === 'memory' ? new WebAssembly.Memory({ initial: 256 })
      : kind === 'table' ? new WebAssembly.Table({ initial: 1024, element: 'anyfunc' })
      : new WebAssembly.Global({ value: 'i32', mutable: true }, 0);
  }
  return WebAssembly.instantiate(compiled, imports);
}).then(() => {
  const line = document.createElement('div');
  line.setAttribute('elementtiming', 'screen');
  line.textContent = 'Textcolor? (G)reen, (C)yan, G(r)ay.';
  document.getElementById('screen').append(line);
});
</script></body></html>
`);

// In every page measured: the paint time of the first text that holds the question.
function watchPaints() {
  window.questionPainted = null;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (window.questionPainted === null && entry.element && /Textcolor\?/.test(entry.element.textContent))
        window.questionPainted = entry.renderTime || entry.loadTime;
    }
  }).observe({ type: 'element', buffered: true });
}

async function painted(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.questionPainted !== null, { timeout: 10000, polling: 10 })
    .catch((error) => { throw new Error(`${url}: no question painted (${page.problems.join('; ')}): ${error.message}`); });
  return page.evaluate(() => window.questionPainted);
}

const session = await startBrowser();
const limitServer = await serveSite(limitDir, 0);
try {
  const pages = { site: session.url({ seed: 1 }), limit: `http://127.0.0.1:${limitServer.address().port}/` };
  const cold = { site: [], limit: [] };
  const warm = { site: [], limit: [] };
  for (let i = 0; i < LOADS; i++) {
    for (const which of ['site', 'limit']) {
      const context = await session.browser.createBrowserContext();
      const page = await newPage(session, { context });
      await page.evaluateOnNewDocument(watchPaints);
      cold[which].push(await painted(page, pages[which]));
      // The second load is served by the service worker once it has the site.
      await page.evaluate(async () => {
        if (await navigator.serviceWorker?.getRegistration()) await navigator.serviceWorker.ready;
      });
      warm[which].push(await painted(page, pages[which]));
      if (page.problems.length) throw new Error(`${which}: ${page.problems.join('\n')}`);
      await context.close();
    }
  }
  const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
  for (const [what, values] of [['cold', cold], ['warm', warm]]) {
    console.log(`first frame, ${what}, median of ${LOADS}: the site ${ms(median(values.site))} (${list(values.site)}), ` +
      `the limit page ${ms(median(values.limit))} (${list(values.limit)}); ` +
      `ratio ${(median(values.site) / median(values.limit)).toFixed(2)}`);
  }

  // The page's own work per key, over the victory game, every key pressed.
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
  console.log(`key to rows updated over ${times.length} keys: median ${median(times).toFixed(2)} ms, ` +
              `99th percentile ${percentile(times, 99).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms`);
  if (page.problems.length) throw new Error(page.problems.join('\n'));

  // Continue of a long kept game.
  const keys = t.keys.slice(0, -1);
  const record = `zolm-record 1\nseed ${t.seed}\ndebug 0\n${keys.map((k) => `key ${k.codes.replace(',', ' ')}\n`).join('')}`;
  const continued = [];
  const again = await newPage(session);
  for (let i = 0; i < LOADS * 2; i++) {
    await openGame(again, session.url({ seed: 1 }));
    await again.evaluate((text, seed) => {
      localStorage.clear();
      localStorage.setItem('zolm.game.long', JSON.stringify({ id: 'long', record: text, seed, played: Date.now(), summary: {} }));
    }, record, t.seed);
    await openGame(again, session.url({ seed: 1 }));
    continued.push(await again.evaluate((count) => new Promise((done) => {
      const start = performance.now();
      if (!zolm.continue()) throw new Error('nothing to continue');
      const check = () => {
        const text = zolm.record();
        if (zolm.waiting && text && text.split('\nkey ').length - 1 === count) done(performance.now() - start);
        else setTimeout(check, 0);
      };
      check();
    }), keys.length));
  }
  const screen = await readScreen(again);
  if (compareScreen(screen, t.waits[keys.length]) !== '') throw new Error('Continue showed another screen');
  console.log(`Continue of ${keys.length} keys to its screen, ${continued.length} times: median ` +
              `${median(continued).toFixed(1)} ms, 99th percentile ${percentile(continued, 99).toFixed(1)} ms`);
  if (again.problems.length) throw new Error(again.problems.join('\n'));
} finally {
  await session.close();
  await new Promise((done) => limitServer.close(done));
  rmSync(limitDir, { recursive: true, force: true });
}
