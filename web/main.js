// The page around the game: its screen, its keys, the address, the buttons, the line
// under the screen, and window.zolm, the seam for tests and tools.
import { compiledGame } from './wasm.js';  // first: the wasm compiles while the rest loads
import { describeProblems, newGameAddress, readAddress } from './address.js';
import { fitScreen } from './fit.js';
import { startGame } from './game.js';
import { attachKeys } from './keys.js';
import { keepForOffline } from './offline.js';
import { createReader } from './reader.js';
import { attachRecordFiles, replayOf, saveRecord } from './records.js';
import { createScreen } from './screen.js';

const screenElement = document.getElementById('screen');
const keysElement = document.getElementById('keys');
const stateElement = document.getElementById('state');
const newButton = document.getElementById('new-game');
const saveButton = document.getElementById('save-record');
const openButton = document.getElementById('open-record');

const screen = createScreen(screenElement);
let refit = () => {};
const reader = createReader({ container: document.getElementById('game'), help: document.getElementById('help'),
  rows: screen.rowsElement, onLayout: () => refit() });

let game = null;          // the game being played
let keyAt = null;         // when the key being answered was pressed
const keyToFrame = [];    // ms from a key to the rows it changed painted, one per key

const ENDINGS = {
  won: 'You won: ZOLM reached a rating of 100%.',
  lost: 'ZOLM is dead: its rating fell to 0%.',
  quit: 'You quit the game.',
  interrupted: 'The game was ended with Ctrl-C.',
};

function say(text, error = false) {
  stateElement.textContent = text;
  stateElement.classList.toggle('error', error);
}

function focusKeys() {
  keysElement.focus({ preventScroll: true });
}

function start(options) {
  if (game) game.abandon();
  keyAt = null;
  screen.clear();
  reader.reset();
  saveButton.disabled = true;
  say('');
  const my = startGame(options, {
    paint: (rows, cursor) => screen.paint(rows, cursor),
    read: (reading) => reader.heard(reading),
    waiting() {
      keepForOffline();
      saveButton.disabled = false;
      if (keyAt !== null) keyToFrame.push(performance.now() - keyAt);
      keyAt = null;
    },
    note: (message) => say(message.trimEnd(), true),
    failed: (message) => say(message, true),
    ended(status, how, message) {
      const ending = ENDINGS[how];
      if (ending) say(`${ending} (exit status ${status})${message ? '\n' + message.trimEnd() : ''}`);
      else say(message.trimEnd() || `The game did not start (exit status ${status}).`, true);
      saveButton.disabled = my.record() === null;
      newButton.focus();
    },
  });
  game = my;
}

function typed(bytes) {
  if (!game || game.status !== null) return;
  if (keyAt === null) keyAt = performance.now();
  game.type(bytes);
}

// ---- buttons and records ----

newButton.addEventListener('click', () => {
  history.replaceState(null, '', newGameAddress());
  start({ args: [], debugText: readAddress().debugText });
  focusKeys();
});
saveButton.addEventListener('click', () => {
  const text = game && game.record();
  if (text !== null) saveRecord(text);
  focusKeys();
});
attachRecordFiles(
  { button: openButton, input: document.getElementById('record-file'), dropZone: document.body },
  async (file) => { start(await replayOf(file)); focusKeys(); });

// ---- keys and the mouse ----

attachKeys(keysElement, typed, () => { keyAt = performance.now(); });
// A click on the screen gives it the keys, unless it made a selection to copy.
screenElement.addEventListener('mouseup', () => {
  if (String(getSelection()).length === 0) focusKeys();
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

const { problems, args, debugText } = readAddress();
if (problems.length) {
  compiledGame.catch(() => {});  // no game to load it for
  game = { status: 64, how: 'not started', waiting: false, record: () => null, type() {}, abandon() {} };
  say(describeProblems(problems), true);
} else {
  start({ args, debugText });
}
refit = fitScreen(screen, [reader.bar, document.getElementById('bar'), document.getElementById('help'), reader.help]);
focusKeys();

// ---- the seam for tests and tools ----

window.zolm = Object.freeze({
  // The screen as the page shows it: rows, colours (0-15, null: the default), the
  // cursor [column, row] from 1, and whether it shows.
  screen: () => screen.snapshot(),
  // The game waits for a key, and its screen is painted.
  get waiting() { return !!(game && game.waiting); },
  get status() { return game ? game.status : null; },
  type(bytes) { typed(String(bytes)); },
  record: () => (game ? game.record() : null),
  get how() { return game ? game.how : null; },        // won, lost, quit, interrupted, not started
  get message() { return stateElement.textContent; },  // the line under the screen
  keyToFrame: () => keyToFrame.slice(),                 // ms, one per key typed
});
