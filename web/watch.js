// A game's story on the page: a game shared as a link (Share, Share seed), opened from
// one in the viewer, played on from any key of it (Play from here), its days on a chart
// once it is over or while it is watched, and its result as a short text (Copy result).
// Nothing from a link or a record reaches the page as HTML: every text is set as text.
// The viewer, the chart and the game module's story are loaded when first needed.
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
  const how = {
    won: `won in ${daysText}`,
    lost: `ZOLM died after ${daysText}`,
    quit: `quit after ${daysText}`,
    unfinished: `${daysText} played so far`,
  }[history.outcome];
  const figures = last ? `: rating ${last.rating_text}%, version ${last.version_text}` : '';
  return `Zarvotek, ${which}: ${how}${figures}.\n${link}\n`;
}

// page: {screen, gameElement, say(text, error), game() (the game on the screen, or
// null), leaveGame(), noGame() (none on the screen: any key starts one), playRecord(record),
// shown() (the first frame of something on the screen), parts (elements: screen,
// controls, bar (the viewer goes before it), share, shareSeed, result)}.
export function attachWatching(page) {
  const { parts } = page;
  let viewer = null;       // the viewer's and the chart's parts, once loaded
  let chart = null;
  let openStory = null;
  let loading = null;
  function load() {
    loading ??= Promise.all([import('./viewer.js'), import('./chart.js'), import('./story.js')])
      .then(([viewerModule, chartModule, storyModule]) => {
        viewer = viewerModule.createViewer();
        parts.screen.after(viewer.side);
        parts.bar.before(viewer.panel);
        const days = Object.assign(document.createElement('section'), { className: 'days' });
        days.setAttribute('aria-label', 'The days of the game');
        parts.controls.append(days);
        chart = chartModule.createChart(days);
        openStory = storyModule.openStory;
      });
    return loading;
  }
  let watched = null;      // the story in the viewer
  let ended = null;        // {game, story} of the game that ended on the screen
  let opening = 0;         // the latest link being opened

  const recordOfGame = (game) => (game && game.play.record()) || null;
  const keysIn = (record) => record !== null && /\nkey /.test(record);

  // What Share, Share seed and Copy result take: the watched story, else the game on
  // the screen.
  function subject() {
    if (watched) return { record: watched.record(watched.length), seed: watched.seed, debug: watched.debug, story: watched };
    const game = page.game();
    const record = recordOfGame(game);
    if (!keysIn(record)) return null;
    return {
      record,
      seed: (/^seed (\d+)$/m.exec(record) || [])[1],
      debug: Number((/^debug (-?\d+)$/m.exec(record) || [])[1] || 0),
      story: ended && ended.game === game ? ended.story : null,
    };
  }

  function refresh() {
    const what = subject();
    parts.share.disabled = !what;
    parts.shareSeed.disabled = !what || !what.seed;
    parts.result.hidden = !(what && what.story);
    parts.result.disabled = !(what && what.story);
  }

  async function copied(text, what) {
    if (await copyText(text)) page.say(`${what} copied.`);
    else page.say(`The browser would not copy it; here it is to copy:\n${text}`);
  }

  parts.share.addEventListener('click', async () => {
    const what = subject();
    if (!what) return;
    const at = watched ? viewer.state.position : 0;
    await copied(await gameLink(what.record, at && at < watched?.length ? at : null), 'The link to this game is');
  });
  parts.shareSeed.addEventListener('click', async () => {
    const what = subject();
    if (what && what.seed) await copied(seedLink(what.seed, what.debug), `The link to play seed ${what.seed} from its start is`);
  });
  parts.result.addEventListener('click', async () => {
    const what = subject();
    if (what && what.story) await copied(resultText(what.story, await gameLink(what.record)), 'The result is');
  });

  function showWatched() {
    chart.show(watched.history, viewer.state.day);
  }

  // Opens the game of a link in the viewer; the game on the screen, if any, is left
  // (kept, to be continued) only once the link has proved good.
  async function openLink(link) {
    const mine = ++opening;
    let problem = link.problem;
    let opened = null;
    if (!problem) {
      const unpacked = await recordOfCode(link.code);
      problem = unpacked.problem;
      if (!problem) {
        try {
          await load();
        } catch (error) {
          loading = null;
          problem = `The viewer could not be loaded: ${error.message || error}`;
        }
      }
      if (!problem) {
        opened = await openStory(unpacked.bytes, 'the link', (rows, cursor) => page.screen.paint(rows, cursor));
        if (opened.error) problem = `The game in this link cannot be shown: ${opened.error}`;
      }
    }
    if (mine !== opening) return false;
    if (problem) {
      page.say(problem, true);
      return false;
    }
    page.leaveGame();
    ended = null;
    watched = opened;
    page.screen.clear();
    viewer.open(watched, Math.min(link.key ?? 0, watched.length), {
      startPaused: link.key !== null,
      screen: page.screen,
      playOn(record) { page.playRecord(record); },
      changed() {
        if (watched) showWatched();
      },
    });
    page.gameElement.classList.add('watching');
    document.title = `Watching seed ${watched.seed} · Zarvotek: the life of the ZOLM programmer`;
    page.say(opened.warning || `Watching the game of seed ${watched.seed}: ${watched.length} keys` +
      `${watched.history.outcome === 'unfinished' ? '' : `, ${watched.history.outcome}`}.`, !!opened.warning);
    page.shown();
    refresh();
    return true;
  }

  function closeViewer() {
    if (!watched) return;
    watched = null;
    viewer.close();
    page.gameElement.classList.remove('watching');
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
  }

  return {
    get watching() { return watched !== null; },
    // The game of the address's fragment, if it names one: false when it names none.
    openAddress() {
      const link = readFragment();
      if (!link) return false;
      openLink(link).then((opened) => { if (!opened) page.noGame(); });
      return true;
    },
    // Another link opened in this tab: the game on the screen goes on when it is bad.
    listen() {
      addEventListener('hashchange', () => {
        const link = readFragment();
        if (link) openLink(link);
      });
    },
    key(bytes) { if (viewer) viewer.key(bytes); },
    // The watched game's record, whole.
    record: () => (watched ? watched.record(watched.length) : null),
    // A game took the screen.
    gameShown() {
      closeViewer();
      ended = null;
      if (chart) chart.hide();
      refresh();
    },
    // The game on the screen ended: its days and result.
    async gameEnded(game) {
      const record = recordOfGame(game);
      refresh();
      if (!keysIn(record)) return;
      try {
        await load();
      } catch (_) {
        loading = null;
        return;  // no chart nor result: the game's end is shown all the same
      }
      const story = await openStory(encoder.encode(record), 'the game', () => {});
      if (story.error || page.game() !== game || watched) return;
      ended = { game, story };
      chart.show(story.history);
      refresh();
    },
    refresh,
    get state() { return viewer ? viewer.state : null; },
    get chart() { return { shown: !!chart && chart.shown, drawn: !!chart && chart.drawn }; },
  };
}
