// Games kept in the browser's storage, so that none is lost: after every key the record
// of the game so far, under the game's own name (two tabs play two games and never
// write over each other's), with what it looked like and when it was last played. A
// finished game stays, marked with how it ended. The newest KEPT games stay. Each entry
// is checked when read: a damaged one is moved aside, never deleted, and skipped. Each
// tab remembers its own game in its session storage. The page's settings are kept here
// too. Any storage call may throw (storage off, full or damaged): every function says
// so by what it returns, and none throws. Each takes the storage to use (a Storage;
// null: none), the browser's by default.
const PREFIX = 'zolm.game.';
const ASIDE = 'zolm.aside.';   // damaged entries, kept as they were found
const TAB_GAME = 'zolm.tab.game';
export const KEPT = 50;
export const OUTCOMES = ['won', 'lost', 'quit'];

function browserStorage(name = 'localStorage') {
  try {
    return window[name];
  } catch (_) {
    return null;  // storage switched off
  }
}

export function newGameId() {
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

const isText = (value) => typeof value === 'string';
const textOrNull = (value) => value === null || isText(value);
const countOrNull = (value) => value === null || (Number.isSafeInteger(value) && value >= 0);

// What an entry holds, each field checked: id, record, seed, day, date, rating, keys,
// outcome (null while the game runs), updated (ms since 1970).
const FIELDS = {
  id: isText,
  record: (value) => isText(value) && value.startsWith('zolm-record '),
  seed: (value) => isText(value) && /^\d{1,20}$/.test(value),
  day: countOrNull,
  date: textOrNull,
  rating: textOrNull,
  keys: countOrNull,
  outcome: (value) => value === null || OUTCOMES.includes(value),
  updated: (value) => Number.isFinite(value),
};

// An entry of an earlier page: {id, record, seed, played, summary: {date, rating}}.
function fromEarlierForm(old) {
  if (!old.summary || typeof old.summary !== 'object' || 'updated' in old) return old;
  const { summary, played, ...rest } = old;
  return { ...rest, day: null, date: summary.date ?? null, rating: summary.rating ?? null, keys: null,
    outcome: null, updated: played };
}

// The kept game stored as `text` under `key`: {game}; {damaged: true} for an entry of
// ours that does not hold a whole game; null for a key that is not a kept game's.
export function keptGameOf(key, text) {
  if (!isText(key) || !key.startsWith(PREFIX)) return null;
  let game;
  try {
    game = fromEarlierForm(JSON.parse(text));
  } catch (_) {
    return { damaged: true };
  }
  const whole = game && typeof game === 'object' && game.id === key.slice(PREFIX.length) &&
    Object.entries(FIELDS).every(([name, good]) => good(game[name]));
  if (!whole) return { damaged: true };
  return { game: Object.fromEntries(Object.keys(FIELDS).map((name) => [name, game[name]])) };
}

// The storage's keys; null when it will not say.
function keysOf(store) {
  try {
    const keys = [];
    for (let i = 0; i < store.length; i++) keys.push(store.key(i));
    return keys.filter(isText);
  } catch (_) {
    return null;
  }
}

// A damaged entry moved aside as it is; left where it is when that fails too.
function setAsideKey(store, key, text) {
  try {
    store.setItem(ASIDE + key.slice(PREFIX.length), text);
    store.removeItem(key);
    return true;
  } catch (_) {
    return false;
  }
}

// The kept games, newest first: {games, aside (how many damaged entries are kept aside),
// ok (false: the storage would not be read)}.
export function readKept(store = browserStorage()) {
  const read = { games: [], aside: 0, ok: !!store };
  const keys = store && keysOf(store);
  if (!keys) return { ...read, ok: false };
  for (const key of keys) {
    if (key.startsWith(ASIDE)) read.aside++;
    if (!key.startsWith(PREFIX)) continue;
    let text;
    try {
      text = store.getItem(key);
    } catch (_) {
      read.ok = false;
      continue;
    }
    const kept = keptGameOf(key, text);
    if (kept && kept.game) read.games.push(kept.game);
    else if (kept && setAsideKey(store, key, text)) read.aside++;
  }
  read.games.sort((a, b) => b.updated - a.updated);
  return read;
}

export const keptGames = (store = browserStorage()) => readKept(store).games;

// Keeps (or keeps again) a game, with `updated` when it was last played; false when the
// storage would not. The newest KEPT stay.
export function keepGame(game, store = browserStorage()) {
  if (!store) return false;
  try {
    const text = JSON.stringify(game);
    store.setItem(PREFIX + game.id, text);
    // Read back as Continue reads it: a storage that cannot say what it holds keeps nothing.
    const kept = keysOf(store);
    if (!kept || store.getItem(PREFIX + game.id) !== text) return false;
    // Read whole only when there may be too many: this comes after every key.
    if (kept.filter((key) => key.startsWith(PREFIX)).length > KEPT)
      for (const old of readKept(store).games.slice(KEPT)) store.removeItem(PREFIX + old.id);
    return true;
  } catch (_) {
    return false;  // full, or damaged
  }
}

// False when the storage would not.
export function forgetGame(id, store = browserStorage()) {
  if (!store) return false;
  try {
    store.removeItem(PREFIX + id);
    return true;
  } catch (_) {
    return false;
  }
}

// A kept game whose record the game would not replay: moved aside as it is.
export function setAside(id, store = browserStorage()) {
  if (!store) return false;
  try {
    const text = store.getItem(PREFIX + id);
    return text !== null && setAsideKey(store, PREFIX + id, text);
  } catch (_) {
    return false;
  }
}

// The id of this tab's own game (its session storage), or null.
export function readTabGame(store = browserStorage('sessionStorage')) {
  try {
    return store ? store.getItem(TAB_GAME) : null;
  } catch (_) {
    return null;
  }
}

export function keepTabGame(id, store = browserStorage('sessionStorage')) {
  try {
    if (store) store.setItem(TAB_GAME, id);
  } catch (_) {
    // the tab forgets which is its own: Continue offers the newest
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
