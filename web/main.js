// The page around the game: its screen, its keys and keypad, the address, the buttons,
// the line under the screen, the player's games (library.js), races and boards (race.js,
// board.js), and window.zolm, the seam for tests and tools. What is on the screen is the
// page's state (page-state.js); each game's messages go to the named handlers below,
// which move it.
import { compiledGame } from './wasm.js';  // first: the wasm compiles while the rest loads
import { addressFor, describeProblems, explainDebug, newGameDebug, readAddress } from './address.js';
import { attachBoard } from './board.js';
import { createContrast } from './contrast.js';
import { ENDINGS } from './endings.js';
import { fitScreen } from './fit.js';
import { startGame } from './game.js';
import { createKeeper } from './keep.js';
import { createKeypad } from './keypad.js';
import { KEY, attachKeys } from './keys.js';
import { createLibrary } from './library.js';
import { keepForOffline } from './offline.js';
import { createPageState } from './page-state.js';
import { createProgress } from './progress.js';
import { createRaceSide, ghostMorning } from './race.js';
import { createReader } from './reader.js';
import { attachRecordFiles, saveRecord } from './records.js';
import { createScreen } from './screen.js';
import { newGameId } from './storage.js';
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
  games: $('show-games'), saveAll: $('save-all'), board: $('show-board'),
};
const TITLE = 'Zarvotek: the life of the ZOLM programmer';

const screen = createScreen($('screen'));
const progress = createProgress($('replaying'), $('replaying-said'));
const raceSide = createRaceSide($('screen'));
const keypad = createKeypad($('keypad'), (bytes) => typed(bytes));
const keeper = createKeeper(() => say('This browser keeps no games for this page (its storage is off, full or ' +
  'damaged): a reload loses the game. It plays on.', true), () => library.changed());

let shownOnce = false;       // something has been on the screen: the buttons work
let keyAt = null;            // when the key being answered was pressed
let upperLetter = null;      // that key was an upper-case letter: {letter, caps (Caps Lock on)}
let paintedSinceKey = false;
const keyToFrame = [];       // ms from a key to the rows it changed painted, one per key

const page = createPageState({
  // A game the page is done with: kept as it is now, and heard no more.
  onLeave(game) {
    keeper.now();
    replayed(game);
    game.abandon();
  },
  onMove(from, event) {
    if (from === 'watching' && page.name !== 'watching') {
      watching.close();
      fit();  // without the viewer's controls
    }
    if (event === 'start' || event === 'adopt') watching.gameShown();
    if (page.name !== 'loading' && !shownOnce) {
      shownOnce = true;
      $('loading').hidden = true;
    }
    if (page.name === 'playing' || page.name === 'racing' || page.name === 'watching') keepForOffline();
    showRace();
    render(from !== page.name);
  },
});

function say(text, error = false) {
  stateElement.textContent = text;
  stateElement.classList.toggle('error', error);
}

function focusKeys() {
  keysElement.focus({ preventScroll: true });
}

// ---- what the page shows besides the screen, from its state ----

let shownTitle = null;
function showTitle() {
  const figures = page.game && page.game.facts && page.game.facts.figures;
  let title = TITLE;
  if (page.name === 'watching') title = `Watching seed ${page.story.seed} · ${TITLE}`;
  else if (page.name === 'ended') title = `Game over · ${TITLE}`;
  else if (figures) title = `${figures.date} · ${figures.rating_text}% · ${TITLE}`;
  if (title !== shownTitle) document.title = shownTitle = title;  // the browser's own work, each time
}

// After every move; `anew`: into another state (not at each key).
function render(anew) {
  showTitle();
  contrast.mark(waitingMenu());
  watching.refresh();
  if (!anew) return;
  for (const button of [buttons.newGame, buttons.open, buttons.continue, buttons.games]) button.disabled = !shownOnce;
  buttons.save.disabled = !shownOnce ||
    (page.name === 'watching' ? false : !page.game || page.game.record() === null);
  if (shownOnce) library.refresh();
}

// The race's side while a race is on the screen, from its game's last wait or end.
function showRace() {
  const { ghost } = page;
  const shown = !!ghost && page.name !== 'failed';
  gameElement.classList.toggle('racing', shown);
  if (!shown) raceSide.hide();
  else if (page.name === 'ended' && ghost.race) raceSide.ended(ghost.name, ghost.race);
  else raceSide.show(ghost.name, page.game.facts && page.game.facts.ghost);
}

// ---- one game and its handlers ----

// Starts a game (options: {args, files, debugText}) on the screen, or, `behind`, behind
// the game played until it shows it can run; `replaces`: the kept game it takes up, let
// go once it runs; `ghost`: the race it is ({name}).
function start(options, { behind = false, replaces = null, ghost = null } = {}) {
  keeper.now();  // the running game, as it is now
  // The handlers are called once the game module has loaded, never before this returns.
  const game = startGame(options, {
    paint: (message) => onPaint(game, message),
    wait: (message) => onWait(game, message),
    note: (text) => onNote(game, text),
    end: (message) => onEnd(game, message),
    failed: (text) => onFailed(game, text),
    progress: (played, total) => onProgress(game, played, total),
  });
  Object.assign(game, { id: newGameId(), debugText: options.debugText,
    replay: options.args.includes('--replay'), replaces, note: null, held: null, replaying: null });
  if (behind && page.send('startBehind', { game })) {
    game.held = { rows: new Map(), cursor: null };
  } else {
    if (ghost) page.send('race', { game, ghost });
    else page.send('start', { game });
    takenUp(game);
    freshScreen(game);
  }
  return game;
}

// A kept game taken up is kept under the new game's name from now on.
function takenUp(game) {
  if (game.replaces) keeper.forget(game.replaces);
}

// The screen and the reader made ready for `game`, which now has the screen.
function freshScreen(game) {
  screen.clear();
  screen.showCursor(true);
  reader.reset();
  say(game.note || '', !!game.note);
}

// The game started behind the one played takes the screen: what it painted meanwhile,
// at once.
function takeScreen(game) {
  page.send('adopt');
  takenUp(game);
  freshScreen(game);
  const { rows, cursor } = game.held;
  game.held = null;
  if (cursor) screen.paint([...rows.values()], cursor);
}

// A long replay of the game's record: the progress line says how far it is until the
// game first waits, ends or fails.
function onProgress(game, played, total) {
  game.replaying ??= progress.begin();
  game.replaying.step(played, total);
}

function replayed(game) {
  if (game.replaying) game.replaying.end();
  game.replaying = null;
}

function onPaint(game, { rows, cursor }) {
  if (game === page.behind) {
    for (const row of rows) game.held.rows.set(row.row, row);
    game.held.cursor = cursor;
  } else if (game === page.game) {
    paintedSinceKey = true;
    screen.paint(rows, cursor);
  }
}

function onWait(game, wait) {
  replayed(game);
  if (game === page.behind) takeScreen(game);
  if (game !== page.game) return;
  if (keyAt !== null) keyToFrame.push(performance.now() - keyAt);
  keyAt = null;
  const first = page.name === 'loading';
  if (wait.reading) reader.heard(wait.reading);
  keeper.later(game);
  keypad.setColourQuestion(wait.colourQuestion);
  noteLowerCase();
  const address = addressFor(wait.seed);
  if (first && location.pathname + location.search + location.hash !== address) history.replaceState(null, '', address);
  page.send('wait');
}

function onNote(game, text) {
  game.note = text.trimEnd();  // a record's warning: shown with the game
  if (game === page.game) say(game.note, true);
}

function onFailed(game, text) {
  replayed(game);
  if (game === page.behind) page.send('dropBehind');
  else if (game === page.game) page.send('refuse');
  else return;
  say(text, true);
}

function onEnd(game, end) {
  replayed(game);
  // A kept game the game will not replay is moved aside, never offered again.
  if (end.outcome === 'not started' && game.replaces) library.setAside(game.replaces);
  if (game === page.behind) {
    // A bad record: the running game goes on, the error is shown.
    if (end.outcome === 'not started') {
      page.send('dropBehind');
      say(end.message.trimEnd() || 'The record could not be replayed.', true);
      return;
    }
    takeScreen(game);
  }
  if (game !== page.game) return;
  if (end.reading) reader.heard(end.reading);
  screen.showCursor(false);
  const over = ENDINGS[end.outcome] && ENDINGS[end.outcome].over;
  if (!over) {
    page.send('refuse', { status: end.status, how: end.outcome });
    say(refusal(game, end), true);
    return;
  }
  keeper.keep(game);  // over, it is kept as it ended; after Ctrl-C, to be continued
  if (page.ghost) page.ghost.race = end.race;
  page.send('end', { status: end.status, how: end.outcome });
  say(`Game over: ${over}${end.message ? '\n' + end.message.trimEnd() : ''}\nPress any key for a new game.`);
  watching.gameEnded(game);
}

// Why a game did not start: the "debug" value of the address (no record brings its own,
// and neither is a bad command line), or what the game said.
function refusal(game, { status, message }) {
  if (!game.replay && status !== 0 && status !== 64)
    return `${message.split('\n')[0]}\n${explainDebug(game.debugText)}`;
  return message.trimEnd() || 'The game did not start.';
}

// A race against the game of `record` (its text or bytes), called `name`: its seed
// played from its start, its figures of each morning beside ours.
function race(record, name) {
  start({ args: ['--race', 'ghost.rec'], files: { 'ghost.rec': record }, debugText: null }, { ghost: { name } });
  focusKeys();
}

function newGame() {
  history.replaceState(null, '', addressFor(null));
  start({ args: [], debugText: newGameDebug() });
  focusKeys();
}

// An upper-case letter that did nothing gets a note: the game's keys are lower case.
function noteLowerCase() {
  const note = $('caps');
  note.hidden = !upperLetter || paintedSinceKey;
  if (note.hidden) return;
  const { letter, caps } = upperLetter;
  note.textContent = `${letter} is not ${letter.toLowerCase()}: keys are lower case${caps ? ' (Caps Lock is on)' : ''}.`;
}

const library = createLibrary({
  keeper,
  say,
  progress,
  onScreen: () => (page.game && page.game.status === null ? page.game.id : null),
  // A kept game or a record, replayed behind the game played; a kept one under a new
  // name (the tab that played it, if still open, keeps its own).
  play(options, replaces) {
    start(options, { behind: true, replaces });
  },
  watch(game) { watching.watchRecord(game.record, game.seed); },
  race(game) { race(game.record, `the game of seed ${game.seed}`); },
  parts: { continue: buttons.continue, toggle: buttons.games, section: $('games'), list: $('games-list'), saveAll: buttons.saveAll },
});

// A key, where the state sends it.
function typed(bytes) {
  switch (page.name) {
    case 'watching':
      watching.key(bytes);
      return;
    case 'ended':
    case 'failed':
      newGame();
      return;
    default:
      if (!page.game) return;  // a link being opened
      if (keyAt === null) keyAt = performance.now();
      paintedSinceKey = false;
      page.game.type(bytes);
  }
}

// ---- buttons, records, the keypad, full screen ----

buttons.newGame.addEventListener('click', newGame);
buttons.save.addEventListener('click', () => {
  const text = page.name === 'watching' ? watching.record() : page.game && page.game.record();
  const seed = page.name === 'watching' ? page.story.seed : page.game.facts && page.game.facts.seed;
  if (text) saveRecord(text, seed);
});
attachRecordFiles({ button: buttons.open, input: $('record-file'), dropZone: document.body },
  (files) => library.opened(files));
const touch = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
function showKeypad(shown) {
  keypad.show(shown);
  buttons.keypad.setAttribute('aria-pressed', String(shown));
}
buttons.keypad.addEventListener('click', () => {
  showKeypad(!keypad.shown);
  fit();
});
if (document.fullscreenEnabled) {
  buttons.fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () =>
    buttons.fullscreen.setAttribute('aria-pressed', String(!!document.fullscreenElement)));
} else {
  buttons.fullscreen.hidden = true;
}

// ---- keys, taps and the mouse ----

attachKeys(keysElement, typed, (event, bytes) => {
  keyAt = performance.now();
  upperLetter = /^[A-Z]$/.test(bytes)
    ? { letter: bytes, caps: !!(event.getModifierState && event.getModifierState('CapsLock')) } : null;
});

// After a button or switch has done its job the game has the keys again, so that Space
// and Enter go to the game, not to the button once more (on touch the button only lets
// go: a text field with the focus would open the soft keyboard).
document.addEventListener('click', (event) => {
  if (!(event.target instanceof Element) || !event.target.closest('button')) return;
  if (touch) document.activeElement.blur();
  else focusKeys();
});

// The game on the screen waits for a key, its screen painted.
const gameWaits = () => (page.name === 'playing' || page.name === 'racing') && !page.behind && page.game.waiting;

// The menu whose selector waits for the player, or null.
function waitingMenu() {
  return gameWaits() && page.game.facts ? page.game.facts.menu : null;
}

// A tap on a menu entry brings the marker there, as Up and Down would; on the marked
// entry it confirms. Where a message waits for any key, a tap anywhere on the screen
// goes on, with the keypad's Confirm. A mouse click only selects text.
$('screen').addEventListener('pointerup', (event) => {
  if (event.pointerType === 'mouse' || !gameWaits()) return;
  const menu = waitingMenu();
  if (!menu) {
    if (page.game.facts && !page.game.facts.colourQuestion) typed('x');
    return;
  }
  const cell = screen.cellAt(event.clientX, event.clientY);
  if (!cell) return;
  const entry = menu.entries.findIndex((e) => e.row === cell.row &&
    cell.column >= menu.markerColumn && cell.column < menu.textColumn + e.text.length) + 1;
  if (entry === 0 || menu.marked === 0) return;
  event.preventDefault();
  const moves = entry - menu.marked;
  typed(moves === 0 ? 'x' : (moves > 0 ? KEY.down : KEY.up).repeat(Math.abs(moves)));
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

// Fitted once, below, when everything that takes room is in place: a layout asked for
// before then is that one.
let fit = () => {};
const watching = attachWatching({
  page, screen, gameElement, say, progress, race,
  playRecord(record) {
    start({ args: ['--replay', 'watched.rec'], files: { 'watched.rec': record }, debugText: null });
    focusKeys();
  },
  layout: () => fit(),
  parts: {
    screen: $('screen'), controls: document.querySelector('.controls'), bar: $('bar'),
    share: buttons.share, shareSeed: buttons.shareSeed, result: buttons.result,
  },
});

// The players' switches give the keys back to the game once pressed: the next Space is
// the game's, never the switch's again.
const reader = createReader({ container: gameElement, help: $('help'), rows: screen.rowsElement,
  onLayout: () => fit(), afterSwitch: focusKeys });
const contrast = createContrast({ bar: reader.bar, rows: screen.rowsElement, afterSwitch: focusKeys });
showKeypad(touch);
// The game first, as soon as its messages have somewhere to go: its module is made
// while the page lays itself out, and it paints once that is done.
const { problems, args, debugText } = readAddress();
if (watching.openAddress()) {
  // a game to watch: the link says which
} else if (problems.length) {
  compiledGame.catch(() => {});  // no game to load it for
  page.send('refuse', { status: 64, how: 'not started' });
  say(describeProblems(problems), true);
} else {
  start({ args, debugText });
}
attachBoard({ toggle: buttons.board, section: $('board'), say, race,
  watch(bytes, seed) { watching.watchRecord(bytes, seed, { fromStart: true }); } });
// Everything that takes room is in place before the screen is fitted, once; the focus,
// which lays the page out, goes first, so that the fit starts from that layout.
// In sight with the screen: the line under it, and while a game is watched the viewer's
// bar and Play/Pause.
focusKeys();
fit = fitScreen(screen, gameElement, () => watching.controls() || stateElement);
watching.listen();

// ---- the seam for tests and tools ----

window.zolm = Object.freeze({
  // The page's state: loading, playing, racing, watching, ended or failed (page-state.js).
  get state() { return page.name; },
  // The screen as the page shows it: rows, colours (0-15, null: the default), the
  // cursor [column, row] from 1, and whether it shows.
  screen: () => screen.snapshot(),
  // The game waits for a key, and its screen is painted.
  get waiting() { return gameWaits(); },
  get status() { return page.end ? page.end.status : null; },
  type(bytes) { typed(String(bytes)); },
  record: () => (page.game ? page.game.record() : null),
  get how() { return page.end ? page.end.how : null; },     // won, lost, quit, interrupted, not started
  get message() { return stateElement.textContent; },        // the line under the screen
  // The menu whose selector waits: {markerColumn, textColumn, marked, entries: [{row, text}]}.
  get menu() { return waitingMenu(); },
  // Takes up the game Continue offers: the tab's own, else the newest that goes on;
  // false when there is none.
  continue: () => library.continue(),
  // The kept games, newest first: [{id, seed, day, date, rating, keys, outcome, updated}]
  // (outcome: won, lost or quit; null while the game goes on).
  library: () => library.list(),
  // Continues (or, finished, watches) the kept game `id`; false when there is none.
  open: (id) => library.open(id),
  get keypad() { return { shown: keypad.shown, keys: keypad.keys() }; },
  // The viewer: {position, length, day, speed, paused, ended}, or null when no game is
  // watched; the chart of the days: {shown, drawn}.
  get viewer() { return watching.state; },
  get chart() { return watching.chart; },
  // In a race, the ghost's figures of the morning of the game day played: {day, rating,
  // fan_loyalty, version, uploads} as --history gives them; null before the first
  // morning, past the ghost's last day, and when no race is on the screen.
  get ghost() { return page.ghost && page.game && page.game.facts ? ghostMorning(page.game.facts.ghost) : null; },
  // The link that shows the game of a record's text, at key `key` (null: from its start).
  link: (record, key = null) => gameLink(record, key),
  keyToFrame: () => keyToFrame.slice(),                       // ms, one per key typed
});
