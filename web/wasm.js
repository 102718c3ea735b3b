// The game's compiled code. Fetched first (the page's head runs this module before any
// other) and compiled while it streams in, once for every game played on the page. The copy of the page
// that works from disk has its own version of this module, with the wasm inside.
export const compiledGame = WebAssembly.compileStreaming(fetch(new URL('zolm.wasm', import.meta.url)));
