// One game: a fresh instance of the game module on the page's compiled wasm, its files,
// its keys, what it last said of itself and how it ended. The messages it hears are
// those of the contract (src/web/web_glue.js).
import { createGameModule } from './game-module.js';

// Starts a game. args: its options besides --record; files: name -> bytes for its
// folder; debugText: the "debug" file's text, or null for none. Each message goes to
// the handler of its kind:
//   paint(message)    the screen changed: {rows, cursor}
//   wait(message)     the game waits for the player, its screen painted: {menu, reading,
//                     and the game's facts}
//   note(text)        a warning before the game starts, or the module's own output
//   end(message)      how it ended: {status, outcome, message, ...}
//   failed(text)      the game module could not be loaded, or stopped
//   progress(played, total)   a long replay of its record is that far, between slices
export function startGame({ args, files = {}, debugText }, handlers) {
  let module = null;
  let on = handlers;
  const early = [];  // bytes typed while the game module loads

  const game = {
    status: null,   // the exit status, once it has ended
    how: null,      // its outcome, once it has ended
    facts: null,    // what the game last said of itself: seed, debug, keys, colourQuestion, figures
    get waiting() { return module !== null && game.status === null && module.keyWaiting; },
    type(bytes) {
      if (game.status !== null) return;
      if (module) module.pushInput(bytes);
      else early.push(bytes);
    },
    // The record so far, exactly as --record writes it; null before the game runs.
    record() { return module ? module.record() : null; },
    // No more calls from this game reach the page.
    abandon() { on = null; },
  };
  const call = (name, value) => { if (on) on[name](value); };

  function tell(message) {
    if ('seed' in message) game.facts = message;
    switch (message.kind) {
      case 'paint': call('paint', message); break;
      case 'wait': call('wait', message); break;
      case 'note': call('note', message.message); break;
      case 'end':
        game.status = message.status;
        game.how = message.outcome;
        call('end', message);
        break;
      default: break;
    }
  }

  createGameModule({
    tell,
    replayProgress(played, total) { if (on) on.progress(played, total); },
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
