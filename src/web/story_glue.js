// The game module's side of a game's story (src/app/web_story.cpp), linked into zolm.js
// after web_glue.js, whose contract it extends and whose fromGame reads each answer. A
// module instance that runs no game (play is never called) opens a record and paints
// the screen at any key of it through the page's tell (paint messages). The page
// (web/story.js) uses these members of the instance:
//   storyOpen(bytes, name)   the record (a Uint8Array) opened, its messages naming it
//                            `name`: {story: {seed (a string), debug, warning, history
//                            (the days' figures: keys, outcome, days, uploads, last)}}
//                            or {error: message}
//   storyKey(n)              the codes of its key n (from 0), as a list
//   storySeek(keys, whole)   the screen after `keys` keys painted, only the rows that
//                            changed or, with `whole`, every row: {keys (played: fewer
//                            where the game ended sooner), outcome ("won", "lost", "quit"
//                            or "unfinished" before the end)}
//   storyRecord(keys)        the record of its first `keys` keys, as --record writes it
// Each buffer is asked for before HEAPU8 is read: asking may grow the memory, which
// puts a new HEAPU8 in place of the old one.
function storyAnswer(pointer) {
  return fromGame(UTF8ToString(pointer));
}

Module['storyOpen'] = function (bytes, name) {
  var input = _zolm_story_input(bytes.length);
  HEAPU8.set(bytes, input);
  var nameBytes = new TextEncoder().encode(name + '\0');
  var at = _zolm_story_input_name(nameBytes.length);
  HEAPU8.set(nameBytes, at);
  return storyAnswer(_zolm_story_open(at));
};

Module['storySeek'] = function (keys, whole) {
  return storyAnswer(_zolm_story_seek(keys, whole ? 1 : 0));
};

Module['storyKey'] = function (n) {
  return storyAnswer(_zolm_story_key(n));
};

Module['storyRecord'] = function (keys) {
  return storyAnswer(_zolm_story_record(keys));
};
