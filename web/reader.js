// The screen-reader mode, for a player who hears the game or reads it on a braille
// display. Its switch is the page's first control, and the page remembers it. While it
// is on, what the game says of each wait for the player (the game module's read():
// what changed, in reading order, as the line mode says it) is announced once through
// a polite live region, and three page keys say the whole screen, the status panel and
// the menu's entries. The game never gets those keys, so no record holds them. The
// screen's rows are text all the time, for the reader's own review keys.
import { keepSetting, readSetting } from './storage.js';

// Alt+Shift with a letter: no screen reader's own keys (they go with Insert, Caps Lock
// or Ctrl+Option), and no key the game needs; taken only while the mode is on.
export const READING_KEYS = [
  { letter: 'R', part: 'screen', does: 'reads the whole screen' },
  { letter: 'P', part: 'panel', does: 'reads the status panel' },
  { letter: 'E', part: 'menu', does: 'reads the menu\'s entries' },
];

const remembered = () => readSetting('reader') === 'on';
const remember = (on) => keepSetting('reader', on ? 'on' : 'off');

function element(tag, attributes = {}, text = '') {
  const made = Object.assign(document.createElement(tag), attributes);
  if (text) made.textContent = text;
  return made;
}

// The letter of a reading key for a keydown event, or null. The letter is the key's,
// or, where the layout or Option makes another character of it, its place's.
function readingKey(event) {
  if (!event.altKey || !event.shiftKey || event.ctrlKey || event.metaKey) return null;
  const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase() : (/^Key([A-Z])$/.exec(event.code) || [])[1];
  return READING_KEYS.find((key) => key.letter === letter) || null;
}

// container: the element the page's controls are in (the switch goes first in it,
// after its heading); help: the page's help, after which the mode's own goes; rows:
// the screen's rows, named as a region to find them by. onLayout() is called when the
// mode's help shows or hides, afterSwitch() once the switch has done its job.
export function createReader({ container, help, rows, onLayout = () => {}, afterSwitch = () => {} }) {
  const keysHelp = READING_KEYS.map(({ letter, does }) => `Alt+Shift+${letter} ${does}`).join(', ');
  const modeHelp = element('p', { id: 'reader-help', className: 'help reader-help' },
    'Screen-reader mode: after each key the lines that changed are said, the menu and the ' +
    'messages first, then the status panel\'s, each with its words; only the marked entry when ' +
    'only the marker moved. ' +
    `${keysHelp}; the game never gets these keys. ` +
    'Your screen reader\'s review keys read the rows of the screen, a region of its own.');
  // A button that stays pressed, as the page's other switches: keys typed while it has
  // the focus still go to the game.
  const bar = element('div', { className: 'reader-bar' });
  const button = element('button', { type: 'button', id: 'reader-mode' }, 'Screen-reader mode');
  button.setAttribute('aria-pressed', 'false');
  button.setAttribute('aria-describedby', 'reader-help');
  bar.append(button);
  const said = element('div', { id: 'reader-said', className: 'unseen' });  // said, not shown
  said.setAttribute('aria-live', 'polite');
  const heading = container.querySelector(':scope > h1');
  if (heading) heading.after(bar);
  else container.prepend(bar);
  help.after(modeHelp);
  container.append(said);
  rows.setAttribute('role', 'region');
  rows.setAttribute('aria-label', 'The game\'s screen');

  let on = false;
  let reading = null;  // the last reading the game gave

  function show(mode) {
    on = mode;
    button.setAttribute('aria-pressed', String(on));
    modeHelp.hidden = !on;
    if (!on) said.replaceChildren();
    onLayout();
  }

  // Each line is an element of its own, new each time: said again, it is a new
  // addition to the region, which readers announce (the same text written over the
  // same text may not be), and a reader says each line apart, never run together.
  function announce(lines) {
    said.replaceChildren(...lines.map((line) => element('p', {}, line)));
  }

  button.addEventListener('click', () => {
    remember(!on);
    show(!on);
    afterSwitch();
  });
  window.addEventListener('keydown', (event) => {
    if (!on) return;
    const key = readingKey(event);
    if (!key) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.repeat) return;
    announce(reading ? reading[key.part] : ['The game has not started yet.']);
  }, true);
  show(remembered());

  return {
    bar,  // the page's switches for players who need them
    // What the game says of a wait, or with last of its last screen.
    heard(next) {
      reading = next;
      if (on && next.announcement.length) announce(next.announcement);
    },
    // A new game: nothing has been said of it yet.
    reset() {
      reading = null;
      said.replaceChildren();
    },
  };
}
