// The page around the game: its screen, its keys and keypad, the address, the buttons,
// the line under the screen, the games kept for later, and window.zolm, the seam for
// tests and tools.
import { compiledGame } from './wasm.js';  // first: the wasm compiles while the rest loads
import { addressFor, describeProblems, explainDebug, newGameDebug, readAddress } from './address.js';
import { fitScreen } from './fit.js';
import { startGame } from './game.js';
import { createKeypad } from './keypad.js';
import { attachKeys } from './keys.js';
import { keepForOffline } from './offline.js';
import { createReader } from './reader.js';
import { attachRecordFiles, replayOf, saveRecord } from './records.js';
import { createScreen } from './screen.js';
import { forgetGame, keepGame, keptGames, newGameId } from './storage.js';
import { gameLink } from './share.js';
import { attachWatching } from './watch.js';

const $ = (id) => document.getElementById(id);
const gameElement = $('game');
const keysElement = $('keys');
const stateElement = $('state');
const buttons = {
  continue: $('continue'), newGame: $('new-game'), save: $('save-record'), open: $('open-record'),
  keypad: $('show-keypad'), fullscreen: $('fullscreen'),
  share: $('share'), shareSeed: $('share-seed'), result: $('copy-result'),
};

const screen = createScreen($('screen'));
const keypad = createKeypad($('keypad'), (bytes) => typed(bytes));

// The game on the screen: {id, play (startGame's), seed, debugText}; `starting`: one
// being started off-screen (a record, a game continued) until it shows it can run.
let current = null;
let starting = null;
let menu = null;             // the menu whose selector waits, or null
let keyAt = null;            // when the key being answered was pressed
let capsLetter = false;      // that key was a letter typed with Caps Lock on
let paintedSinceKey = false;
let storageWarned = false;
let ready = false;           // the game on the screen has shown its first frame
const keyToFrame = [];       // ms from a key to the rows it changed painted, one per key

const ENDINGS = {
  won: 'you won: ZOLM reached a rating of 100%.',
  lost: 'ZOLM is dead: its rating fell to 0%.',
  quit: 'you quit the game.',
  interrupted: 'the game was ended with Ctrl-C. Continue takes it up again.',
};

function say(text, error = false) {
  stateElement.textContent = text;
  stateElement.classList.toggle('error', error);
}

function focusKeys() {
  keysElement.focus({ preventScroll: true });
}

// ---- one game ----

const seedOf = (record) => (record && (/^seed (\d+)$/m.exec(record) || [])[1]) || null;

// After every key; keys that come faster than the page runs its tasks (typed at once)
// are kept together, and whatever is left when the page goes away.
let keepSoon = null;
function keepLater(game) {
  if (keepSoon && keepSoon.game === game) return;
  if (keepSoon) keep(keepSoon.game);
  keepSoon = { game, timer: setTimeout(() => { keepSoon = null; keep(game); }, 0) };
}
function keepNow() {
  if (!keepSoon) return;
  clearTimeout(keepSoon.timer);
  const { game } = keepSoon;
  keepSoon = null;
  keep(game);
}
addEventListener('pagehide', keepNow);
document.addEventListener('visibilitychange', keepNow);

function keep(game) {
  const record = game.play.record();
  if (record === null || !/\nkey /.test(record)) return;  // nothing played yet
  if (!keepGame({ id: game.id, record, seed: seedOf(record), summary: summary() }) && !storageWarned) {
    storageWarned = true;
    say('This browser keeps no games for this page (its storage is off or full): ' +
        'a reload loses the game. It plays on.', true);
  }
}

// The date and rating of the status panel, when it is on the screen.
let lastSummary = {};
function summary() {
  const text = screen.text().join('\n');
  const date = /Current date: (\S+)/.exec(text);
  const rating = /Current game rating: (\S+)/.exec(text);
  if (date) lastSummary.date = date[1];
  if (rating) lastSummary.rating = rating[1];
  return { ...lastSummary };
}

function showTitle() {
  const base = 'Zarvotek: the life of the ZOLM programmer';
  if (current && current.play.status !== null) document.title = `Game over · ${base}`;
  else if (lastSummary.date) document.title = `${lastSummary.date} · ${lastSummary.rating} · ${base}`;
  else document.title = base;
}

function setButtons(ready) {
  for (const button of [buttons.newGame, buttons.open, buttons.continue]) button.disabled = !ready;
  buttons.save.disabled = !ready || (current ? current.play.record() === null : !watching.watching);
}

// Continue offers the newest kept game but the one being played.
function offerContinue() {
  const running = current && current.play.status === null ? current.id : null;
  const other = keptGames().find((game) => game.id !== running);
  buttons.continue.hidden = !other;
  buttons.continue.title = other
    ? `The game of seed ${other.seed}${other.summary.date ? `, at ${other.summary.date}` : ''}` : '';
  buttons.continue.dataset.id = other ? other.id : '';
}

// options: {args, files, debugText}; offScreen: the running game stays on the screen
// until this one has shown its first frame, and stays altogether when this one cannot
// start (a bad record); replaces: the kept game this one takes up, let go once it runs.
function start(options, { offScreen = false, replaces = null } = {}) {
  keepNow();  // the running game, as it is now
  const id = newGameId();
  const replay = options.args.includes('--replay');
  const game = { id, play: null, debugText: options.debugText };
  const held = [];  // what it painted while off the screen
  let heldReading = null;  // and what a screen reader was to be told of it
  const onScreen = () => current === game;
  const adopt = () => {
    if (onScreen()) return;
    if (current) current.play.abandon();
    current = game;
    starting = null;
    watching.gameShown();
    if (replaces) forgetGame(replaces);
    lastSummary = {};
    ready = false;
    screen.clear();
    screen.showCursor(true);
    for (const [rows, cursor] of held) screen.paint(rows, cursor);
    held.length = 0;
    reader.reset();
    if (heldReading) reader.heard(heldReading);
    heldReading = null;
    if (game.note) say(game.note, true);
    else say('');
  };
  game.play = startGame(options, {
    paint(rows, cursor) {
      paintedSinceKey = true;
      if (onScreen()) screen.paint(rows, cursor);
      else held.push([rows, cursor]);
    },
    read(reading) {
      if (onScreen()) reader.heard(reading);
      else heldReading = reading;
    },
    waiting(waitingMenu) {
      if (keyAt !== null) keyToFrame.push(performance.now() - keyAt);
      keyAt = null;
      adopt();
      menu = waitingMenu;
      keepLater(game);
      watching.refresh();
      keypad.setColourQuestion(screen.rowText(1).startsWith('Textcolor?'));
      showTitle();
      $('caps').hidden = !(capsLetter && !paintedSinceKey);
      if (ready) return;
      // The first frame of this game.
      ready = true;
      $('loading').hidden = true;
      keepForOffline();
      const seed = seedOf(game.play.record());
      if (seed !== null && new URLSearchParams(location.search).get('seed') !== seed)
        history.replaceState(null, '', addressFor(seed));
      offerContinue();
      setButtons(true);
    },
    note(message) {
      game.note = message.trimEnd();  // a record's warning: shown with the game
      if (onScreen()) say(game.note, true);
    },
    failed(message) {
      if (starting === game) starting = null;
      say(message, true);
    },
    ended(status, how, message) {
      if (how === 'not started' && !onScreen() && current) {
        // A bad record: the running game goes on, the error is shown.
        starting = null;
        say(message.trimEnd() || 'The record could not be replayed.', true);
        return;
      }
      adopt();
      menu = null;
      $('loading').hidden = true;
      screen.showCursor(false);
      const ending = ENDINGS[how];
      if (ending) {
        keepNow();
        if (how === 'interrupted') keep(game);
        else forgetGame(game.id);
        say(`Game over: ${ending}${message ? '\n' + message.trimEnd() : ''}\nPress any key for a new game.`);
      } else if (!replay && status !== 64 && /^Runtime error/.test(message)) {
        say(`${message.split('\n')[0]}\n${explainDebug(options.debugText)}`, true);
      } else {
        say(message.trimEnd() || 'The game did not start.', true);
      }
      showTitle();
      offerContinue();
      setButtons(true);
      if (ending) watching.gameEnded(game);
    },
  });
  if (offScreen && current && current.play.status === null) starting = game;
  else adopt();
  return game;
}

function newGame() {
  history.replaceState(null, '', addressFor(null));
  start({ args: [], debugText: newGameDebug() });
  focusKeys();
}

function continueGame() {
  const kept = keptGames().find((game) => game.id === buttons.continue.dataset.id);
  if (!kept) return;
  // Under a new name: the tab that played it, if still open, keeps its own.
  start({ args: ['--replay', 'continued.rec'], files: { 'continued.rec': kept.record }, debugText: null },
    { offScreen: true, replaces: kept.id });
  focusKeys();
}

function typed(bytes) {
  if (watching.watching) {
    watching.key(bytes);
    return;
  }
  if (!current) return;
  if (current.play.status !== null) {  // Game over: any key starts a new one
    newGame();
    return;
  }
  if (keyAt === null) keyAt = performance.now();
  paintedSinceKey = false;
  menu = null;
  current.play.type(bytes);
}

// ---- buttons, records, the keypad, full screen ----

buttons.newGame.addEventListener('click', newGame);
buttons.continue.addEventListener('click', continueGame);
buttons.save.addEventListener('click', () => {
  const text = current ? current.play.record() : watching.record();
  if (text) saveRecord(text);
});
attachRecordFiles({ button: buttons.open, input: $('record-file'), dropZone: document.body },
  async (file) => { start(await replayOf(file), { offScreen: true }); focusKeys(); });
const touch = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
function showKeypad(shown) {
  keypad.show(shown);
  buttons.keypad.setAttribute('aria-pressed', String(shown));
  fit();
}
buttons.keypad.addEventListener('click', () => showKeypad(!keypad.shown));
if (document.fullscreenEnabled) {
  buttons.fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  });
} else {
  buttons.fullscreen.hidden = true;
}

// ---- keys, taps and the mouse ----

attachKeys(keysElement, typed, (event) => {
  keyAt = performance.now();
  capsLetter = !!(event.getModifierState && event.getModifierState('CapsLock') && /^[a-z]$/i.test(event.key));
});

// A tap on a menu entry brings the marker there, as Up and Down would; on the marked
// entry it confirms.
const UP = '\x1b[A';
const DOWN = '\x1b[B';
$('screen').addEventListener('pointerup', (event) => {
  if (event.pointerType === 'mouse' || !menu || !current || !current.play.waiting) return;
  const cell = screen.cellAt(event.clientX, event.clientY);
  if (!cell) return;
  const entry = menu.entries.findIndex((e) => e.row === cell.row &&
    cell.column >= menu.markerColumn && cell.column < menu.textColumn + e.text.length) + 1;
  if (entry === 0 || menu.marked === 0) return;
  event.preventDefault();
  const moves = entry - menu.marked;
  typed(moves === 0 ? 'x' : (moves > 0 ? DOWN : UP).repeat(Math.abs(moves)));
});
// A click on the screen gives it the keys, unless it made a selection to copy.
$('screen').addEventListener('click', () => {
  if (String(getSelection()).length === 0 && !touch) focusKeys();
});
// What is copied of the screen is its rows' text, as a terminal copies it.
document.addEventListener('copy', (event) => {
  const selection = getSelection();
  if (selection.rangeCount === 0 || !screen.rowsElement.contains(selection.getRangeAt(0).commonAncestorContainer))
    return;
  event.clipboardData.setData('text/plain', String(selection).split('\n').map((row) => row.replace(/ +$/, '')).join('\n'));
  event.preventDefault();
});

// ---- the first game ----

// No game on the screen, and none to come: any key starts a new one.
function noGame(debugText = newGameDebug()) {
  current = {
    id: null, debugText,
    play: { status: 64, how: 'not started', waiting: false, record: () => null, type() {}, abandon() {} },
  };
  $('loading').hidden = true;
  offerContinue();
  setButtons(true);
}

// The game on the screen is left for something else to show: kept, to be continued.
function leaveGame() {
  keepNow();
  if (current) current.play.abandon();
  current = null;
  menu = null;
  showTitle();
}

const watching = attachWatching({
  screen, gameElement, say, noGame, leaveGame,
  game: () => current,
  playRecord(record) {
    start({ args: ['--replay', 'watched.rec'], files: { 'watched.rec': record }, debugText: null });
    focusKeys();
  },
  shown() {
    $('loading').hidden = true;
    keepForOffline();
    offerContinue();
    setButtons(true);
  },
  parts: {
    screen: $('screen'), controls: document.querySelector('.controls'), bar: $('bar'),
    share: buttons.share, shareSeed: buttons.shareSeed, result: buttons.result,
  },
});

const fit = fitScreen(screen, gameElement, stateElement);
const reader = createReader({ container: gameElement, help: $('help'), rows: screen.rowsElement, onLayout: () => fit() });
showKeypad(touch);
const { problems, args, debugText } = readAddress();
if (watching.openAddress()) {
  // a game to watch: the link says which
} else if (problems.length) {
  compiledGame.catch(() => {});  // no game to load it for
  noGame(debugText);
  say(describeProblems(problems), true);
} else {
  start({ args, debugText });
}
watching.listen();
focusKeys();

// ---- the seam for tests and tools ----

window.zolm = Object.freeze({
  // The screen as the page shows it: rows, colours (0-15, null: the default), the
  // cursor [column, row] from 1, and whether it shows.
  screen: () => screen.snapshot(),
  // The game waits for a key, and its screen is painted.
  get waiting() { return !!(current && current.play.waiting && !starting); },
  get status() { return current ? current.play.status : null; },
  type(bytes) { typed(String(bytes)); },
  record: () => (current ? current.play.record() : null),
  get how() { return current ? current.play.how : null; },   // won, lost, quit, interrupted, not started
  get message() { return stateElement.textContent; },        // the line under the screen
  // The menu whose selector waits: {markerColumn, textColumn, marked, entries: [{row, text}]}.
  get menu() { return menu && current && current.play.waiting ? menu : null; },
  // Takes up the newest kept game (as the Continue button does); false when there is none.
  continue() {
    if (buttons.continue.hidden) return false;
    continueGame();
    return true;
  },
  get keypad() { return { shown: keypad.shown, keys: keypad.keys() }; },
  // The viewer: {position, length, day, speed, paused, ended}, or null when no game is
  // watched; the chart of the days: {shown, drawn}.
  get viewer() { return watching.state; },
  get chart() { return watching.chart; },
  // The link that shows the game of a record's text, at key `key` (null: from its start).
  link: (record, key = null) => gameLink(record, key),
  keyToFrame: () => keyToFrame.slice(),                       // ms, one per key typed
});
