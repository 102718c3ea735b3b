// A file of records split into its records: each begins at a line that begins with the
// record's first line, wherever "z" comes in other lines, and however long the file.
//   node tests/web/modules/records.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { recordsIn } from '../../../web/records.js';

const bytes = (text) => new TextEncoder().encode(text);
const texts = (parts) => parts.map((part) => new TextDecoder().decode(part));

test('the records of a file, one after the other', () => {
  const one = 'zolm-record 1\nseed 3\ndebug 0\nkey 120\n';
  const cases = [
    ['', ['']],
    [one, [one]],
    [one + one, [one, one]],
    ['zolm-record 1\n\nzolm-record 1', ['zolm-record 1\n\n', 'zolm-record 1']],
    // Only at the start of a line, and only the whole first word and its space.
    ['zolm-record 1\n xzolm-record 1\nzz\nzolm-recor\nzolm-recordx\nzolm-record 2\n',
      ['zolm-record 1\n xzolm-record 1\nzz\nzolm-recor\nzolm-recordx\n', 'zolm-record 2\n']],
    ['zzzzolm-record 1\nzzolm-record 1\n', ['zzzzolm-record 1\nzzolm-record 1\n']],
    ['hello\nzolm-record 1\n', ['hello\n', 'zolm-record 1\n']],
  ];
  for (const [file, records] of cases) assert.deepEqual(texts(recordsIn(bytes(file))), records, JSON.stringify(file));
});

test('a file of many records, and one long record, split at once', () => {
  const record = 'zolm-record 1\nseed 3\ndebug 0\n' + 'key 0 80\nkey 0 72\n'.repeat(1000);
  assert.equal(recordsIn(bytes(record.repeat(50))).length, 50);
  assert.equal(recordsIn(bytes('zolm-record 1\n' + 'key 120\n'.repeat(1 << 20))).length, 1);
});
