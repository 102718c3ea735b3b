// The page's icons, drawn here as PNG files: the game's ">" marker and the text-mode
// cursor, in green on black, as the game shows them.
import { deflateSync } from 'node:zlib';

// 16x16 cells; '#' lit.
const ART = [
  '................',
  '................',
  '................',
  '..##............',
  '...##...........',
  '....##..........',
  '.....##.........',
  '......##........',
  '.....##.........',
  '....##..........',
  '...##...........',
  '..##............',
  '................',
  '........######..',
  '........######..',
  '................',
];
const LIT = [0x55, 0xff, 0x55];
const DARK = [0x00, 0x00, 0x00];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// A size x size PNG; the art fills `fill` of it, centred (maskable icons keep to the
// middle four fifths).
export function iconPng(size, fill = 1) {
  const art = Math.floor((size * fill) / 16) * 16;
  const cell = art / 16;
  const margin = Math.floor((size - art) / 2);
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) {
    const at = y * (1 + size * 3);
    rows[at] = 0;  // no filter
    for (let x = 0; x < size; x++) {
      const ax = Math.floor((x - margin) / cell);
      const ay = Math.floor((y - margin) / cell);
      const lit = ax >= 0 && ay >= 0 && ax < 16 && ay < 16 && ART[ay][ax] === '#';
      Buffer.from(lit ? LIT : DARK).copy(rows, at + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
