// The page around the game: the 80x25 terminal, the address's parameters, the buttons,
// and window.zolm, the seam for tests and tools.
'use strict';
(function () {
  const RECORD_PATH = '/record/zolm.rec';  // every game is recorded, for "Save record"
  const GAME_DIR = '/game';                // the game's current folder: "debug", an opened record
  const PARAMETERS = ['seed', 'debug'];

  // The text-mode palette; ANSI yellow is brown, white is light gray.
  const theme = {
    background: '#000000', foreground: '#AAAAAA', cursor: '#AAAAAA', cursorAccent: '#000000',
    black: '#000000', blue: '#0000AA', green: '#00AA00', cyan: '#00AAAA',
    red: '#AA0000', magenta: '#AA00AA', yellow: '#AA5500', white: '#AAAAAA',
    brightBlack: '#555555', brightBlue: '#5555FF', brightGreen: '#55FF55', brightCyan: '#55FFFF',
    brightRed: '#FF5555', brightMagenta: '#FF55FF', brightYellow: '#FFFF55', brightWhite: '#FFFFFF',
  };

  const screenElement = document.getElementById('screen');
  const stateElement = document.getElementById('state');
  const newButton = document.getElementById('new-game');
  const saveButton = document.getElementById('save-record');
  const openButton = document.getElementById('open-record');
  const fileInput = document.getElementById('record-file');

  const terminal = new Terminal({
    cols: 80, rows: 25, scrollback: 0,
    cursorBlink: false, cursorStyle: 'underline', cursorInactiveStyle: 'underline',
    drawBoldTextInBrightColors: false, minimumContrastRatio: 1,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: 16, lineHeight: 1, letterSpacing: 0,
    theme,
  });

  let game = null;         // the game being played: one module instance each
  let keyAt = null;        // when the last key was typed, for the key-to-frame times
  let firstFrameAt = null;
  const keyToFrame = [];   // ms from a key to its frame written, one per key

  // ---- scaling: the largest whole font size at which 80x25 fits the window ----

  function fit() {
    const bar = document.getElementById('bar').offsetHeight + document.getElementById('help').offsetHeight;
    const width = window.innerWidth - 24;
    const height = window.innerHeight - bar - 40;
    const shown = () => screenElement.querySelector('.xterm-screen').getBoundingClientRect();
    let size = terminal.options.fontSize;
    const now = shown();
    size = Math.floor(size * Math.min(width / now.width, height / now.height));
    size = Math.max(6, Math.min(size, 72));
    terminal.options.fontSize = size;
    for (let tries = 0; tries < 8 && size > 6; tries++) {
      const box = shown();
      if (box.width <= width && box.height <= height) break;
      terminal.options.fontSize = --size;
    }
  }
  let fitPending = false;

  // ---- the line under the screen ----

  function say(text, error) {
    stateElement.textContent = text;
    stateElement.classList.toggle('error', !!error);
  }

  const ENDINGS = {
    won: 'You won: ZOLM reached a rating of 100%.',
    lost: 'ZOLM is dead: its rating fell to 0%.',
    quit: 'You quit the game.',
    interrupted: 'The game was ended with Ctrl-C.',
  };

  // ---- one game: a fresh module instance ----

  // args: the game's options besides --record; files: name -> bytes for its folder.
  function start(args, files, debugText) {
    const my = { module: null, status: null, how: null, writes: 0, early: [] };
    game = my;
    keyAt = null;
    terminal.reset();
    saveButton.disabled = true;
    say('');
    const current = () => game === my;
    const written = () => {
      if (!current() || my.writes !== 0 || !my.module || !my.module.keyWaiting) return;
      const now = performance.now();
      if (firstFrameAt === null) firstFrameAt = now;
      if (keyAt !== null) keyToFrame.push(now - keyAt);
      keyAt = null;
    };
    createZolm({
      termWrite(bytes) {
        if (!current()) return;
        my.writes++;
        terminal.write(bytes, () => { my.writes--; written(); });
      },
      onKeyWait: written,
      note(message) { if (current()) say(message.trimEnd(), true); },
      gameEnded(status, how, message) {
        if (!current()) return;
        my.status = status;
        my.how = how;
        const ending = ENDINGS[how];
        if (ending) say(`${ending} (exit status ${status})${message ? '\n' + message.trimEnd() : ''}`);
        else say(message.trimEnd() || `The game did not start (exit status ${status}).`, true);
        saveButton.disabled = record() === null;
        newButton.focus();
      },
      print(text) { if (current()) say(text, true); },
      printErr(text) { if (current()) say(text, true); },
      onAbort(what) { if (current()) say(`The game stopped: ${what}`, true); },
    }).then((module) => {
      if (!current()) return;
      my.module = module;
      const fs = module.FS;
      fs.mkdir('/record');
      fs.mkdir(GAME_DIR);
      fs.chdir(GAME_DIR);
      if (debugText !== null) fs.writeFile('debug', debugText);
      for (const [name, bytes] of Object.entries(files)) fs.writeFile(name, bytes);
      saveButton.disabled = false;
      terminal.focus();
      for (const bytes of my.early) module.pushInput(bytes);  // typed while it loaded
      module.callMain([...args, '--record', RECORD_PATH]);
    }, (error) => {
      if (current()) say(`The game could not be loaded: ${error}`, true);
    });
  }

  // The record of the game so far, exactly as --record writes it; null before a game.
  function record() {
    const module = game && game.module;
    if (!module) return null;
    try {
      return module.FS.readFile(RECORD_PATH, { encoding: 'utf8' });
    } catch (_) {
      return null;
    }
  }

  function typed(bytes) {
    if (!game || game.status !== null) return;
    if (keyAt === null) keyAt = performance.now();
    if (game.module) game.module.pushInput(bytes);
    else game.early.push(bytes);
  }

  // ---- the address: ?seed=N, ?debug=TEXT ----

  function fromAddress() {
    const params = new URLSearchParams(location.search);
    const problems = [];
    for (const name of new Set(params.keys())) {
      if (!PARAMETERS.includes(name)) problems.push(`unknown parameter '${name}'`);
      else if (params.getAll(name).length > 1) problems.push(`parameter '${name}' is given more than once`);
    }
    const args = params.has('seed') ? ['--seed', params.get('seed')] : [];
    // No debug parameter: a "debug" file holding 0, so that a game starts.
    const debugText = params.has('debug') ? params.get('debug') : '0';
    return { problems, args, debugText };
  }

  function newGame() {
    const { debugText } = fromAddress();
    // A new game is a new seed: keep only what the "debug" file holds.
    const params = new URLSearchParams(location.search);
    const kept = new URLSearchParams();
    if (params.has('debug')) kept.set('debug', params.get('debug'));
    const query = kept.toString();
    history.replaceState(null, '', location.pathname + (query ? '?' + query : '') + location.hash);
    start([], {}, debugText);
  }

  // ---- records: save, open, drop ----

  function saveRecord() {
    const text = record();
    if (text === null) return;
    const seed = (/^seed (\d+)$/m.exec(text) || [])[1];
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = seed ? `zolm-seed-${seed}.rec` : 'zolm.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    terminal.focus();
  }

  // A replay, as --replay: the file keeps its own name, so errors name it.
  async function openRecord(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let name = file.name.replace(/\//g, '_');
    if (name === '' || name === '.' || name === '..') name = 'record';
    start(['--replay', name], { [name]: bytes }, null);
  }

  newButton.addEventListener('click', newGame);
  saveButton.addEventListener('click', saveRecord);
  openButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    if (fileInput.files.length) openRecord(fileInput.files[0]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length) openRecord(files[0]);
  });

  // ---- keys ----

  const encoder = new TextEncoder();
  terminal.onData((data) => typed(encoder.encode(data)));
  // xterm.js sends CR for Ctrl+Enter; terminals that tell it apart report CSI 13;5u.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.key !== 'Enter' || !event.ctrlKey || event.altKey || event.metaKey || event.shiftKey)
      return true;
    if (event.type === 'keydown') {
      event.preventDefault();
      typed('\x1b[13;5u');
    }
    return false;
  });
  window.addEventListener('keydown', () => { keyAt = performance.now(); }, true);

  // ---- the seam for tests and tools ----

  window.zolm = Object.freeze({
    terminal,
    // The game waits for a key, and xterm.js has drawn everything it was sent.
    get waiting() {
      return !!(game && game.module && game.status === null && game.module.keyWaiting &&
                game.writes === 0);
    },
    get status() { return game ? game.status : null; },
    type(bytes) { typed(String(bytes)); },
    // Read-only extras.
    record,
    get how() { return game ? game.how : null; },           // won, lost, quit, interrupted, not started
    get message() { return stateElement.textContent; },     // the line under the screen
    get firstFrameAt() { return firstFrameAt; },            // ms after navigation start
    keyToFrame() { return keyToFrame.slice(); },             // ms, one per key typed
  });

  // The game first, so that its wasm compiles while the terminal is set up.
  const { problems, args, debugText } = fromAddress();
  if (problems.length) {
    game = { module: null, status: 64, how: 'not started', writes: 0, early: [] };
    const list = problems.join('; ');
    say(`${list[0].toUpperCase()}${list.slice(1)}: the page knows only ?seed=N and ?debug=TEXT.`, true);
  } else {
    start(args, {}, debugText);
  }
  terminal.open(screenElement);
  fit();
  if (document.fonts) document.fonts.ready.then(fit);
  window.addEventListener('resize', () => {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => { fitPending = false; fit(); });
  });
  terminal.focus();
})();
