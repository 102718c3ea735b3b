// A game's story on the page: a game shared as a link (Share, Share seed), opened from
// one in the viewer, played on from any key of it (Play from here), its days on a chart
// once it is over or while it is watched, and its result as a short text (Copy result).
// Nothing from a link or a record reaches the page as HTML: every text is set as text.
// The viewer, the chart and the game module's story are loaded when first needed.
import { ENDINGS } from './endings.js';
import { copyText, gameLink, readFragment, recordOfCode, seedLink } from './share.js';

const encoder = new TextEncoder();

// The game of the day is the seed made of its date (YYYYMMDD, in UTC): such a seed
// names its day, whichever way the game was started.
export function dayOfSeed(seed) {
  const match = /^(\d{4})(\d{2})(\d{2})$/.exec(seed || '');
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  const date = new Date(Date.UTC(year, month - 1, day));
  if (year < 1970 || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return null;
  return `${match[1]}-${match[2]}-${match[3]}`;
}

// The result of a game in a few words and its link.
export function resultText(story, link) {
  const { history, seed } = story;
  const last = history.last;
  const days = history.days.length;
  const daysText = `${days} ${days === 1 ? 'day' : 'days'}`;
  const day = dayOfSeed(seed);
  const which = day ? `the game of the day ${day}` : `seed ${seed}`;
  const how = ENDINGS[history.outcome].result(daysText);
  const figures = last ? `: rating ${last.rating_text}%, version ${last.version_text}` : '';
  return `Zarvotek, ${which}: ${how}${figures}.\n${link}\n`;
}

// The page's side: {page (its state: page-state.js), screen, gameElement, say(text,
// error), progress (the progress line: progress.js), playRecord(record), race(record,
// name) (a race against it), layout() (the viewer's controls shown), parts (elements:
// screen, controls, bar (the viewer goes before it), share, shareSeed, result)}.
export function attachWatching(side) {
  const { page, parts } = side;
  let viewer = null;       // the viewer's and the chart's parts, once loaded
  let chart = null;
  let days = null;         // the chart's section
  let openStory = null;
  let loading = null;
  function load() {
    loading ??= import('./later.js')
      .then((later) => {
        viewer = later.createViewer();
        parts.screen.after(viewer.side);
        parts.bar.before(viewer.panel);
        viewer.panel.querySelector('.viewer-buttons').append(raceButton());
        days = Object.assign(document.createElement('section'), { className: 'days' });
        days.setAttribute('aria-label', 'The days of the game');
        parts.controls.append(days);
        chart = later.createChart(days);
        openStory = later.openStory;
      });
    return loading;
  }
  let opening = 0;         // the latest link being opened

  // Race: the watched game's seed played from its start, the game beside it.
  function raceButton() {
    const button = document.createElement('button');
    Object.assign(button, { type: 'button', textContent: 'Race', title: 'Play this game\'s seed from its start against it' });
    button.addEventListener('click', () => {
      const story = watched();
      if (story) side.race(story.record(story.length), `the game of seed ${story.seed}`);
    });
    return button;
  }
  const watched = () => (page.name === 'watching' ? page.story : null);
  const played = (game) => !!(game && game.facts && game.facts.keys > 0);

  // What Share, Share seed and Copy result take: the watched story, else the game on
  // the screen (with its days once it is over).
  function subject() {
    const story = watched();
    if (story) return { record: () => story.record(story.length), seed: story.seed, debug: story.debug, story };
    const { game } = page;
    if (!played(game)) return null;
    return { record: () => game.record(), seed: game.facts.seed, debug: game.facts.debug, story: game.story || null };
  }

  function refresh() {
    const what = subject();
    parts.share.disabled = !what;
    parts.shareSeed.disabled = !what;
    parts.result.hidden = !(what && what.story);
    parts.result.disabled = !(what && what.story);
  }

  async function copied(text, what) {
    if (await copyText(text)) side.say(`${what} copied.`);
    else side.say(`The browser would not copy it; here it is to copy:\n${text}`);
  }

  parts.share.addEventListener('click', async () => {
    const what = subject();
    if (!what) return;
    const at = what.story && watched() ? viewer.state.position : 0;
    await copied(await gameLink(what.record(), at && at < what.story.length ? at : null), 'The link to this game is');
  });
  parts.shareSeed.addEventListener('click', async () => {
    const what = subject();
    if (what) await copied(seedLink(what.seed, what.debug), `The link to play seed ${what.seed} from its start is`);
  });
  parts.result.addEventListener('click', async () => {
    const what = subject();
    if (what && what.story) await copied(resultText(what.story, await gameLink(what.record())), 'The result is');
  });

  // The story of the record `bytes` (named `name` in its messages), with the viewer
  // loaded: {opened} or {problem}.
  async function storyOf(bytes, name, cannot) {
    try {
      await load();
    } catch (error) {
      loading = null;
      return { problem: `The viewer could not be loaded: ${error.message || error}` };
    }
    const opened = await side.progress.during((step) =>
      openStory(bytes, name, (rows, cursor) => side.screen.paint(rows, cursor), step));
    return opened.error ? { problem: `${cannot}: ${opened.error}` } : { opened };
  }

  // Opens the game of a link in the viewer; the game on the screen, if any, is left
  // (kept, to be continued) only once the link has proved good.
  async function openLink(link) {
    const mine = ++opening;
    let { problem } = link;
    let opened = null;
    if (!problem) {
      const unpacked = await recordOfCode(link.code);
      if (link.race && !unpacked.problem) {
        if (mine === opening) side.race(unpacked.bytes, 'the game of this link');
        return;
      }
      ({ problem, opened } = unpacked.problem ? unpacked
        : await storyOf(unpacked.bytes, 'the link', 'The game in this link cannot be shown'));
    }
    if (mine !== opening) return;
    if (problem) {
      // Nothing else to show: any key starts a new game.
      if (page.name === 'loading' && !page.game) page.send('refuse', { status: 64, how: 'not started' });
      side.say(problem, true);
      return;
    }
    watchStory(opened, link.key);
  }

  // Shows `opened` in the viewer at key `key` (null: played from the start).
  function watchStory(opened, key) {
    side.screen.clear();
    page.send('watch', { story: opened });
    viewer.open(opened, Math.min(key ?? 0, opened.length), {
      startPaused: key !== null,
      screen: side.screen,
      playOn(record) { side.playRecord(record); },
      changed() {
        if (watched() === opened) chart.show(opened.history, viewer.state.day);
      },
    });
    side.gameElement.classList.add('watching');
    side.layout();
    side.say(opened.warning || `Watching the game of seed ${opened.seed}: ${opened.length} keys` +
      `${opened.history.outcome === 'unfinished' ? '' : `, ${opened.history.outcome}`}.`, !!opened.warning);
    refresh();
  }

  // The page has left the viewer.
  function closeViewer() {
    if (!viewer || !viewer.active) return;
    viewer.close();
    side.gameElement.classList.remove('watching');
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
  }

  return {
    // The game of the address's fragment, if it names one: false when it names none.
    openAddress() {
      const link = readFragment();
      if (!link) return false;
      openLink(link);
      return true;
    },
    // Another link opened in this tab: the game on the screen goes on when it is bad.
    listen() {
      addEventListener('hashchange', () => {
        const link = readFragment();
        if (link) openLink(link);
      });
    },
    // A record (its text or bytes) watched from its end (a kept game's), or `fromStart`
    // played from its start as a link's is; the game on the screen goes on when it
    // cannot be shown.
    async watchRecord(record, seed, { fromStart = false } = {}) {
      const mine = ++opening;
      const bytes = typeof record === 'string' ? encoder.encode(record) : record;
      const { problem, opened } = await storyOf(bytes, `the game of seed ${seed}`,
        `The game of seed ${seed} cannot be shown`);
      if (mine !== opening) return;
      if (problem) {
        side.say(problem, true);
        return;
      }
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);  // no other link's
      watchStory(opened, fromStart ? null : opened.length);
    },
    // While a game is watched, what is kept in sight with the screen: Play/Pause, under
    // the bar; else null.
    controls: () => (watched() && viewer ? viewer.pauseButton : null),
    key(bytes) { if (viewer) viewer.key(bytes); },
    // The watched game's record, whole.
    record: () => { const story = watched(); return story ? story.record(story.length) : null; },
    // The page left the viewer.
    close: closeViewer,
    // A game took the screen: no chart of another.
    gameShown() {
      if (chart) chart.hide();
    },
    // The game on the screen ended: its days and result.
    async gameEnded(game) {
      if (!played(game)) return;
      try {
        await load();
      } catch (_) {
        loading = null;
        return;  // no chart nor result: the game's end is shown all the same
      }
      const story = await openStory(encoder.encode(game.record()), 'the game', () => {});
      if (story.error || page.game !== game || page.name !== 'ended') return;
      game.story = story;
      const drawn = chart.show(story.history);
      refresh();
      await drawn;
      // Where the window is short it is below the screen: brought into view.
      if (page.game === game && page.name === 'ended') days.scrollIntoView({ block: 'nearest' });
    },
    refresh,
    get state() { return viewer ? viewer.state : null; },
    get chart() { return { shown: !!chart && chart.shown, drawn: !!chart && chart.drawn }; },
  };
}
