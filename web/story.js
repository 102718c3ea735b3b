// A game's story: a record opened in an instance of the game module that plays no game
// of its own (so nothing it does can meet a game waiting for a key), which tells the
// figures of each day and paints the screen at any key of the record, the game played
// again from its start without drawing the frames in between. Its side of the game
// module is src/web/story_glue.js.
import { createGameModule } from './game-module.js';

// The instance, made once: every story is opened in it in turn. It holds one record at
// a time (`holding`, the story opened last); its paints go to that story's screen.
let instance = null;
let holding = null;
let painter = null;
function storyModule() {
  instance ??= createGameModule({
    tell(message) { if (message.kind === 'paint' && painter) painter(message.rows, message.cursor); },
    print() {},
    printErr() {},
  });
  return instance;
}

// Opens the record `bytes` (a Uint8Array), named `name` in its messages; paint(rows,
// cursor) draws what it shows. Resolves to {error} or to the story:
//   seed, debug, warning, history          as the game module tells them
//   length                                 the keys the game takes
//   key(n)                                 the codes of key n (from 0)
//   seek(keys, whole)                      paints the screen after `keys` keys:
//                                          {keys, outcome} (outcome "unfinished" before the end)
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
  const story = { ...opened.story, length: opened.story.history.keys };
  // This one is opened again when another was opened since.
  const mine = () => {
    if (holding !== story) module.storyOpen(bytes, name);
    holding = story;
    painter = paint;
  };
  holding = story;
  return Object.assign(story, {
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
