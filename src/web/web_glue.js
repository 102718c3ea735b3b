// The game module's side of the page, linked into zolm.js with --pre-js. Here is the
// whole contract between the page and the game module: every name either side calls.
// web/game.js is the only page code that uses it (and web/story.js, with what
// story_glue.js adds to it for a game's story).
//
// The page passes createZolm(options) these members:
//   instantiateWasm(imports, done)   emscripten's hook: the page instantiates the wasm it
//                                    compiled once, for every game
//   paint(rows, cursor)              the screen changed. rows: [{row, text, runs}] for the
//                                    rows that changed, top to bottom; text: the row's 80
//                                    characters; runs: [{column, length, colour}] covering
//                                    the row from column 1, colour 0-15 as the game set it
//                                    or null for the default one. cursor: {column, row}.
//                                    Rows and columns count from 1.
//   onKeyWait(menu)                  the game has painted its screen and waits for the
//                                    player's key (keyWaiting is true). menu: the menu
//                                    whose selector waits, or null: {markerColumn,
//                                    textColumn, marked, entries: [{row, text}]}; marked
//                                    is the entry under the marker, from 1 (0: none)
//   read(reading, last)              what a screen reader says of the screen: once at each
//                                    wait for the player, just before onKeyWait, and with
//                                    last true once the game has ended, before gameEnded.
//                                    reading: {announcement, screen, panel, menu}, each a
//                                    list of lines: what changed since the last reading
//                                    (empty: nothing to say), the whole screen, the status
//                                    panel, the waiting menu's entries
//   note(message)                    a warning said before the game starts (a cut record)
//   gameEnded(status, how, message)  once, at the end: the exit status; how: "won", "lost",
//                                    "quit", "interrupted" (Ctrl-C) or "not started"; what
//                                    there is to say (an error, a record's warning)
//   print(text), printErr(text), onAbort(what)   emscripten's own output and failure
// and uses these members of the instance createZolm resolves to:
//   play(args, files)                starts the game, once: its options (the record is
//                                    added), files: name -> bytes (Uint8Array or string)
//                                    put in its current folder, the "debug" file among them
//   record()                         the record so far, as --record writes it; null before
//                                    the game has started
//   pushInput(bytes)                 bytes typed: a Uint8Array, or a string of char codes
//                                    0-255; the key decoder makes keys of them
//   keyWaiting                       true while the game waits for the player's key
// The game's C++ (EM_JS in web_backend.cpp and web_main.cpp) calls paintChanges,
// menuChanged, readingChanged, waitInput, takeInput and discardInput below, and gameEnded
// and note. The names the page gives or uses are quoted wherever the glue uses them, so
// that the closure compiler leaves them as they are.
var RECORD_PATH = '/record/zolm.rec';  // every game is recorded
var GAME_DIR = '/game';                 // the game's current folder

Module['play'] = function (args, files) {
  FS.mkdir('/record');
  FS.mkdir(GAME_DIR);
  FS.chdir(GAME_DIR);
  for (var name in files) FS.writeFile(name, files[name]);
  callMain(args.concat(['--record', RECORD_PATH]));
};

Module['record'] = function () {
  try {
    return FS.readFile(RECORD_PATH, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
};

Module.input = [];            // Uint8Array chunks, oldest first
Module.wakeInput = null;      // ends the pending wait, if any
Module['keyWaiting'] = false; // the game is waiting for the player's next key

// row_changes' bytes (row_changes.hpp) made into paint's rows.
Module.paintChanges = function (bytes, column, row) {
  var rows = [];
  for (var at = 0; at < bytes.length;) {
    var number = bytes[at];
    var text = String.fromCharCode.apply(null, bytes.subarray(at + 1, at + 81));
    var count = bytes[at + 81];
    at += 82;
    var runs = [];
    for (var i = 0, start = 1; i < count; i++, at += 2) {
      var colour = bytes[at + 1];
      runs.push({ 'column': start, 'length': bytes[at], 'colour': colour < 16 ? colour : null });
      start += bytes[at];
    }
    rows.push({ 'row': number, 'text': text, 'runs': runs });
  }
  Module['paint'](rows, { 'column': column, 'row': row });
};

// The menu of the coming wait (web_backend.cpp's form), or "" for none.
Module.menu = null;
Module.menuChanged = function (text) {
  if (!text) {
    Module.menu = null;
    return;
  }
  var lines = text.split('\n');
  var head = lines[0].split(' ');
  var entries = [];
  for (var i = 1; i < lines.length - 1; i++) {
    var space = lines[i].indexOf(' ');
    entries.push({ 'row': Number(lines[i].slice(0, space)), 'text': lines[i].slice(space + 1) });
  }
  Module.menu = {
    'markerColumn': Number(head[0]), 'textColumn': Number(head[1]), 'marked': Number(head[2]),
    'entries': entries,
  };
};

// web_backend.cpp's reading (sections split by RS, lines by LF) made into read's.
Module.readingChanged = function (text, last) {
  var parts = text.split('\x1e').map(function (part) { return part ? part.split('\n') : []; });
  if (Module['read']) {
    Module['read']({ 'announcement': parts[0], 'screen': parts[1], 'panel': parts[2], 'menu': parts[3] },
                   last);
  }
};

// Bytes typed: a Uint8Array, or a string whose char codes are the bytes.
Module['pushInput'] = function (data) {
  var bytes = data;
  if (typeof data === 'string') {
    bytes = new Uint8Array(data.length);
    for (var i = 0; i < data.length; i++) bytes[i] = data.charCodeAt(i) & 0xff;
  }
  if (bytes.length === 0) return;
  Module.input.push(bytes);
  if (Module.wakeInput) Module.wakeInput();
};

Module.waitInput = function (timeoutMs, forKey) {
  if (Module.input.length) return Promise.resolve();
  return new Promise(function (resolve) {
    var timer = null;
    Module.wakeInput = function () {
      if (timer !== null) clearTimeout(timer);
      Module.wakeInput = null;
      Module['keyWaiting'] = false;
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(Module.wakeInput, timeoutMs);
    if (forKey) {
      Module['keyWaiting'] = true;
      if (Module['onKeyWait']) Module['onKeyWait'](Module.menu);
    }
  });
};

// Copies up to cap queued bytes to the heap at ptr; the rest stays queued.
Module.takeInput = function (ptr, cap) {
  var n = 0;
  while (Module.input.length && n < cap) {
    var chunk = Module.input[0];
    var k = Math.min(chunk.length, cap - n);
    HEAPU8.set(chunk.subarray(0, k), ptr + n);
    n += k;
    if (k === chunk.length) Module.input.shift();
    else Module.input[0] = chunk.subarray(k);
  }
  return n;
};

Module.discardInput = function () {
  Module.input = [];
};
