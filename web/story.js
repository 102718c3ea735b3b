// A game's story: a record opened in an instance of the game module that plays no game
// of its own (so nothing it does can meet a game waiting for a key), which tells the
// figures of each day and paints the screen at any key of the record, the game played
// again from its start without drawing the frames in between. Each story has an
// instance of its own, let go with it. Its side of the game module is
// src/web/story_glue.js.
import { createGameModule } from './game-module.js';

// Opens the record `bytes` (a Uint8Array), named `name` in its messages; paint(rows,
// cursor) draws what it shows. Opening plays its game through once, in slices:
// progress(played, total) hears how far it is between them, when that takes a while.
// Resolves to {error} or to the story:
//   seed, debug, warning, history          as the game module tells them
//   length                                 the keys the game takes
//   key(n)                                 the codes of key n (from 0)
//   seek(keys, whole)                      paints the screen after `keys` keys:
//                                          {keys, outcome} (outcome "unfinished" before the end)
//   record(keys)                           the record of the first `keys` keys
export async function openStory(bytes, name, paint, progress = () => {}) {
  let module;
  let opened;
  try {
    module = await createGameModule({
      tell(message) { if (message.kind === 'paint') paint(message.rows, message.cursor); },
      replayProgress: progress,
      print() {},
      printErr() {},
    });
    opened = await module.storyOpen(bytes, name);
  } catch (error) {
    return { error: `the game could not be loaded: ${error.message || error}` };
  }
  if (opened.error) return { error: opened.error };
  return Object.assign({ ...opened.story, length: opened.story.history.keys }, {
    seek: (keys, whole = false) => module.storySeek(keys, whole),
    record: (keys) => module.storyRecord(keys),
    key: (n) => module.storyKey(n),
  });
}
