// The game module's side of a game's story (src/app/web_story.cpp), linked into zolm.js
// after web_glue.js, whose contract it extends and whose fromGame reads each answer. A
// module instance that runs no game (play is never called) opens a record and paints
// the screen at any key of it through the page's tell (paint messages). The page
// (web/story.js) uses these members of the instance, one record to an instance:
//   storyOpen(bytes, name)   the record (a Uint8Array) opened, its messages naming it
//                            `name`: a promise of {story: {seed (a string), debug,
//                            warning, history (the days' figures: keys, outcome, days,
//                            uploads, last)}} or {error: message}. Its game is played
//                            through in slices meanwhile, replayProgress(played, total)
//                            told between them, if the page gave it; no other call
//                            comes before it is done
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
  var answer = _zolm_story_open(at);
  // Unwound at its first turn: the answer comes once the last slice has run.
  if (Asyncify.currData) return Asyncify.whenDone().then(storyAnswer);
  return Promise.resolve(storyAnswer(answer));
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
