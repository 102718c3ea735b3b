// The games kept in storage: what is read back as one of ours, newest first, the newest
// eight kept, and storage that refuses or is not there.
//   node tests/web/modules/storage.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { KEPT, forgetGame, keepGame, keptGameOf, keptGames, readSetting } from '../../../web/storage.js';

// A Storage of its own: its keys in the order they were first set.
function fakeStorage(entries = {}) {
  const items = new Map(Object.entries(entries));
  return {
    get length() { return items.size; },
    key: (i) => [...items.keys()][i] ?? null,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem(key, value) { items.set(key, String(value)); },
    removeItem(key) { items.delete(key); },
    items,
  };
}

test('what is read back as a kept game', () => {
  const game = { id: 'ab12', record: 'zolm-record 1\n', seed: '7', played: 5, summary: {} };
  const cases = [
    ['zolm.game.ab12', JSON.stringify(game), game],
    ['zolm.game.other', JSON.stringify(game), null],              // another game's name inside
    ['zolm.game.ab12', JSON.stringify({ ...game, record: 12 }), null],
    ['zolm.game.ab12', '{not json', null],
    ['zolm.game.ab12', 'null', null],
    ['zolm.setting.reader', JSON.stringify(game), null],          // not a game's key
    [null, JSON.stringify(game), null],
  ];
  for (const [key, text, kept] of cases) assert.deepEqual(keptGameOf(key, text), kept, `${key}: ${text}`);
});

test('newest first; the newest eight kept; foreign entries left alone', () => {
  const store = fakeStorage({ 'other.app': 'x', 'zolm.game.bad': '{' });
  for (let i = 0; i < KEPT + 2; i++)
    assert.equal(keepGame({ id: `g${i}`, record: `r${i}`, seed: String(i), summary: {} }, store, 1000 + i), true);
  assert.deepEqual(keptGames(store).map((game) => game.id), ['g9', 'g8', 'g7', 'g6', 'g5', 'g4', 'g3', 'g2']);
  assert.equal(keptGames(store)[0].played, 1009);
  assert.ok(store.items.has('other.app') && store.items.has('zolm.game.bad'));
  keepGame({ id: 'g2', record: 'r2 again', seed: '2', summary: {} }, store, 2000);  // played again: newest
  assert.equal(keptGames(store)[0].id, 'g2');
  forgetGame('g2', store);
  assert.equal(keptGames(store)[0].id, 'g9');
});

test('storage that refuses or is not there', () => {
  const full = { ...fakeStorage(), setItem() { throw new DOMException('full', 'QuotaExceededError'); } };
  assert.equal(keepGame({ id: 'a', record: 'r', seed: '1', summary: {} }, full), false);
  assert.equal(keepGame({ id: 'a', record: 'r', seed: '1', summary: {} }, null), false);
  assert.deepEqual(keptGames(null), []);
  assert.equal(readSetting('reader', { getItem() { throw new Error('off'); } }), null);
  forgetGame('a', { removeItem() { throw new Error('off'); } });  // nothing to forget: no error
});
