// Records: saved as the file --record writes, opened (or dropped on the page) to be
// replayed as --replay does.

// Downloads the record text under a name that says its seed (null: none known).
export function saveRecord(text, seed) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = seed ? `zolm-seed-${seed}.rec` : 'zolm.rec';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A file as the game's options and files: it keeps its own name, so errors name it.
export async function replayOf(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let name = file.name.replace(/\//g, '_');
  if (name === '' || name === '.' || name === '..') name = 'record';
  return { args: ['--replay', name], files: { [name]: bytes }, debugText: null };
}

// Calls opened(file) for a file chosen with `button` (through `input`) or dropped on
// the page; `dropZone` is marked while a file is dragged over the page.
export function attachRecordFiles({ button, input, dropZone }, opened) {
  button.addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    if (input.files.length) opened(input.files[0]);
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
    if (files && files.length) opened(files[0]);
  });
}
