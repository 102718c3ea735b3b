// Keeping the games played, after every key: keys that come faster than the page runs
// its tasks (typed at once) are kept together, and whatever is left when the page goes
// away. What a game is kept with comes from what it last said of itself.
import { forgetGame, keepGame } from './storage.js';

// What a kept game looked like: the date and rating of its status panel, when it had one.
export function summaryOf(facts) {
  const figures = facts && facts.figures;
  return figures ? { date: figures.date, rating: `${figures.rating_text}%` } : {};
}

// refused(): the browser keeps nothing (its storage is off or full); said once.
export function createKeeper(refused) {
  let soon = null;
  let warned = false;

  function keep(game) {
    const { facts } = game;
    const record = game.record();
    if (record === null || !facts || facts.keys === 0) return;  // nothing played yet
    if (!keepGame({ id: game.id, record, seed: facts.seed, summary: summaryOf(facts) }) && !warned) {
      warned = true;
      refused();
    }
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
    // At once: a game ended with Ctrl-C, to be continued.
    keep(game) {
      keeper.now();
      keep(game);
    },
    // A game done with: it is kept no more.
    forget(id) {
      keeper.now();
      forgetGame(id);
    },
  };
  addEventListener('pagehide', keeper.now);
  document.addEventListener('visibilitychange', keeper.now);
  return keeper;
}
