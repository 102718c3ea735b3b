// Records: saved as the file --record writes, opened (or dropped on the page) to be
// replayed as --replay does, or several at once to be kept. A file larger than any
// record is refused from its size, before a byte of it is read.
import { RECORD_LIMIT } from './share.js';

// Downloads `text` under `name`.
export function saveText(text, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// Downloads the record text under a name that says its seed (null: none known).
export function saveRecord(text, seed) {
  saveText(text, seed ? `zolm-seed-${seed}.rec` : 'zolm.rec');
}

// The name a file keeps in the game's folder, so that errors name it.
function fileName(file) {
  const name = file.name.replace(/\//g, '_');
  return name === '' || name === '.' || name === '..' ? 'record' : name;
}

// Why `file` is not read, or null: it is larger than any record.
export function tooLarge(file) {
  if (file.size <= RECORD_LIMIT) return null;
  return `'${fileName(file)}' is ${file.size} bytes, more than any record holds (16 MiB): it was not opened.`;
}

const HEADER = [...'zolm-record '].map((c) => c.charCodeAt(0));

// The records in `bytes`, one file's: each begins with its "zolm-record" line, as a file
// of several (Save all) holds them one after the other. The search goes from one "z"
// to the next, of which a record's own lines have none: a line at a time would cost
// a file at the limit some 200 ms in one task.
export function recordsIn(bytes) {
  const starts = [0];
  for (let at = bytes.indexOf(HEADER[0], 1); at !== -1; at = bytes.indexOf(HEADER[0], at + 1)) {
    if (bytes[at - 1] !== 10) {
      at = bytes.indexOf(10, at);  // none begins a line before the next line does
      if (at === -1) break;
      continue;
    }
    let i = 1;
    while (i < HEADER.length && bytes[at + i] === HEADER[i]) i++;
    if (i === HEADER.length) starts.push(at);
  }
  return starts.map((start, i) => bytes.subarray(start, starts[i + 1] ?? bytes.length));
}

// The records of `files` (checked by size first): {records: [{name, bytes}], refused:
// [why]}.
export async function readRecordFiles(files) {
  const read = { records: [], refused: [] };
  for (const file of files) {
    const why = tooLarge(file);
    if (why) {
      read.refused.push(why);
      continue;
    }
    const name = fileName(file);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const records = recordsIn(bytes);
    records.forEach((part, i) => read.records.push({ name: records.length > 1 ? `${name} (${i + 1})` : name, bytes: part }));
  }
  return read;
}

// A record as the game's options and files.
export function replayOf({ name, bytes }) {
  return { args: ['--replay', name], files: { [name]: bytes }, debugText: null };
}

// Calls opened(files) for the files chosen with `button` (through `input`) or dropped
// on the page; `dropZone` is marked while a file is dragged over the page.
export function attachRecordFiles({ button, input, dropZone }, opened) {
  button.addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    if (input.files.length) opened([...input.files]);
    input.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => dropZone.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('dropping');
    const files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length) opened([...files]);
  });
}
