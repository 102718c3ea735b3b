// The site offline and installed: after a first visit, with the network cut and the
// server gone, a reload plays a whole reference game; Chromium finds nothing that keeps
// the page from being installed; a new version of the site takes over on the next load,
// and the game being played when it arrives goes on.
//   node tests/web/offline.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  compareScreen, loadTranscript, newPage, openGame, readScreen, siteDir, startBrowser,
  transcriptParams, type,
} from './harness.mjs';

let scratch;
before(() => { scratch = mkdtempSync(join(tmpdir(), 'zolm-offline-')); });
after(() => rmSync(scratch, { recursive: true, force: true }));

// The site copied, so that a test may change it or take its server away.
function siteCopy(name) {
  const dir = join(scratch, name);
  cpSync(siteDir, dir, { recursive: true });
  return dir;
}

async function workerReady(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
}

async function playFrom(page, t, from) {
  for (let i = from; i < t.keys.length; i++) {
    assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `at wait ${i + 1}`);
    await type(page, t.keys[i].bytes);
  }
  assert.equal(await page.evaluate(() => zolm.status), t.exit);
  assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'last screen');
}

test('after a first visit a reload plays a whole game offline, and the page is installable', async () => {
  const session = await startBrowser(siteCopy('offline'));
  try {
    const t = loadTranscript('menu-keys.txt');
    const page = await newPage(session);
    const url = session.url(transcriptParams(t));
    await openGame(page, url);
    await workerReady(page);

    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(JSON.parse(manifest.data).display, 'standalone');
    await cdp.detach();

    await session.stopServer();
    await page.setOfflineMode(true);
    await openGame(page, url);
    await playFrom(page, t, 0);
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await session.close();
  }
});

test('a new version takes over on the next load; the game being played goes on', async () => {
  const dir = siteCopy('update');
  const session = await startBrowser(dir);
  try {
    const t = loadTranscript('first-screens.txt');
    const page = await newPage(session);
    const url = session.url(transcriptParams(t));
    await openGame(page, url);
    await workerReady(page);
    const oldCaches = await page.evaluate(() => caches.keys());
    assert.equal(oldCaches.length, 1);
    await type(page, t.keys[0].bytes);

    // A new version: another page, so another hash, so another service worker.
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'latin1').replace('</body>', '<!-- the new one -->\n</body>'));
    const worker = join(dir, 'sw.js');
    const script = readFileSync(worker, 'latin1');
    assert.match(script, /VERSION\s*=\s*["']\w+["']/);
    writeFileSync(worker, script.replace(/(VERSION\s*=\s*["'])(\w+)/, '$1$2new'));
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const changed = new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
      await registration.update();
      const late = new Promise((_, fail) => setTimeout(() => fail(new Error('no new version took over')), 15000));
      await Promise.race([changed, late]);
    });
    // Once the new version is active, the old one's cache goes.
    await page.waitForFunction(async (name) => (await caches.keys()).join() === name, { timeout: 10000 },
      `${oldCaches[0]}new`);
    await playFrom(page, t, 1);  // the game went on meanwhile

    await openGame(page, url);
    assert.match(await page.content(), /the new one/, 'the next load is the new version');
    assert.equal(await page.evaluate(() => zolm.waiting), true);
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await session.close();
  }
});
