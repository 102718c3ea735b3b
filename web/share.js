// A game in a link: its record deflated by the browser's own CompressionStream
// ("deflate-raw") and written in base64url, in the address's fragment (#g=CODE, and
// &k=N for the key to open it at), which never reaches a server. A link is outside
// input: its code is read only in the alphabet of base64url, and inflating stops as soon
// as it passes the size limit of a record file, so that no link makes the page hold more.
export const RECORD_LIMIT = 16 * 1024 * 1024;  // bytes: a larger record file is refused too

const ALPHABET = /^[A-Za-z0-9_-]*$/;

// What the fragment asks for: null when it names no game (none, or an empty one);
// {code, key} for a game (key: null when not given); {problem} for one that is not ours
// or is damaged.
export function readFragment(hash = location.hash) {
  const text = hash.replace(/^#/, '');
  if (text === '') return null;
  const params = new URLSearchParams(text);
  const names = [...params.keys()];
  if (!params.has('g') || names.some((name) => name !== 'g' && name !== 'k') ||
      names.length !== new Set(names).size)
    return { problem: 'The address ends in a fragment that is not a game of this page.' };
  const code = params.get('g');
  if (code === '' || !ALPHABET.test(code) || code.length % 4 === 1)
    return { problem: 'The game in this link is damaged: its code is cut or has been changed.' };
  let key = null;
  if (params.has('k')) {
    if (!/^\d{1,9}$/.test(params.get('k')))
      return { problem: 'The key in this link (&k=) is not a number of keys.' };
    key = Number(params.get('k'));
  }
  return { code, key };
}

function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(code) {
  const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function joined(chunks, size) {
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

async function streamBytes(stream) {
  const reader = stream.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return joined(chunks, size);
    size += value.length;
    chunks.push(value);
  }
}

// Deflate makes at most about 1032 bytes of a byte, so a slice of the input this size
// unpacks to about a mebibyte: the input goes in a slice at a time, each only once the
// output before it has been read.
const SLICE = 1024;

// `packed` inflated: its bytes, or null as soon as they pass `limit` (the rest is not
// unpacked); throws when it is not deflate.
async function inflated(packed, limit) {
  const inflate = new DecompressionStream('deflate-raw');
  const writer = inflate.writable.getWriter();
  const reader = inflate.readable.getReader();
  let stopped = false;
  const feeding = (async () => {
    for (let at = 0; at < packed.length && !stopped; at += SLICE) await writer.write(packed.subarray(at, at + SLICE));
    if (!stopped) await writer.close();
  })();
  feeding.catch(() => {});  // what went wrong is read from the output
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      stopped = true;
      reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  await feeding;
  return joined(chunks, size);
}

// The code of a record's text.
export async function gameCode(record) {
  const stream = new Blob([record]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return toBase64url(await streamBytes(stream));
}

// The record's bytes in a code: {bytes} or {problem}.
export async function recordOfCode(code) {
  const damaged = { problem: 'The game in this link is damaged: it does not unpack to a record.' };
  let packed;
  try {
    packed = fromBase64url(code);
  } catch (_) {
    return damaged;
  }
  try {
    const bytes = await inflated(packed, RECORD_LIMIT);
    if (bytes === null) {
      return { problem: 'The game in this link unpacks to more than 16 MiB, more than any record ' +
        'holds: it was not opened.' };
    }
    return { bytes };
  } catch (_) {
    return damaged;
  }
}

// The page's own address, with no query and no fragment.
const pageAddress = () => location.origin + location.pathname;

// The link that shows `record`'s game in the viewer, at key `key` (null: from its start).
export async function gameLink(record, key = null) {
  return `${pageAddress()}#g=${await gameCode(record)}${key !== null ? `&k=${key}` : ''}`;
}

// The link that plays the game of `seed` from its start, with the record's debug number
// where it is not 0.
export function seedLink(seed, debug = 0) {
  const params = new URLSearchParams({ seed });
  if (debug) params.set('debug', String(debug));
  return `${pageAddress()}?${params}`;
}

// Puts `text` on the clipboard; false when the browser will not.
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (_) {
    return false;
  }
}
