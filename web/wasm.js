// The game's compiled code, once for every game played on the page. The page's start
// script (index.html) begins compiling it as the wasm streams in, before anything else
// loads; without it (the page opened some other way), it begins here. The copy of the
// page that works from disk has its own version of this module, with the wasm inside.
const start = document.getElementById('start');
export const compiledGame = (start && start.compiledGame) ||
  WebAssembly.compileStreaming(fetch(new URL('zolm.wasm', import.meta.url)));
