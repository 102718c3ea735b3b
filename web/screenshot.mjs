// A picture of the page in headless Chromium, a game in progress.
//   node web/screenshot.mjs OUT.png [--site DIR] [--seed N] [--size WxH] [KEY...]
// Keys are typed one by one; Up, Down, Left, Right, Enter and Esc are names, anything
// else is typed as it is. Default: the work menu of seed 215 at 1000x620.
import { newPage, openGame, sourceDir, startBrowser, type } from '../tests/web/harness.mjs';

const NAMES = { Up: '\x1b[A', Down: '\x1b[B', Right: '\x1b[C', Left: '\x1b[D', Enter: '\r', Esc: '\x1b' };
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const site = option('--site', `${sourceDir}/build-web/site`);
const seed = option('--seed', '215');
const [width, height] = option('--size', '1000x620').split('x').map(Number);
const out = args.shift();
if (!out) {
  console.error('usage: node web/screenshot.mjs OUT.png [--site DIR] [--seed N] [--size WxH] [KEY...]');
  process.exit(2);
}
const keys = args.length ? args : 'g x Down x x x w Up x x'.split(' ');

const session = await startBrowser(site);
try {
  const page = await newPage(session, { width, height });
  await openGame(page, session.url({ seed }));
  for (const key of keys) await type(page, NAMES[key] ?? key);
  await page.screenshot({ path: out });
  if (page.problems.length) throw new Error(page.problems.join('\n'));
  console.log(`${out}: seed ${seed}, keys ${keys.join(' ')}, ${width}x${height}`);
} finally {
  await session.close();
}
