// The page's keys, defined once: each as the bytes an xterm-like terminal sends for it,
// so that the game's own key decoder reads the page's keys exactly as a terminal's:
// letters and digits, Enter, Esc, the arrows, Home and End, the Page keys, Insert and
// Delete, F1-F12, the keypad, Ctrl+letters, Ctrl+Break and Ctrl+Enter (reported as CSI
// 13;5u, as terminals that tell it apart do). Text from a phone's soft keyboard comes
// as input events instead of key codes and is made into the same bytes. And the names
// of the keys a record holds, by their codes.
const ESC = '\x1b';
const CSI = '\x1b[';
const SS3 = '\x1bO';

// key -> [final byte of CSI 1;m X (SS3 X unmodified, where ss3)] or [number of CSI n~].
const CURSOR = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H', End: 'F' };
const FUNCTION = { F1: 'P', F2: 'Q', F3: 'R', F4: 'S' };
const TILDE = {
  Insert: 2, Delete: 3, PageUp: 5, PageDown: 6,
  F5: 15, F6: 17, F7: 18, F8: 19, F9: 20, F10: 21, F11: 23, F12: 24,
};
// Ctrl with a punctuation key: the control byte a terminal sends.
const CONTROL_PUNCTUATION = {
  ' ': 0, '@': 0, '2': 0, '[': 27, '3': 27, '\\': 28, '4': 28, ']': 29, '5': 29,
  '^': 30, '6': 30, '_': 31, '-': 31, '7': 31, '/': 31, '?': 127, '8': 127,
};

// The keys the page itself sends or reads, unmodified, by name: the keypad, a tap on a
// menu entry, the viewer's controls.
export const KEY = {
  up: CSI + CURSOR.ArrowUp, down: CSI + CURSOR.ArrowDown, right: CSI + CURSOR.ArrowRight,
  left: CSI + CURSOR.ArrowLeft, home: CSI + CURSOR.Home, end: CSI + CURSOR.End,
  pageUp: `${CSI}${TILDE.PageUp}~`, pageDown: `${CSI}${TILDE.PageDown}~`,
  enter: '\r', lineFeed: '\n',
};

// The other forms terminals send for the same keys (SS3 arrows, Home and End as CSI 1~
// and 4~), as the page's own; any other bytes as they are.
const OTHER_FORMS = {
  [`${SS3}A`]: KEY.up, [`${SS3}B`]: KEY.down, [`${SS3}C`]: KEY.right, [`${SS3}D`]: KEY.left,
  [`${SS3}H`]: KEY.home, [`${SS3}F`]: KEY.end, [`${CSI}1~`]: KEY.home, [`${CSI}4~`]: KEY.end,
};
export const sameKey = (bytes) => OTHER_FORMS[bytes] ?? bytes;

// The names of the keys a record holds (their codes, as the game reads them), as a
// keyboard labels them.
const EXTENDED = {
  71: 'Home', 72: 'Up', 73: 'Page Up', 75: 'Left', 77: 'Right', 79: 'End', 80: 'Down',
  81: 'Page Down', 82: 'Insert', 83: 'Delete', 133: 'F11', 134: 'F12',
};
const NAMED = { 13: 'Enter', 10: 'Ctrl+Enter', 27: 'Esc', 32: 'Space', 8: 'Backspace', 127: 'Delete' };
export function keyName(codes) {
  if (codes.length === 2) {
    const [, scan] = codes;
    if (EXTENDED[scan]) return EXTENDED[scan];
    if (scan >= 59 && scan <= 68) return `F${scan - 58}`;
    return `extended key ${scan}`;
  }
  const [code] = codes;
  if (NAMED[code]) return NAMED[code];
  if (code < 32) return `Ctrl+${String.fromCharCode(code + 64)}`;
  if (code < 127) return String.fromCharCode(code);
  return `key ${code}`;
}

const encoder = new TextEncoder();

// A string whose char codes are the UTF-8 bytes of `text`, as a terminal sends it.
export function utf8Bytes(text) {
  let bytes = '';
  for (const byte of encoder.encode(text)) bytes += String.fromCharCode(byte);
  return bytes;
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
function modifierCode(event) {
  return 1 + (event.shiftKey ? 1 : 0) + (event.altKey ? 2 : 0) + (event.ctrlKey ? 4 : 0);
}

// The bytes for a keydown event, or null when the key is not the game's (a browser
// shortcut with Meta, a lone modifier, a key still being composed).
export function keyBytes(event) {
  if (event.isComposing || event.key === 'Dead' || event.key === 'Unidentified' || event.key === 'Process')
    return null;
  if (event.metaKey) return null;
  const { key } = event;
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  const ctrl = event.ctrlKey && !altGraph;
  const alt = event.altKey && !altGraph;
  const mods = modifierCode({ shiftKey: event.shiftKey, altKey: alt, ctrlKey: ctrl });

  if (key in CURSOR) return mods === 1 ? CSI + CURSOR[key] : `${CSI}1;${mods}${CURSOR[key]}`;
  if (key in FUNCTION) return mods === 1 ? SS3 + FUNCTION[key] : `${CSI}1;${mods}${FUNCTION[key]}`;
  if (key in TILDE) return mods === 1 ? `${CSI}${TILDE[key]}~` : `${CSI}${TILDE[key]};${mods}~`;
  const prefix = alt ? ESC : '';
  switch (key) {
    case 'Enter':
      if (ctrl && !alt && !event.shiftKey) return `${CSI}13;5u`;
      return `${prefix}\r`;
    case 'Escape': return `${prefix}${ESC}`;
    case 'Backspace': return `${prefix}${ctrl ? '\b' : '\x7f'}`;
    case 'Clear': return `${CSI}E`;  // the keypad's 5 without Num Lock
    case 'Cancel': return '\x03';    // Ctrl+Break ends the game, as Ctrl-C does
    case 'Pause': return ctrl ? '\x03' : null;
    default: break;
  }
  if ([...key].length !== 1) return null;  // Shift, Control, CapsLock, ...
  if (ctrl) {
    // The browser's own: Ctrl+V pastes (the text comes as input), Ctrl+Shift+letter.
    if (!alt && (/^v$/i.test(key) || (event.shiftKey && /^[a-z]$/i.test(key)))) return null;
    // A letter by its key, or by its place on the keyboard where the layout has none.
    let letter = /^[a-z]$/i.test(key) ? key : (/^Key([A-Z])$/.exec(event.code) || [])[1];
    if (letter) return prefix + String.fromCharCode(letter.toUpperCase().charCodeAt(0) & 0x1f);
    if (key in CONTROL_PUNCTUATION) return prefix + String.fromCharCode(CONTROL_PUNCTUATION[key]);
    return null;
  }
  return prefix + utf8Bytes(key);
}

// What an input event of the soft keyboard typed, as bytes; null when it typed nothing.
export function inputBytes(event, value) {
  switch (event.inputType) {
    case 'insertLineBreak':
    case 'insertParagraph':
      return '\r';
    case 'deleteContentBackward':
      return '\x7f';
    default:
      return value ? utf8Bytes(value) : null;
  }
}

// Keys typed anywhere on the page go to typed(bytes), except those a focused control
// uses itself (Enter and Space on a button, any key in a text field but ours), Tab and
// Shift+Tab, which move the focus, and Ctrl+C over a selection, which copies. What a
// soft keyboard or a paste puts in `field` (the hidden text field over the screen)
// is typed too. onKey(event, bytes) hears first of every key the game gets.
export function attachKeys(field, typed, onKey = () => {}) {
  document.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    const target = event.target;
    const control = target !== field && target instanceof Element &&
      target.closest('button, a[href], input, select, textarea, summary, [contenteditable]');
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    if (control && (target.matches('input, select, textarea, [contenteditable]') ||
                    event.key === 'Enter' || event.key === ' ')) return;
    if (event.ctrlKey && !event.altKey && /^c$/i.test(event.key) && String(getSelection()) !== '') return;
    const bytes = keyBytes(event);
    if (bytes === null) return;
    event.preventDefault();
    onKey(event, bytes);
    typed(bytes);
  });
  let composing = false;
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', () => {
    composing = false;
    if (field.value) {
      typed(utf8Bytes(field.value));
      field.value = '';
    }
  });
  field.addEventListener('input', (event) => {
    if (composing || event.isComposing) return;
    const bytes = inputBytes(event, field.value);
    field.value = '';
    if (bytes !== null) {
      onKey(event, bytes);
      typed(bytes);
    }
  });
}
