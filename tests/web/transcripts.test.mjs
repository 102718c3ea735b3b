// The reference games played in the page: each key's bytes typed as the page's terminal
// would send them, and at every wait the page's screen (characters, colours, cursor) is
// the transcript's; then the exit status and the last screen. No console error meanwhile.
//   node tests/web/transcripts.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  TRANSCRIPTS, compareScreen, loadTranscript, newPage, openGame, readScreen, settle,
  startBrowser, transcriptParams,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

for (const name of TRANSCRIPTS) {
  test(name, async () => {
    const t = loadTranscript(name);
    const page = await newPage(session);
    await openGame(page, session.url(transcriptParams(t)));
    for (let i = 0; i < t.keys.length; i++) {
      const key = t.keys[i];
      assert.equal(await page.evaluate(() => zolm.status), null,
        `the game ended before wait ${i + 1}`);
      const diff = compareScreen(await readScreen(page), t.waits[i]);
      assert.equal(diff, '', `at wait ${i + 1} (before key ${key.name})`);
      await page.evaluate((b) => zolm.type(b), key.bytes);
      await settle(page);
      // While it runs the tab shows the game's date and rating, once the panel has.
      if (i === 3) assert.match(await page.evaluate(() => document.title), /^1996\.01\.28 · 30\.0% · /);
    }
    assert.equal(await page.evaluate(() => zolm.status), t.exit, 'exit status');
    // The line under the screen says how: the long game is won, the others are quit.
    const how = name === 'victory.txt' ? 'won' : 'quit';
    assert.equal(await page.evaluate(() => zolm.how), how);
    assert.match(await page.evaluate(() => zolm.message),
      how === 'won' ? /^Game over: you won\b.*\nPress any key for a new game\.$/ : /^Game over: you quit\b/);
    assert.doesNotMatch(await page.evaluate(() => zolm.message), /status/, 'no exit status for the player');
    assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'last screen');
    assert.equal(await page.evaluate(() => zolm.screen().cursorVisible), false, 'the cursor hidden after the end');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}
