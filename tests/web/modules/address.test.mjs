// The page's address: what ?seed=, ?daily and ?debug= ask for, what is wrong with an
// address, and the address the page writes for a game.
//   node tests/web/modules/address.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { addressFor, describeProblems, newGameDebug, readAddress } from '../../../web/address.js';

test('what an address asks for', () => {
  const cases = [
    // [query, problems, the game's options, the "debug" file's text]
    ['', [], [], '0'],
    ['?seed=7', [], ['--seed', '7'], '0'],
    ['?seed=abc', [], ['--seed', 'abc'], '0'],                  // the game's own error
    ['?daily', [], ['--daily'], '0'],
    ['?seed=7&daily', [], ['--seed', '7', '--daily'], '0'],     // the game's own usage error
    ['?debug=1', [], [], '1'],
    ['?debug=', [], [], ''],
    ['?seed=1&seed=2', ["parameter 'seed' is given more than once"], ['--seed', '1'], '0'],
    ['?colour=green&x=1', ["unknown parameter 'colour'", "unknown parameter 'x'"], [], '0'],
  ];
  for (const [query, problems, args, debugText] of cases)
    assert.deepEqual(readAddress(query), { problems, args, debugText }, query);
  assert.equal(describeProblems(["unknown parameter 'colour'", "parameter 'seed' is given more than once"]),
    "Unknown parameter 'colour'; parameter 'seed' is given more than once: the page knows only ?seed=N, " +
    '?daily and ?debug=0 or ?debug=1.');
});

test('the address of a game keeps a good debug value and the fragment, and nothing else', () => {
  const cases = [
    // [search, seed, the address]
    ['?seed=5&debug=1', '9', '/zolm/?seed=9&debug=1#g=x'],
    ['?daily&debug=abc', '20261219', '/zolm/?seed=20261219#g=x'],
    ['?debug=1&debug=0', null, '/zolm/#g=x'],
    ['?colour=green', null, '/zolm/#g=x'],
  ];
  for (const [search, seed, address] of cases) {
    globalThis.location = { search, pathname: '/zolm/', hash: '#g=x' };
    assert.equal(addressFor(seed), address, search);
  }
  for (const [search, debug] of [['?debug=1', '1'], ['?debug=-3', '-3'], ['?debug=abc', '0'], ['', '0']]) {
    globalThis.location = { search, pathname: '/', hash: '' };
    assert.equal(newGameDebug(), debug, search);
  }
});
