// The page's state: one named thing at a time, what it holds, and every event that
// moves it, listed here. The page does what a move asks (main.js, watch.js); this module
// only says which moves there are and keeps what is on the screen. Pure: no page.

// Each state, and where the keys go in it.
export const STATES = {
  loading: 'a game is being started on the screen, or a link opened: keys wait for the game',
  playing: 'a game is on the screen and takes the keys',
  watching: 'the viewer shows a recorded game: keys move the viewer',
  ended: 'the game on the screen is over, its last screen shown: a key starts a new game',
  failed: 'nothing could be started: the line under the screen says why; a key starts a new game',
};

const ANY = Object.keys(STATES);
const RUNNING = ['loading', 'playing'];

// Each event: the states it may come in, the state it leads to (null: the same), and
// what it changes of what the page holds (game: on the screen; behind: started behind
// it; story: in the viewer; end: how the game on the screen ended).
export const EVENTS = {
  // A game is started on the screen: the address, New game, a key after the end, Play from here.
  start: { from: ANY, to: 'loading', hold: ({ game }) => ({ game, behind: null, story: null, end: null }) },
  // A game is started behind the one played (Continue, Open record): it shows once it runs.
  startBehind: { from: ['playing'], to: null, hold: ({ game }) => ({ behind: game }) },
  // The game started behind could not start (a bad record, a failed load): the one played goes on.
  dropBehind: { from: ['playing'], to: null, hold: () => ({ behind: null }) },
  // The game started behind runs: it takes the screen, its first frame to come.
  adopt: { from: ['playing'], to: 'loading', hold: (_, held) => ({ game: held.behind, behind: null }) },
  // The game on the screen waits for a key: its first frame, or any after it.
  wait: { from: RUNNING, to: 'playing', hold: () => ({}) },
  // The game on the screen is over: won, lost, quit or ended with Ctrl-C.
  end: { from: RUNNING, to: 'ended', hold: ({ status, how }) => ({ behind: null, end: { status, how } }) },
  // Nothing runs: the game on the screen could not start or stopped, or the address is bad.
  refuse: { from: RUNNING, to: 'failed', hold: ({ status = null, how = null }) => ({ behind: null, end: { status, how } }) },
  // A link's game is in the viewer; the game played, if any, is left (kept).
  watch: { from: ANY, to: 'watching', hold: ({ story }) => ({ game: null, behind: null, story, end: null }) },
};

// The page's state, starting as loading. onLeave(game) hears of each game that leaves
// the page (replaced, dropped, left for the viewer); onMove(from, event) of each move.
export function createPageState({ onLeave = () => {}, onMove = () => {} } = {}) {
  const held = { game: null, behind: null, story: null, end: null };
  let name = 'loading';
  return {
    get name() { return name; },
    get game() { return held.game; },        // the game on the screen, or null
    get behind() { return held.behind; },    // the game started behind it, or null
    get story() { return held.story; },      // the story in the viewer, or null
    get end() { return held.end; },          // {status, how} once ended or refused, or null
    // Moves the page by `event`; false, and nothing changes, when it cannot come now.
    send(event, detail = {}) {
      const rule = EVENTS[event];
      if (!rule) throw new Error(`no such event: ${event}`);
      if (!rule.from.includes(name)) return false;
      const next = rule.hold(detail, held);
      const before = [held.game, held.behind];
      Object.assign(held, next);
      for (const game of before) if (game && game !== held.game && game !== held.behind) onLeave(game);
      const from = name;
      name = rule.to ?? name;
      onMove(from, event);
      return true;
    },
  };
}
