// High contrast and the system's forced colours. Each reference game played with high
// contrast on: every screen the game's own (window.zolm.screen() as the transcript has
// it, colours included), axe-core finding no text of the screen below its contrast at
// any of them, and nothing at all on the last (the credits), nor with it off there;
// the record the game's keys. Every colour of the palette at 7:1 or more on black. The
// page's two switches are remembered and give the keys back: the next Space is the
// game's. Under forced colours, the screen and the cursor in the system's text colour,
// the marked entry and a pressed switch in its highlight colours.
//   node tests/web/contrast.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  TRANSCRIPTS, axeViolations, compareScreen, loadTranscript, newPage, openGame, readScreen,
  settle, startBrowser, transcriptParams, type,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// A page in a browser context of its own, with the page's settings kept as `settings`
// says ({contrast: 'on'}, ...).
async function pageWith(settings = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await newPage(session, { context });
  await page.evaluateOnNewDocument((kept) => {
    for (const [name, value] of Object.entries(kept)) localStorage.setItem(`zolm.setting.${name}`, value);
  }, settings);
  page.done = async () => {
    assert.deepEqual(page.problems, []);
    await context.close();
  };
  return page;
}

const pressed = (page, id) => page.evaluate((which) => document.getElementById(which).getAttribute('aria-pressed'), id);
const keyLines = async (page) => (await page.evaluate(() => zolm.record())).split('\n').filter((line) => line.startsWith('key '));

for (const name of TRANSCRIPTS) {
  test(`${name}: high contrast at every screen, the game's screen and record as they are`, async () => {
    const t = loadTranscript(name);
    const page = await pageWith({ contrast: 'on' });
    await openGame(page, session.url(transcriptParams(t)));
    assert.equal(await pressed(page, 'high-contrast'), 'true', 'remembered');
    for (let i = 0; i < t.waits.length; i++) {
      assert.equal(compareScreen(await readScreen(page), t.waits[i]), '', `wait ${i + 1}`);
      assert.deepEqual(await axeViolations(page, ['color-contrast'], '#screen'), [], `wait ${i + 1}`);
      await type(page, t.keys[i].bytes);
    }
    assert.equal(compareScreen(await readScreen(page), t.final, false), '', 'the last screen');
    assert.deepEqual(await axeViolations(page), [], 'the last screen');
    await page.click('#high-contrast');
    assert.equal(await pressed(page, 'high-contrast'), 'false');
    assert.deepEqual(await axeViolations(page), [], 'the last screen, high contrast off');
    const typed = t.keys.filter((key) => key.codes !== 'end').map((key) => `key ${key.codes.replace(',', ' ')}`);
    assert.deepEqual(await keyLines(page), typed);
    await page.done();
  });
}

// WCAG's contrast of two colours given as CSS rgb() strings.
function contrastRatio(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((n) => {
      const c = Number(n) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

test('high contrast: each of the sixteen colours but black at 7:1 or more on the screen\'s black, each its own', async () => {
  const page = await pageWith({ contrast: 'on' });
  await openGame(page, session.url({ seed: 7 }));
  const shown = await page.evaluate(() => {
    const row = document.querySelector('#screen .row');
    const colours = ['cd', ...Array.from({ length: 16 }, (_, i) => `c${i}`)].map((name) => {
      const span = Object.assign(document.createElement('span'), { className: name, textContent: 'x' });
      row.append(span);
      const colour = getComputedStyle(span).color;
      span.remove();
      return [name, colour];
    });
    return { colours: Object.fromEntries(colours), background: getComputedStyle(document.body).backgroundColor };
  });
  assert.equal(shown.background, 'rgb(0, 0, 0)');
  for (const [name, colour] of Object.entries(shown.colours)) {
    if (name === 'c0') continue;  // the game writes no text in black
    assert.ok(contrastRatio(colour, shown.background) >= 7, `${name}: ${colour}`);
  }
  const distinct = new Set(Object.entries(shown.colours).filter(([name]) => name !== 'cd').map(([, colour]) => colour));
  assert.equal(distinct.size, 16, JSON.stringify(shown.colours));
  await page.done();
});

// Space on a switch presses it once: the keys are the game's again, so the next Space
// passes the introduction and the switch stays as it was set.
for (const { id, setting } of [{ id: 'reader-mode', setting: 'reader' }, { id: 'high-contrast', setting: 'contrast' }]) {
  test(`the ${id} switch: remembered, and the next Space is the game's`, async () => {
    const page = await pageWith();
    await openGame(page, session.url({ seed: 7 }));
    await type(page, 'g');
    assert.equal(await pressed(page, id), 'false');
    await page.focus(`#${id}`);
    await page.keyboard.press('Space');
    assert.equal(await pressed(page, id), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await page.keyboard.press('Space');
    await settle(page);
    assert.equal(await pressed(page, id), 'true', 'still on');
    assert.deepEqual(await keyLines(page), ['key 103', 'key 32'], 'g, then Space for the introduction');
    assert.match((await readScreen(page)).text.join('\n'), /Fan loyalty: 25\.00/, 'the day screen');
    assert.equal(await page.evaluate((name) => localStorage.getItem(`zolm.setting.${name}`), setting), 'on');
    await page.reload({ waitUntil: 'load' });
    await settle(page);
    assert.equal(await pressed(page, id), 'true', 'after a reload');
    await page.click(`#${id}`);
    assert.equal(await pressed(page, id), 'false', 'off by a click');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await page.done();
  });
}

test('forced colours: the system\'s text colour for the screen and the cursor, its highlight for the marked entry', async () => {
  const page = await pageWith({ contrast: 'on' });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  await openGame(page, session.url({ seed: 7 }));
  const look = () => page.evaluate(() => {
    const system = (name) => {
      const probe = Object.assign(document.createElement('div'), { style: `color: ${name}` });
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    };
    const marked = CSS.highlights.get('marked-entry');
    const rows = [...document.querySelectorAll('#screen .row')];
    return {
      system: { text: system('CanvasText'), canvas: system('Canvas'), highlight: system('Highlight'), highlightText: system('HighlightText') },
      text: [...new Set([...document.querySelectorAll('#screen .row span')].map((span) => getComputedStyle(span).color))],
      cursor: getComputedStyle(document.querySelector('#screen .cursor')).backgroundColor,
      marked: marked ? [...marked].map(String) : [],
      markedColours: rows.map((row) => getComputedStyle(row, '::highlight(marked-entry)'))
        .map((style) => [style.color, style.backgroundColor])[0],
      pressed: getComputedStyle(document.getElementById('high-contrast')).backgroundColor,
      unpressed: getComputedStyle(document.getElementById('reader-mode')).backgroundColor,
    };
  });
  let seen = await look();
  const { system } = seen;
  assert.notEqual(system.text, system.canvas);
  assert.deepEqual(seen.text, [system.text], 'the colour question');
  assert.equal(seen.cursor, system.text, 'the cursor');
  assert.deepEqual(seen.marked, [], 'no menu waits');
  assert.deepEqual([seen.pressed, seen.unpressed], [system.highlight, system.canvas], 'the switches');

  await type(page, 'g');
  await type(page, 'x');
  seen = await look();
  assert.deepEqual(seen.text, [system.text], 'the day screen');
  assert.deepEqual(seen.marked, ['> Program']);
  assert.deepEqual(seen.markedColours, [system.highlightText, system.highlight]);
  await type(page, '\x1b[B');
  assert.deepEqual((await look()).marked, ['> Internet'], 'the marker moved');
  await type(page, 'x');
  assert.deepEqual((await look()).marked, ['> Check mail.'], 'another menu');
  await page.done();
});
