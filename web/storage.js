// Games kept in the browser's storage, so that none is lost: after every key the record
// of the game so far, under the game's own name (two tabs play two games and never
// write over each other's), with when it was last played and what it looked like. A
// game that ends is let go; one ended by Ctrl-C is kept, to be continued. The newest
// KEPT unfinished games stay. The page's settings are kept here too. Each function
// takes the storage to use (a Storage; null: none), the browser's by default.
const PREFIX = 'zolm.game.';
export const KEPT = 8;

function browserStorage() {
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

// The kept game stored as `text` under `key`, or null when it is not one of ours: a key
// of another name, text that is not JSON, no record, or another game's name inside.
export function keptGameOf(key, text) {
  if (!key || !key.startsWith(PREFIX)) return null;
  try {
    const game = JSON.parse(text);
    return game && typeof game.record === 'string' && game.id === key.slice(PREFIX.length) ? game : null;
  } catch (_) {
    return null;  // not one of ours: left alone
  }
}

// The kept games, newest first: {id, record, seed, played (ms since 1970), summary}.
export function keptGames(store = browserStorage()) {
  if (!store) return [];
  const games = [];
  for (let i = 0; i < store.length; i++) {
    const key = store.key(i);
    const game = keptGameOf(key, store.getItem(key));
    if (game) games.push(game);
  }
  return games.sort((a, b) => b.played - a.played);
}

// Keeps (or keeps again) a game, played `now`; false when the storage would not.
export function keepGame(game, store = browserStorage(), now = Date.now()) {
  if (!store) return false;
  try {
    store.setItem(PREFIX + game.id, JSON.stringify({ ...game, played: now }));
  } catch (_) {
    return false;  // full
  }
  for (const old of keptGames(store).slice(KEPT)) store.removeItem(PREFIX + old.id);
  return true;
}

export function forgetGame(id, store = browserStorage()) {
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

export function readSetting(name, store = browserStorage()) {
  if (!store) return null;
  try {
    return store.getItem(SETTING + name);
  } catch (_) {
    return null;
  }
}

// False when the browser would not keep it: the setting holds for this visit only.
export function keepSetting(name, value, store = browserStorage()) {
  if (!store) return false;
  try {
    store.setItem(SETTING + name, value);
    return true;
  } catch (_) {
    return false;
  }
}
