// The games kept in storage: what is read back as one of ours (a damaged or incomplete
// entry set aside as it is, never deleted), newest first, the newest fifty kept, a
// tab's own game, and storage that refuses, throws at any call or is not there.
//   node tests/web/modules/storage.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  KEPT, forgetGame, keepGame, keepTabGame, keptGameOf, readKept, readSetting, readTabGame, setAside,
} from '../../../web/storage.js';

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

const GAME = {
  id: 'ab12', record: 'zolm-record 1\nseed 7\ndebug 0\n', seed: '7', day: 3, date: '1996.01.30', rating: '29.4%',
  keys: 40, outcome: null, updated: 5,
};
const gameNamed = (id, fields = {}) => ({ ...GAME, id, ...fields });

test('what is read back as a kept game, and what is damaged', () => {
  const without = (name) => JSON.stringify(Object.fromEntries(Object.entries(GAME).filter(([key]) => key !== name)));
  const cases = [
    ['zolm.game.ab12', JSON.stringify(GAME), { game: GAME }],
    ['zolm.game.ab12', JSON.stringify({ ...GAME, outcome: 'won', extra: 1 }), { game: { ...GAME, outcome: 'won' } }],
    // A game kept by the page before it kept finished games.
    ['zolm.game.ab12', JSON.stringify({ id: 'ab12', record: GAME.record, seed: '7', played: 9, summary: { date: '1996.01.30', rating: '29.4%' } }),
      { game: { ...GAME, day: null, keys: null, updated: 9 } }],
    ['zolm.game.ab12', JSON.stringify({ id: 'ab12', record: GAME.record, seed: '7', played: 9 }), { damaged: true }],
    ['zolm.game.ab12', without('updated'), { damaged: true }],
    ['zolm.game.ab12', without('seed'), { damaged: true }],
    ['zolm.game.other', JSON.stringify(GAME), { damaged: true }],          // another game's name inside
    ['zolm.game.ab12', JSON.stringify({ ...GAME, record: 12 }), { damaged: true }],
    ['zolm.game.ab12', JSON.stringify({ ...GAME, record: 'hello' }), { damaged: true }],
    ['zolm.game.ab12', JSON.stringify({ ...GAME, seed: '7; x' }), { damaged: true }],
    ['zolm.game.ab12', JSON.stringify({ ...GAME, outcome: 'interrupted' }), { damaged: true }],
    ['zolm.game.ab12', JSON.stringify({ ...GAME, keys: -1 }), { damaged: true }],
    ['zolm.game.ab12', '{not json', { damaged: true }],
    ['zolm.game.ab12', 'null', { damaged: true }],
    ['zolm.setting.reader', JSON.stringify(GAME), null],          // not a game's key
    [null, JSON.stringify(GAME), null],
  ];
  for (const [key, text, kept] of cases) assert.deepEqual(keptGameOf(key, text), kept, `${key}: ${text}`);
});

test('newest first, the newest fifty kept; damaged entries set aside as they are; foreign ones left alone', () => {
  const store = fakeStorage({ 'other.app': 'x', 'zolm.game.bad': '{' });
  for (let i = 0; i < KEPT + 2; i++) assert.equal(keepGame(gameNamed(`g${i}`, { updated: 1000 + i }), store), true);
  const { games, aside, ok } = readKept(store);
  assert.equal(KEPT, 50);
  assert.deepEqual(games.map((game) => game.id), Array.from({ length: KEPT }, (_, i) => `g${KEPT + 1 - i}`));
  assert.deepEqual([aside, ok], [1, true]);
  assert.equal(store.items.get('zolm.aside.bad'), '{', 'kept aside as it was');
  assert.ok(!store.items.has('zolm.game.bad') && store.items.get('other.app') === 'x');
  keepGame(gameNamed('g2', { updated: 2000 }), store);  // played again: newest
  assert.equal(readKept(store).games[0].id, 'g2');
  forgetGame('g2', store);
  assert.equal(readKept(store).games[0].id, `g${KEPT + 1}`);
  // One the game would not replay.
  assert.equal(setAside(`g${KEPT + 1}`, store), true);
  assert.deepEqual([readKept(store).games[0].id, readKept(store).aside], [`g${KEPT}`, 2]);
});

test('a tab\'s own game, in its session storage', () => {
  const session = fakeStorage();
  assert.equal(readTabGame(session), null);
  keepTabGame('ab12', session);
  assert.equal(readTabGame(session), 'ab12');
  keepTabGame('cd34', null);  // none: forgotten, no error
  assert.equal(readTabGame({ getItem() { throw new Error('off'); } }), null);
});

test('storage that refuses, throws at any call, or is not there: said, never thrown', () => {
  const kept = () => fakeStorage({ 'zolm.game.ab12': JSON.stringify(GAME) });
  const throwing = (name) => {
    const store = kept();
    if (name === 'length') Object.defineProperty(store, 'length', { get() { throw new Error('damaged'); } });
    else store[name] = () => { throw new DOMException('damaged', 'QuotaExceededError'); };
    return store;
  };
  for (const name of ['length', 'key', 'getItem']) assert.equal(readKept(throwing(name)).ok, false, name);
  assert.deepEqual(readKept(null), { games: [], aside: 0, ok: false });
  for (const name of ['setItem', 'key', 'getItem']) assert.equal(keepGame(GAME, throwing(name)), false, name);
  const full = throwing('setItem');
  full.items.set('zolm.game.bad', '{');
  assert.deepEqual(readKept(full).games, [GAME]);
  assert.equal(full.items.get('zolm.game.bad'), '{', 'a damaged entry that cannot be set aside stays');
  assert.equal(keepGame(GAME, null), false);
  assert.equal(forgetGame('ab12', throwing('removeItem')), false);
  assert.equal(setAside('ab12', throwing('setItem')), false);
  assert.equal(readSetting('reader', throwing('getItem')), null);
});
