// My games: the kept games as a list, newest first, each with its seed, day and date,
// rating, how it ended (or that it goes on) and when it was last played, and a button
// for each of the row actions that fits it. A deleted game can be brought back (Undo)
// until the next one is deleted. Every text is set as text: a kept game is outside
// input. Loaded when the list is first shown.
import { ENDINGS } from './endings.js';

function element(tag, attributes = {}, ...children) {
  const made = Object.assign(document.createElement(tag), attributes);
  made.append(...children);
  return made;
}

const when = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

// How a kept game stands, in a word or two.
function standing(game, onScreen) {
  if (onScreen) return 'on the screen';
  return game.outcome ? ENDINGS[game.outcome].label : 'not finished';
}

// One line of what a kept game looked like when last played.
function describeGame(game, onScreen) {
  const day = game.day ? `day ${game.day}, ` : '';
  const where = game.date ? `${day}${game.date}` : 'before the first morning';
  const rating = game.rating ? `, rating ${game.rating}` : '';
  return `Seed ${game.seed}: ${where}${rating}, ${standing(game, onScreen)}`;
}

// box: the list's (empty) element. actions: [{name, label(game), shown(game), run(game)}],
// in the order of their buttons; undo(game) brings a deleted game back.
export function createGameList(box, { actions, undo }) {
  const notice = element('p', { className: 'games-notice' });
  notice.setAttribute('role', 'status');
  const list = element('ol', { className: 'games-list' });
  box.append(notice, list);
  let deleted = null;

  function row(game, onScreen) {
    const buttons = actions.filter((action) => !action.shown || action.shown(game)).map((action) => {
      const made = element('button', { type: 'button', textContent: action.label(game) });
      made.dataset.action = action.name;
      made.addEventListener('click', () => action.run(game));
      return made;
    });
    const group = element('div', { className: 'games-actions' }, ...buttons);
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', `The game of seed ${game.seed}`);
    const played = element('time', { dateTime: new Date(game.updated).toISOString(), textContent: when.format(game.updated) });
    const item = element('li', {}, element('p', {}, `${describeGame(game, onScreen)}; last played `, played, '.'), group);
    item.dataset.id = game.id;
    return item;
  }

  function undoLine() {
    const back = element('button', { type: 'button', textContent: 'Undo' });
    back.dataset.action = 'undo';
    back.addEventListener('click', () => {
      const game = deleted;
      deleted = null;
      undo(game);
    });
    return [`The game of seed ${deleted.seed} is deleted. `, back];
  }

  return {
    // Shows `games` (newest first); onScreen: the id of the game on the screen; aside:
    // how many damaged entries are kept aside.
    show(games, { onScreen = null, aside = 0 } = {}) {
      const lines = [];
      if (deleted) lines.push(element('span', {}, ...undoLine()));
      if (aside) lines.push(`${aside} kept ${aside === 1 ? 'game was' : 'games were'} damaged: set aside, not deleted.`);
      if (!games.length) lines.push('No game is kept yet.');
      notice.replaceChildren(...lines.flatMap((line, i) => (i ? [' ', line] : [line])));
      notice.hidden = !lines.length;
      list.replaceChildren(...games.map((game) => row(game, game.id === onScreen)));
    },
    // `game` was deleted: Undo brings it back.
    deleted(game) { deleted = game; },
  };
}
