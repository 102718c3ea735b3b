// A game's story: a record opened in an instance of the game module that plays no game
// of its own (so nothing it does can meet a game waiting for a key), which tells the
// figures of each day and paints the screen at any key of the record, the game played
// again from its start without drawing the frames in between. Its side of the game
// module is src/web/story_glue.js.
import createZolm from './zolm.js';
import { compiledGame } from './wasm.js';

// The instance, made once: every story is opened in it in turn. Its paint goes to the
// story being shown.
let instance = null;
let painter = null;
function storyModule() {
  instance ??= createZolm({
    instantiateWasm(imports, done) {
      compiledGame
        .then((compiled) => WebAssembly.instantiate(compiled, imports).then((made) => done(made, compiled)));
      return {};
    },
    paint(rows, cursor) { if (painter) painter(rows, cursor); },
    print() {},
    printErr() {},
  });
  return instance;
}

// The names of the keys a record holds, as a keyboard labels them.
const EXTENDED = {
  71: 'Home', 72: 'Up', 73: 'Page Up', 75: 'Left', 77: 'Right', 79: 'End', 80: 'Down',
  81: 'Page Down', 82: 'Insert', 83: 'Delete', 133: 'F11', 134: 'F12',
};
export function keyName(codes) {
  if (codes.length === 2) {
    const [, scan] = codes;
    if (EXTENDED[scan]) return EXTENDED[scan];
    if (scan >= 59 && scan <= 68) return `F${scan - 58}`;
    return `extended key ${scan}`;
  }
  const [code] = codes;
  if (code === 13) return 'Enter';
  if (code === 10) return 'Ctrl+Enter';
  if (code === 27) return 'Esc';
  if (code === 32) return 'Space';
  if (code === 8) return 'Backspace';
  if (code === 127) return 'Delete';
  if (code < 32) return `Ctrl+${String.fromCharCode(code + 64)}`;
  if (code < 127) return String.fromCharCode(code);
  return `key ${code}`;
}

// Opens the record `bytes` (a Uint8Array), named `name` in its messages; paint(rows,
// cursor) draws what it shows. Resolves to {error} or to the story:
//   seed, debug, warning, history          as the game module tells them
//   length                                 the keys the game takes
//   key(n)                                 the codes of key n (from 0)
//   seek(keys, whole)                      paints the screen after `keys` keys:
//                                          {keys, how} (how: "won", "lost", "quit" or "")
//   record(keys)                           the record of the first `keys` keys
export async function openStory(bytes, name, paint) {
  let module;
  let opened;
  try {
    module = await storyModule();
    opened = module.storyOpen(bytes, name);
  } catch (error) {
    instance = null;  // a new one for the next story
    return { error: `the game could not be loaded: ${error.message || error}` };
  }
  if (opened.error) return { error: opened.error };
  const story = opened.story;
  // The instance holds one record at a time: this one is opened again when another
  // was opened since.
  const self = {};
  const mine = () => {
    if (module.opened !== self) module.storyOpen(bytes, name);
    module.opened = self;
    painter = paint;
  };
  module.opened = self;
  return Object.assign(self, story, {
    length: story.history.keys,
    seek(keys, whole = false) {
      mine();
      return module.storySeek(keys, whole);
    },
    record(keys) {
      mine();
      return module.storyRecord(keys);
    },
    key(n) {
      mine();
      return module.storyKey(n);
    },
  });
}
