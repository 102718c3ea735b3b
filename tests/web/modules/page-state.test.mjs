// The page's state: which event may come in which state and where it leads, what the
// page holds after each, and which games leave the page.
//   node tests/web/modules/page-state.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { EVENTS, STATES, createPageState } from '../../../web/page-state.js';

// The events that bring the page from loading to each state.
const ROUTES = {
  loading: [],
  playing: [['start'], ['wait']],
  watching: [['watch', { story: 'story' }]],
  ended: [['start'], ['wait'], ['end', { status: 0, how: 'quit' }]],
  failed: [['refuse', { status: 64, how: 'not started' }]],
};

function pageIn(name, onLeave) {
  const page = createPageState({ onLeave });
  for (const [event, detail] of ROUTES[name]) page.send(event, { game: { id: 'first' }, ...detail });
  assert.equal(page.name, name);
  return page;
}

test('each event in each state: where it leads, or refused', () => {
  // [event, the states it leads from, to where (same: stays)]
  const table = {
    start: { loading: 'loading', playing: 'loading', watching: 'loading', ended: 'loading', failed: 'loading' },
    startBehind: { playing: 'playing' },
    dropBehind: { playing: 'playing' },
    adopt: { playing: 'loading' },
    wait: { loading: 'playing', playing: 'playing' },
    end: { loading: 'ended', playing: 'ended' },
    refuse: { loading: 'failed', playing: 'failed' },
    watch: { loading: 'watching', playing: 'watching', watching: 'watching', ended: 'watching', failed: 'watching' },
  };
  assert.deepEqual(Object.keys(table).sort(), Object.keys(EVENTS).sort(), 'every event in the table');
  for (const [event, moves] of Object.entries(table)) {
    for (const state of Object.keys(STATES)) {
      const page = pageIn(state);
      const moved = page.send(event, { game: { id: 'new' }, story: 'other' });
      assert.equal(moved, state in moves, `${event} in ${state}`);
      assert.equal(page.name, moves[state] ?? state, `${event} in ${state}`);
    }
  }
  assert.throws(() => createPageState().send('nonsense'), /no such event/);
});

test('what the page holds, and the games that leave it', () => {
  const left = [];
  const page = createPageState({ onLeave: (game) => left.push(game.id) });
  const [one, two, three] = [{ id: 1 }, { id: 2 }, { id: 3 }];
  page.send('start', { game: one });
  page.send('wait');
  page.send('startBehind', { game: two });
  assert.deepEqual([page.game, page.behind], [one, two]);
  page.send('startBehind', { game: three });  // the newer one behind: the older is dropped
  assert.deepEqual(left, [2]);
  page.send('adopt');
  assert.deepEqual([page.name, page.game, page.behind, left], ['loading', three, null, [2, 1]]);
  page.send('end', { status: 255, how: 'interrupted' });
  assert.deepEqual(page.end, { status: 255, how: 'interrupted' });
  page.send('watch', { story: 'a story' });
  assert.deepEqual([page.game, page.story, page.end, left], [null, 'a story', null, [2, 1, 3]]);
  page.send('start', { game: one });
  assert.deepEqual([page.story, page.end], [null, null]);
});
