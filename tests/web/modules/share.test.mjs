// A game in a link: the fragment read as outside input, a record packed and unpacked,
// and unpacking stopped at the size of the largest record.
//   node tests/web/modules/share.test.mjs
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { test } from 'node:test';

import { RECORD_LIMIT, gameCode, gameLink, readFragment, recordOfCode, seedLink } from '../../../web/share.js';

globalThis.location = { origin: 'https://example.org', pathname: '/zolm/', hash: '' };

test('the fragment: a game, none, or what is wrong with it', () => {
  const foreign = { problem: 'The address ends in a fragment that is not a game of this page.' };
  const damaged = { problem: 'The game in this link is damaged: its code is cut or has been changed.' };
  const cases = [
    ['', null],
    ['#', null],
    ['#g=AbC_-9', { code: 'AbC_-9', key: null }],
    ['#g=AAAA&k=12', { code: 'AAAA', key: 12 }],
    ['#section-2', foreign],
    ['#g=AAAA&x=1', foreign],
    ['#g=AAAA&g=BBBB', foreign],
    ['#g=', damaged],
    ['#g=A', damaged],                     // no base64 is one character longer than a multiple of 4
    ['#g=ab$cd', damaged],
    ['#g=AAAA&k=x', { problem: 'The key in this link (&k=) is not a number of keys.' }],
    ['#g=AAAA&k=1234567890', { problem: 'The key in this link (&k=) is not a number of keys.' }],
  ];
  for (const [hash, read] of cases) assert.deepEqual(readFragment(hash), read, hash);
});

test('a record packed into a link and back, byte for byte', async () => {
  const record = 'zolm-record 1\nseed 18446744073709551615\ndebug 0\nkey 103\nkey 0 80\n';
  const code = await gameCode(record);
  assert.match(code, /^[A-Za-z0-9_-]+$/);
  const { bytes } = await recordOfCode(code);
  assert.equal(new TextDecoder().decode(bytes), record);
  assert.equal(await gameLink(record, 3), `https://example.org/zolm/#g=${code}&k=3`);
  assert.equal(seedLink('7'), 'https://example.org/zolm/?seed=7');
  assert.equal(seedLink('7', 1), 'https://example.org/zolm/?seed=7&debug=1');
});

test('a code that does not unpack, or unpacks past the limit, is refused', async () => {
  const notDeflate = Buffer.from('zolm-record 1\nseed 7\n').toString('base64url');
  assert.match((await recordOfCode(notDeflate)).problem, /damaged: it does not unpack to a record/);
  const atLimit = deflateRawSync(Buffer.alloc(RECORD_LIMIT)).toString('base64url');
  assert.equal((await recordOfCode(atLimit)).bytes.length, RECORD_LIMIT);
  const past = deflateRawSync(Buffer.alloc(RECORD_LIMIT + 1)).toString('base64url');
  assert.match((await recordOfCode(past)).problem, /unpacks to more than 16 MiB/);
});
