// Keeping the games played, after every key: keys that come faster than the page runs
// its tasks (typed at once) are kept together, and whatever is left when the page goes
// away. What a game is kept with comes from what it last said of itself. The game kept
// last is the tab's own, which Continue offers after a reload.
import { OUTCOMES, forgetGame, keepGame, keepTabGame } from './storage.js';

// The kept entry of `game` as it is now (its record `record`), played `now`; a
// finished game is kept with how it ended.
export function entryOf(game, record, now = Date.now()) {
  const { facts } = game;
  const figures = facts.figures;
  return {
    id: game.id, record, seed: facts.seed, day: facts.day ?? null,
    date: figures ? figures.date : null, rating: figures ? `${figures.rating_text}%` : null,
    keys: facts.keys, outcome: OUTCOMES.includes(game.how) ? game.how : null, updated: now,
  };
}

// refused(): the browser keeps nothing (its storage is off, full or damaged); said once.
// kept(): a game was kept.
export function createKeeper(refused, kept = () => {}) {
  let soon = null;
  let warned = false;

  function trouble() {
    if (warned) return;
    warned = true;
    refused();
  }

  function keep(game) {
    const record = game.record();
    if (record === null || !game.facts || game.facts.keys === 0) return;  // nothing played yet
    if (!keepGame(entryOf(game, record))) {
      trouble();
      return;
    }
    keepTabGame(game.id);
    kept();
  }

  const keeper = {
    // Soon: once the keys typed with this one have been answered.
    later(game) {
      if (soon && soon.game === game) return;
      keeper.now();
      soon = { game, timer: setTimeout(() => { soon = null; keep(game); }, 0) };
    },
    // What is waiting to be kept, kept at once.
    now() {
      if (!soon) return;
      clearTimeout(soon.timer);
      const { game } = soon;
      soon = null;
      keep(game);
    },
    // At once: a game that ended, kept as it ended.
    keep(game) {
      keeper.now();
      keep(game);
    },
    // A game done with: it is kept no more.
    forget(id) {
      keeper.now();
      if (!forgetGame(id)) trouble();
    },
    // The storage would not be read: said as a refusal to keep, once.
    trouble,
  };
  addEventListener('pagehide', keeper.now);
  document.addEventListener('visibilitychange', keeper.now);
  return keeper;
}
