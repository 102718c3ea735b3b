// What the browser tests share: the site served on 127.0.0.1, headless Chromium, a page
// that fails the test on any console error, the page's screen read through
// window.zolm.screen(), axe-core and the virtual screen reader.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { serveSite } from '../../web/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const sourceDir = resolve(here, '..', '..');
// puppeteer-core lives in web/node_modules, where `npm ci --prefix web` puts it.
const require = createRequire(join(sourceDir, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

// The site: a test's first argument, else build-web/site.
export const siteDir = resolve(process.argv[2] || join(sourceDir, 'build-web', 'site'));
export const dataDir = process.env.ZOLM_TEST_DATA || join(sourceDir, 'tests', 'data');

// The terminal build's zolm, for the tests that pass records between it and the page
// (ZOLM_NATIVE, else build/zolm); a test file that needs it is skipped without it (exit
// status 77).
export function nativeZolm() {
  const native = resolve(process.env.ZOLM_NATIVE || join(sourceDir, 'build', 'zolm'));
  if (!existsSync(native)) {
    console.log(`SKIP: no terminal build at ${native} (cmake --preset default && ` +
                'cmake --build build, or set ZOLM_NATIVE)');
    process.exit(77);
  }
  return native;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('chromium not found: install Debian\'s chromium, put it on PATH or set CHROMIUM');
}

// One browser and one server for a test file; close() ends both.
export async function startBrowser(site = siteDir) {
  if (!existsSync(join(site, 'page.js')))
    throw new Error(`no site in ${site}: cmake --preset web && cmake --build --preset web`);
  const server = await serveSite(site, 0);
  const userDataDir = mkdtempSync(join(tmpdir(), 'zolm-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${userDataDir}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  const base = `http://127.0.0.1:${server.address().port}/`;
  let serving = true;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  };
  return {
    browser,
    base,
    url(params = {}) {
      const query = new URLSearchParams(params).toString();
      return base + (query ? '?' + query : '');
    },
    // The site is served no more (the browser is left as it is).
    stopServer,
    async close() {
      await browser.close();
      await stopServer();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A page whose console errors and warnings, page errors, failed requests and HTTP errors
// are collected in page.problems: a clean game leaves it empty.
export async function newPage(session, { width = 1000, height = 600, context = session.browser } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width, height });
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn')
      page.problems.push(`console.${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`pageerror: ${error.message}`));
  page.on('requestfailed', (request) => page.problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) page.problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return page;
}

// Until the game waits for a key with its frame drawn, or has ended.
export async function settle(page, timeout = 10000) {
  await page.waitForFunction(() => window.zolm && (zolm.waiting || zolm.status !== null),
    { timeout, polling: 5 });
}

export async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await settle(page);
}

// Types the bytes (a string of char codes 0-255) and waits for what follows.
export async function type(page, bytes) {
  await page.evaluate((b) => zolm.type(b), bytes);
  await settle(page);
}

// A screen in the transcripts' terms: each row's text, each cell's colour as a hex
// digit 0-f ("-" the default colour, "." a blank whatever its colour), the cursor.
// `screen` has the shape of window.zolm.screen().
export function transcriptScreen(screen) {
  const hex = '0123456789abcdef';
  const color = screen.rows.map((row, y) => [...row].map((ch, x) => {
    if (ch === ' ') return '.';
    const colour = screen.colours[y][x];
    return colour === null ? '-' : hex[colour];
  }).join(''));
  return { text: [...screen.rows], color, cursor: { column: screen.cursor[0], row: screen.cursor[1] } };
}

export async function readScreen(page) {
  return transcriptScreen(await page.evaluate(() => zolm.screen()));
}

// The page's screen as text rows, for messages.
export function showScreen(screen) {
  return screen.text.map((row) => `|${row}|`).join('\n');
}

// Empty when `actual` shows `expected`; "?" in the expected text or colour skips a cell.
export function compareScreen(actual, expected, checkCursor = true) {
  let out = '';
  if (checkCursor && (actual.cursor.column !== expected.cursor.column ||
                      actual.cursor.row !== expected.cursor.row)) {
    out += `cursor at (${actual.cursor.column}, ${actual.cursor.row}), expected ` +
           `(${expected.cursor.column}, ${expected.cursor.row})\n`;
  }
  for (let row = 0; row < 25; row++) {
    const [gotText, gotColor] = [actual.text[row], actual.color[row]];
    const [wantText, wantColor] = [expected.text[row], expected.color[row]];
    for (let i = 0; i < 80; i++) {
      if (wantText[i] === '?' || wantColor[i] === '?') continue;
      if (gotText[i] !== wantText[i] || gotColor[i] !== wantColor[i]) {
        out += `row ${row + 1}:\n  got   |${gotText}|\n  want  |${wantText}|\n` +
               `  got   |${gotColor}|\n  want  |${wantColor}|\n`;
        break;
      }
    }
  }
  return out;
}

// A reference transcript (format: tests/data/README.md).
export function loadTranscript(name) {
  const lines = readFileSync(join(dataDir, name), 'latin1').split('\n');
  const blank = () => ({
    text: Array(25).fill(' '.repeat(80)), color: Array(25).fill('.'.repeat(80)),
    cursor: { column: 1, row: 1 },
  });
  const copy = (s) => ({ text: [...s.text], color: [...s.color], cursor: { ...s.cursor } });
  const unhex = (hex) => hex.match(/../g).map((h) => String.fromCharCode(parseInt(h, 16))).join('');
  const t = { name, seed: null, debug: null, keys: [], waits: [], exit: null, final: null };
  let target = null;
  for (const line of lines) {
    const words = line.split(' ');
    const bars = () => line.slice(line.indexOf('|') + 1, line.lastIndexOf('|'));
    switch (words[0]) {
      case 'seed': t.seed = words[1]; break;
      case 'debug':
        t.debug = words[1] === '-' ? null : words[1] === 'empty' ? '' : unhex(words[1]);
        break;
      case 'key':
        t.keys.push({ name: words[1], bytes: unhex(words[2]), codes: words[3] });
        break;
      case 'wait':
        t.waits.push(copy(target || blank()));
        target = t.waits[t.waits.length - 1];
        break;
      case 'cursor': target.cursor = { column: Number(words[1]), row: Number(words[2]) }; break;
      case 'text': target.text[Number(words[1]) - 1] = bars(); break;
      case 'color': target.color[Number(words[1]) - 1] = bars(); break;
      case 'exit': t.exit = Number(words[1]); break;
      case 'final': t.final = blank(); target = t.final; break;
      default: break;
    }
  }
  return t;
}

// The virtual screen reader (npm's @guidepup/virtual-screen-reader) as one classic
// script, made once: run in a page, it leaves `virtualScreenReader.virtual` there.
let virtualReader = null;
export async function virtualReaderSource() {
  if (!virtualReader) {
    const esbuild = require('esbuild');
    const built = await esbuild.build({
      entryPoints: [require.resolve('@guidepup/virtual-screen-reader/browser.js')],
      bundle: true, format: 'iife', globalName: 'virtualScreenReader', write: false, logLevel: 'error',
    });
    virtualReader = built.outputFiles[0].text;
  }
  return virtualReader;
}

// axe-core's violations on the page, each as "rule: targets" (none: []); `rules`
// narrows the run to those rules, `within` to the elements of that selector.
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
export async function axeViolations(page, rules = null, within = null) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  return page.evaluate(async (only, selector) => {
    const options = { resultTypes: ['violations'], ...(only ? { runOnly: { type: 'rule', values: only } } : {}) };
    const result = await window.axe.run(selector ? { include: [selector] } : document, options);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, rules, within);
}

export const TRANSCRIPTS = ['first-screens.txt', 'menu-keys.txt', 'days.txt', 'work.txt',
  'tour.txt', 'victory.txt'];

// The address of a transcript's game: its seed and its "debug" file.
export function transcriptParams(t) {
  return t.debug === null ? { seed: t.seed } : { seed: t.seed, debug: t.debug };
}
