// Games kept in the browser's storage, so that none is lost: after every key the record
// of the game so far, under the game's own name (two tabs play two games and never
// write over each other's), with when it was last played and what it looked like. A
// game that ends is let go; one ended by Ctrl-C is kept, to be continued. The newest
// KEPT unfinished games stay. The page's settings are kept here too.
const PREFIX = 'zolm.game.';
const KEPT = 8;

function storage() {
  try {
    return window.localStorage;
  } catch (_) {
    return null;  // storage switched off
  }
}

export function newGameId() {
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The kept games, newest first: {id, record, seed, played (ms since 1970), summary}.
export function keptGames() {
  const store = storage();
  if (!store) return [];
  const games = [];
  for (let i = 0; i < store.length; i++) {
    const key = store.key(i);
    if (!key || !key.startsWith(PREFIX)) continue;
    try {
      const game = JSON.parse(store.getItem(key));
      if (game && typeof game.record === 'string' && game.id === key.slice(PREFIX.length)) games.push(game);
    } catch (_) {
      // not one of ours: left alone
    }
  }
  return games.sort((a, b) => b.played - a.played);
}

// Keeps (or keeps again) a game; false when the browser would not store it.
export function keepGame(game) {
  const store = storage();
  if (!store) return false;
  try {
    store.setItem(PREFIX + game.id, JSON.stringify({ ...game, played: Date.now() }));
  } catch (_) {
    return false;  // full
  }
  for (const old of keptGames().slice(KEPT)) store.removeItem(PREFIX + old.id);
  return true;
}

export function forgetGame(id) {
  const store = storage();
  if (!store) return;
  try {
    store.removeItem(PREFIX + id);
  } catch (_) {
    // nothing kept, nothing to forget
  }
}

// The page's settings (the screen-reader mode), kept for the next visit beside the games:
// the value kept under `name`, or null when none is (or storage is off).
const SETTING = 'zolm.setting.';

export function readSetting(name) {
  const store = storage();
  if (!store) return null;
  try {
    return store.getItem(SETTING + name);
  } catch (_) {
    return null;
  }
}

// False when the browser would not keep it: the setting holds for this visit only.
export function keepSetting(name, value) {
  const store = storage();
  if (!store) return false;
  try {
    store.setItem(SETTING + name, value);
    return true;
  } catch (_) {
    return false;
  }
}
