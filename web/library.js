// The player's games: Continue (the tab's own game, else the newest that goes on), My
// games (every kept game, finished or not, with its row actions), records opened or
// dropped (one replayed, several kept), Save all, and window.zolm's library() and
// open(id). A kept game whose record the game refuses is moved aside, and the next
// is offered.
import { isOver } from './endings.js';
import { readRecordFiles, replayOf, saveRecord, saveText } from './records.js';
import { copyText, gameLink } from './share.js';
import { keepGame, newGameId, readKept, readTabGame, setAside } from './storage.js';

// What library() tells of a kept game.
const listed = ({ id, seed, day, date, rating, keys, outcome, updated }) => ({ id, seed, day, date, rating, keys, outcome, updated });

// side: {keeper, say(text, error), progress (the progress line: progress.js), onScreen()
// (the id of the game on the screen, while it goes on), play(options, replaces) (a kept
// game or a record, replayed), watch(game) (a finished one, in the viewer), race(game)
// (its seed played against it), parts:
// {continue, toggle, section, saveAll}}.
export function createLibrary(side) {
  const { parts } = side;
  let list = null;        // My games, once shown
  let loading = null;
  let shown = false;

  function read() {
    const kept = readKept();
    if (!kept.ok) side.keeper.trouble();
    return kept;
  }

  // Continue's game: the tab's own, else the newest that goes on, never the one on the
  // screen.
  function offered(games = read().games) {
    const others = games.filter((game) => !game.outcome && game.id !== side.onScreen());
    const own = readTabGame();
    return others.find((game) => game.id === own) || others[0] || null;
  }

  function open(game) {
    if (game.id === side.onScreen()) return;
    if (game.outcome) side.watch(game);
    else side.play({ args: ['--replay', 'continued.rec'], files: { 'continued.rec': game.record }, debugText: null }, game.id);
  }

  async function share(game) {
    const link = await gameLink(game.record);
    if (await copyText(link)) side.say(`The link to the game of seed ${game.seed} is copied.`);
    else side.say(`The browser would not copy it; here it is to copy:\n${link}`);
  }

  function remove(game) {
    side.keeper.forget(game.id);
    if (list) list.deleted(game);
    side.say(`The game of seed ${game.seed} is deleted; Undo, in My games, brings it back.`);
    refresh();
  }

  // The buttons of each row, in order: a new one is a line here.
  const ACTIONS = [
    { name: 'open', label: (game) => (game.outcome ? 'Watch' : 'Continue'), shown: (game) => game.id !== side.onScreen(), run: open },
    { name: 'race', label: () => 'Race', run: (game) => side.race(game) },
    { name: 'share', label: () => 'Share', run: share },
    { name: 'save', label: () => 'Save record', run: (game) => saveRecord(game.record, game.seed) },
    { name: 'delete', label: () => 'Delete', shown: (game) => game.id !== side.onScreen(), run: remove },
  ];

  function refresh() {
    const kept = read();
    const game = offered(kept.games);
    parts.continue.hidden = !game;
    parts.continue.title = game ? `The game of seed ${game.seed}${game.date ? `, at ${game.date}` : ''}` : '';
    parts.continue.dataset.id = game ? game.id : '';
    parts.saveAll.disabled = !kept.games.length;
    if (list && shown) list.show(kept.games, { onScreen: side.onScreen(), aside: kept.aside });
  }

  async function showList(show) {
    shown = show;
    parts.section.hidden = !show;
    parts.toggle.setAttribute('aria-expanded', String(show));
    if (!show) return;
    loading ??= import('./later.js').then((later) => {
      list = later.createGameList(parts.list, {
        actions: ACTIONS,
        undo(game) {
          if (!keepGame(game)) side.keeper.trouble();
          refresh();
        },
      });
    });
    await loading;
    refresh();
    parts.section.scrollIntoView({ block: 'nearest' });
  }
  parts.toggle.addEventListener('click', () => showList(!shown));
  parts.continue.addEventListener('click', () => {
    const game = read().games.find((kept) => kept.id === parts.continue.dataset.id);
    if (game) open(game);
  });
  parts.saveAll.addEventListener('click', () => {
    const { games } = read();
    if (games.length) saveText(games.map((game) => game.record).join(''), 'zolm-games.txt');
  });
  addEventListener('storage', (event) => { if (!event.key || event.key.startsWith('zolm.')) refresh(); });

  // Records to keep: each checked and told of by the game module (its story), the ones
  // kept already left out.
  async function keepRecords(records) {
    const { openStory } = await import('./later.js');
    const known = new Set(read().games.map((game) => game.record));
    const said = { kept: 0, refused: [] };
    const now = Date.now();
    for (const { name, bytes } of records) {
      const story = await side.progress.during((step) => openStory(bytes, name, () => {}, step));
      if (story.error) {
        said.refused.push(story.error);
        continue;
      }
      const record = story.record(story.length);
      if (known.has(record)) continue;
      known.add(record);
      const { history } = story;
      const last = history.last;
      const game = { id: newGameId(), record, seed: story.seed, day: history.days.length || null,
        date: last ? last.date : null, rating: last ? `${last.rating_text}%` : null, keys: story.length,
        outcome: isOver(history.outcome) ? history.outcome : null, updated: now - said.kept };
      if (keepGame(game)) said.kept++;
      else side.keeper.trouble();
    }
    return said;
  }

  return {
    refresh,
    // A game was kept: the list, if shown, as it is now.
    changed() { if (shown) refresh(); },
    // Continue: the game it offers taken up; false when it offers none.
    continue() {
      const game = offered();
      if (!game) return false;
      open(game);
      return true;
    },
    // Files opened or dropped: one record is replayed, as --replay does; several (in one
    // file or many) are kept, to be found in My games.
    async opened(files) {
      const { records, refused } = await readRecordFiles(files);
      if (records.length === 1 && !refused.length) {
        side.play(replayOf(records[0]), null);
        return;
      }
      const said = await keepRecords(records);
      refused.push(...said.refused);
      const kept = `${said.kept} ${said.kept === 1 ? 'game' : 'games'} added to My games.`;
      side.say(records.length ? [kept, ...refused].join('\n') : refused.join('\n'), refused.length > 0);
      if (said.kept) showList(true);
    },
    // A kept game whose record the game would not replay.
    setAside(id) {
      setAside(id);
      refresh();
    },
    list: () => read().games.map(listed),
    // Continues or watches the kept game `id`; false when there is none.
    open(id) {
      const game = read().games.find((kept) => kept.id === id);
      if (!game) return false;
      open(game);
      return true;
    },
  };
}
