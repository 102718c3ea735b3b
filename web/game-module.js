// Instances of the game module (zolm.js, its contract in src/web/web_glue.js) on the
// page's compiled wasm: the one way they are made, for a game and for a story alike.
import createZolm from './zolm.js';
import { compiledGame } from './wasm.js';

// An instance given `options` (the contract's members besides instantiateWasm). It
// fails, as the promise rejected, when the wasm cannot be compiled or instantiated.
export function createGameModule(options) {
  return new Promise((resolve, reject) => {
    createZolm({
      ...options,
      instantiateWasm(imports, done) {
        compiledGame
          .then((compiled) => WebAssembly.instantiate(compiled, imports).then((made) => done(made, compiled)))
          .catch(reject);
        return {};
      },
    }).then(resolve, reject);
  });
}
