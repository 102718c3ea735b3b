// The page's address: what ?seed=, ?daily and ?debug= ask for, what is wrong with an
// address (said in the address's terms; what the page does not know is left out), and
// the address the page writes for a game.
//   node tests/web/modules/address.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { addressFor, describeProblems, newGameDebug, readAddress } from '../../../web/address.js';

test('what an address asks for, and what is wrong with it in its own terms', () => {
  const badSeed = (seed) => `The address's seed '${seed}' is not a whole number from 0 to 18446744073709551615: ` +
    'use ?seed=N, or leave it out for a new game.';
  const cases = [
    // [query, problems, the game's options, the "debug" file's text]
    ['', [], [], '0'],
    ['?seed=7', [], ['--seed', '7'], '0'],
    ['?seed=18446744073709551615', [], ['--seed', '18446744073709551615'], '0'],
    ['?seed=18446744073709551616', [badSeed('18446744073709551616')], ['--seed', '18446744073709551616'], '0'],
    ['?seed=abc', [badSeed('abc')], ['--seed', 'abc'], '0'],
    ['?seed=-1', [badSeed('-1')], ['--seed', '-1'], '0'],
    ['?seed=', [badSeed('')], ['--seed', ''], '0'],
    ['?daily', [], ['--daily'], '0'],
    ['?seed=7&daily', ['The address asks for ?seed= and ?daily together: the game of the day has its own seed.'],
      ['--seed', '7'], '0'],
    ['?debug=1', [], [], '1'],
    ['?debug=', [], [], ''],
    ['?seed=1&seed=2', ['The address gives ?seed more than once.'], ['--seed', '1'], '0'],
    // What apps add to links is no concern of the game's.
    ['?colour=green&x=1', [], [], '0'],
    ['?seed=5&fbclid=IwAR0&utm_source=chat', [], ['--seed', '5'], '0'],
  ];
  for (const [query, problems, args, debugText] of cases)
    assert.deepEqual(readAddress(query), { problems, args, debugText }, query);
  assert.equal(describeProblems(['The address gives ?seed more than once.']),
    'The address gives ?seed more than once. The page knows ?seed=N, ?daily and ?debug=0 or ?debug=1.');
});

test('the address of a game keeps a good debug value and the fragment, and nothing else', () => {
  const cases = [
    // [search, seed, the address]
    ['?seed=5&debug=1', '9', '/zolm/?seed=9&debug=1#g=x'],
    ['?daily&debug=abc', '20261219', '/zolm/?seed=20261219#g=x'],
    ['?debug=1&debug=0', null, '/zolm/#g=x'],
    ['?colour=green', null, '/zolm/#g=x'],
    ['?seed=5&utm_source=chat&debug=1', '5', '/zolm/?seed=5&debug=1#g=x'],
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
