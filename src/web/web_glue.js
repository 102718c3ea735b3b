// The game module's side of the page, linked into zolm.js with --pre-js. Here is the
// whole contract between the page and the game module: every name either side calls,
// and every message the game sends. web/wasm.js makes the instances, web/game.js plays a
// game on one and web/story.js opens a game's story on another (story_glue.js).
//
// One wire form: everything the game module says is a JSON object (C++:
// src/web/page_json.hpp), parsed here in one place, fromGame. Rows and columns count
// from 1.
//
// The page passes createZolm(options) these members:
//   instantiateWasm(imports, done)   emscripten's hook: the page instantiates the wasm it
//                                    compiled once, for every instance (web/wasm.js)
//   tell(message)                    a message of the game's, parsed; message.kind:
//     "paint"  the screen changed. rows: [{row, text, runs}] for the rows that changed,
//              top to bottom; text: the row's 80 characters; runs: [[length, colour]]
//              covering the row from column 1, colour 0-15 as the game set it or null
//              for the default one. cursor: [column, row].
//     "wait"   the game has painted its screen and waits for the player's key
//              (keyWaiting is true). menu: the menu whose selector waits, or null:
//              {markerColumn, textColumn, marked, entries: [{row, text}]}, marked the
//              entry under the marker, from 1 (0: none). reading: what a screen reader
//              says of the screen, or null when this wait has said it already:
//              {announcement, screen, panel, menu}, each a list of lines: what changed
//              since the last reading (empty: nothing to say), the whole screen, the
//              status panel, the waiting menu's entries. And the game's facts: seed (a
//              string), debug (the "debug" number), keys (the keys it has taken),
//              colourQuestion (the colour question is up), day (the game day, 1 on
//              the first morning, as --history counts them), figures (the status
//              panel's figures as it writes them, named as --history's days name them:
//              {date, minutes, rating_text, fan_loyalty_text, version_text}); day and
//              figures are null before the first morning.
//              In a race (--race) the facts add ghost: null before the first morning;
//              else the ghost's figures of that game day's morning, as --history gives
//              them, {day, rating, fan_loyalty, version (texts), uploads (that day's),
//              difference: {rating, fan_loyalty} (ours less its, as "+0.6")}, or past
//              its last day {past: how it ended, as the race's end has it}.
//     "note"   message: a warning said before the game starts (a cut record).
//     "progress"  a board being ranked: done (entries replayed) of total.
//     "board"  a board's ranking, from the replays alone, as --board makes it: seed (the
//              board's, a string; null when no entry replays), ranked and apart (those
//              of other seeds): [{rank, line, name, link, file, seed, outcome, day,
//              date, rating_text, keys}] best first; refused: [{line, name, link, file,
//              reason}] in the board's order. link: the entry's link, or file: the name
//              of its record file (the other null).
//     "end"    once, at the end: status (the exit status); outcome: "won", "lost",
//              "quit", "interrupted" (Ctrl-C) or "not started"; message: what there is
//              to say (an error, a record's warning). A game that ran adds its last
//              reading and its facts, as a wait has them; a race, race: {you, ghost},
//              each {outcome, day (it ended on; 0 before the first), keys, and date,
//              rating, fan_loyalty, version once it had a morning}.
//   inflate(packed, limit)           the page's raw inflater, for the links the game
//                                    module reads itself (a board's): a Promise of
//                                    {bytes}, {tooLarge: true} past limit bytes, or
//                                    {damaged: true}
//   replayProgress(played, total)    between the slices of a long replay (src/web/page_turn.cpp):
//                                    `played` of `total` keys (0 while the record is read)
//   print(text), printErr(text), onAbort(what)   emscripten's own output and failure
// and uses these members of the instance createZolm resolves to:
//   play(args, files)                starts the game, once: its options (the record is
//                                    added), files: name -> bytes (Uint8Array or string)
//                                    put in its current folder, the "debug" file among them
//   rankBoard(name, files)           ranks the board in the file `name` instead, once,
//                                    with the record files it names among files (as
//                                    play's): "progress" messages, "board", then "end"
//   record()                         the record so far, as --record writes it; null before
//                                    the game has started
//   pushInput(bytes)                 bytes typed: a Uint8Array, or a string of char codes
//                                    0-255; the key decoder makes keys of them
//   keyWaiting                       true while the game waits for the player's key
// The game's C++ (EM_JS in src/web) calls told, waitInput, takeInput and discardInput
// below. The names the page gives or uses are quoted wherever the glue uses them, so
// that the closure compiler leaves them as they are.
var RECORD_PATH = '/record/zolm.rec';  // every game is recorded
var GAME_DIR = '/game';                 // the game's current folder

// The one reader of what the game module says.
function fromGame(json) {
  return JSON.parse(json);
}

// The game's folder, made its current one, with `files` in it.
function enterFolder(files) {
  FS.mkdir('/record');
  FS.mkdir(GAME_DIR);
  FS.chdir(GAME_DIR);
  for (var name in files) FS.writeFile(name, files[name]);
}

Module['play'] = function (args, files) {
  enterFolder(files);
  callMain(args.concat(['--record', RECORD_PATH]));
};

Module['rankBoard'] = function (name, files) {
  enterFolder(files);
  callMain(['--board', name]);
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

Module.told = function (json) {
  if (Module['tell']) Module['tell'](fromGame(json));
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

// wait: the wait message when the player is waited for, else null (the rest of a key).
Module.waitInput = function (timeoutMs, wait) {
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
    if (wait !== null) {
      Module['keyWaiting'] = true;
      Module.told(wait);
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
