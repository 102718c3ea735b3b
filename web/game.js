// One game: a fresh instance of the game module (zolm.js) on the page's compiled wasm,
// its files, its keys and how it ended. The names it passes to the game module and
// those it calls there are the whole contract between the two, written down in
// src/web/web_glue.js.
import createZolm from './zolm.js';
import { compiledGame } from './wasm.js';

// Starts a game. args: its options besides --record; files: name -> bytes for its
// folder; debugText: the "debug" file's text, or null for none. The callbacks:
//   paint(rows, cursor)    the screen changed (as the contract says)
//   read(reading, last)    what a screen reader says of it (as the contract says)
//   waiting(menu)          the game waits for the player, its screen painted; the
//                          menu whose selector waits, or null (as the contract says)
//   ended(status, how, message), note(message), failed(message)
export function startGame({ args, files = {}, debugText }, on) {
  let module = null;
  let status = null;
  let how = null;
  const early = [];  // bytes typed while the game module loads

  const game = {
    get loaded() { return module !== null; },
    get status() { return status; },
    get how() { return how; },
    get waiting() { return module !== null && status === null && module.keyWaiting; },
    type(bytes) {
      if (status !== null) return;
      if (module) module.pushInput(bytes);
      else early.push(bytes);
    },
    // The record so far, exactly as --record writes it; null before the game runs.
    record() { return module ? module.record() : null; },
    // No more calls from this game reach the page.
    abandon() { on = null; },
  };
  const call = (name, ...values) => { if (on && on[name]) on[name](...values); };

  createZolm({
    instantiateWasm(imports, done) {
      compiledGame
        .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled)))
        .catch((error) => call('failed', `The game could not be loaded: ${error}`));
      return {};
    },
    paint(rows, cursor) { call('paint', rows, cursor); },
    read(reading, last) { call('read', reading, last); },
    onKeyWait(menu) { call('waiting', menu); },
    note(message) { call('note', message); },
    gameEnded(exitStatus, ending, message) {
      status = exitStatus;
      how = ending;
      call('ended', exitStatus, ending, message);
    },
    print(text) { call('note', text); },
    printErr(text) { call('note', text); },
    onAbort(what) { call('failed', `The game stopped: ${what}`); },
  }).then((instance) => {
    if (!on) return;
    module = instance;
    for (const bytes of early) module.pushInput(bytes);
    module.play(args, debugText === null ? files : { ...files, debug: debugText });
  }, (error) => call('failed', `The game could not be loaded: ${error}`));
  return game;
}
