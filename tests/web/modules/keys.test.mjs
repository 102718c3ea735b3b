// The page's keys: each keydown (and a soft keyboard's input) as the bytes a terminal
// sends, the names of a record's key codes, and the other forms of the same keys.
//   node tests/web/modules/keys.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { KEY, inputBytes, keyBytes, keyName, sameKey } from '../../../web/keys.js';

const key = (name, extra = {}) => ({
  key: name, code: '', ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, isComposing: false,
  getModifierState: () => false, ...extra,
});

test('keydown events as a terminal\'s bytes', () => {
  const cases = [
    // [event, bytes (null: not the game's)]
    [key('x'), 'x'],
    [key('X', { shiftKey: true }), 'X'],
    [key('é'), '\xc3\xa9'],                                       // UTF-8, byte by byte
    [key('Enter'), '\r'],
    [key('Enter', { ctrlKey: true }), '\x1b[13;5u'],              // Ctrl+Enter, told apart
    [key('Enter', { altKey: true }), '\x1b\r'],
    [key('Escape'), '\x1b'],
    [key('Backspace'), '\x7f'],
    [key('Backspace', { ctrlKey: true }), '\b'],
    [key('ArrowUp'), KEY.up],
    [key('ArrowDown', { ctrlKey: true }), '\x1b[1;5B'],
    [key('Home'), KEY.home],
    [key('F1'), '\x1bOP'],
    [key('F1', { shiftKey: true }), '\x1b[1;2P'],
    [key('F5'), '\x1b[15~'],
    [key('PageDown', { altKey: true }), '\x1b[6;3~'],
    [key('Delete'), '\x1b[3~'],
    [key('Clear'), '\x1b[E'],
    [key('Cancel'), '\x03'],                                      // Ctrl+Break ends the game
    [key('Pause', { ctrlKey: true }), '\x03'],
    [key('Pause'), null],
    [key('c', { ctrlKey: true }), '\x03'],
    [key('j', { ctrlKey: true }), '\n'],
    [key('ф', { ctrlKey: true, code: 'KeyA' }), '\x01'],          // a layout without the letter: its place
    [key('[', { ctrlKey: true }), '\x1b'],
    [key('v', { ctrlKey: true }), null],                          // the browser's paste
    [key('T', { ctrlKey: true, shiftKey: true }), null],          // the browser's own
    [key('x', { metaKey: true }), null],
    [key('Shift'), null],
    [key('a', { isComposing: true }), null],
    [key('Dead'), null],
    [key('q', { ctrlKey: true, altKey: true, getModifierState: (m) => m === 'AltGraph' }), 'q'],  // AltGr is no Ctrl
  ];
  for (const [event, bytes] of cases) assert.equal(keyBytes(event), bytes, JSON.stringify(event));
});

test('a soft keyboard\'s input as bytes', () => {
  assert.equal(inputBytes({ inputType: 'insertLineBreak' }, ''), '\r');
  assert.equal(inputBytes({ inputType: 'insertParagraph' }, ''), '\r');
  assert.equal(inputBytes({ inputType: 'deleteContentBackward' }, ''), '\x7f');
  assert.equal(inputBytes({ inputType: 'insertText' }, 'gx'), 'gx');
  assert.equal(inputBytes({ inputType: 'insertText' }, ''), null);
});

test('a record\'s key codes by name, and the other forms of the page\'s keys', () => {
  const names = [
    [[0, 72], 'Up'], [[0, 81], 'Page Down'], [[0, 59], 'F1'], [[0, 68], 'F10'], [[0, 133], 'F11'],
    [[0, 255], 'extended key 255'], [[13], 'Enter'], [[10], 'Ctrl+Enter'], [[27], 'Esc'], [[32], 'Space'],
    [[127], 'Delete'], [[1], 'Ctrl+A'], [[120], 'x'], [[200], 'key 200'],
  ];
  for (const [codes, name] of names) assert.equal(keyName(codes), name, String(codes));
  assert.equal(sameKey('\x1bOD'), KEY.left);
  assert.equal(sameKey('\x1b[1~'), KEY.home);
  assert.equal(sameKey('\x1b[4~'), KEY.end);
  assert.equal(sameKey(KEY.right), KEY.right);
  assert.equal(sameKey('x'), 'x');
});
