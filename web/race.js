// A race beside the screen: the game raced (the ghost) is its seed played from the
// start, and at each morning its figures of the same game day stand beside ours, with
// how ours differ; past its last day, how it ended; at the end, both games' last
// figures side by side. Every figure is the game module's (the ghost's as --history
// gives them), told with each wait; nothing here is reckoned from the screen.
import { ENDINGS } from './endings.js';

function element(tag, attributes = {}, ...children) {
  const made = Object.assign(document.createElement(tag), attributes);
  made.append(...children);
  return made;
}

// What window.zolm.ghost gives: the ghost's morning of the game day played, or null.
export function ghostMorning(ghost) {
  if (!ghost || ghost.past) return null;
  const { day, rating, fan_loyalty, version, uploads } = ghost;
  return { day, rating, fan_loyalty, version, uploads };
}

// How a game of the race ended: "Won on day 40"; a record that stops before its end,
// or a game ended with Ctrl-C, is not finished.
function endedOn({ outcome, day }) {
  const how = ENDINGS[outcome] && ENDINGS[outcome].side ? ENDINGS[outcome].side : 'Not finished';
  return day ? `${how} on day ${day}` : `${how} before the first morning`;
}

// The race's side, put after `screen` (hidden until a race is shown).
export function createRaceSide(screen) {
  const heading = element('p', { className: 'side-key' });
  const day = element('p', { className: 'side-day' });
  const figures = element('dl', { className: 'side-figures' });
  const summary = element('div', { className: 'race-summary' });
  const side = element('aside', { className: 'side race', hidden: true }, heading, day, figures, summary);
  side.setAttribute('aria-label', 'The race');
  screen.after(side);

  function figure(name, value) {
    figures.append(element('div', {}, element('dt', { textContent: name }), element('dd', { textContent: value })));
  }

  // Both games' last figures, a column each.
  function table(race) {
    const rows = [
      ['Ended', (g) => endedOn(g)], ['Date', (g) => g.date ?? '-'], ['Rating', (g) => (g.rating ? `${g.rating}%` : '-')],
      ['Fan loyalty', (g) => g.fan_loyalty ?? '-'], ['Version', (g) => g.version ?? '-'], ['Keys', (g) => String(g.keys)],
    ];
    const cell = (tag, text, scope) => Object.assign(element(tag, { textContent: text }), scope ? { scope } : {});
    return element('table', {},
      element('caption', { textContent: 'The race: both games at their end' }),
      element('thead', {}, element('tr', {}, cell('td', ''), cell('th', 'You', 'col'), cell('th', 'Ghost', 'col'))),
      element('tbody', {}, ...rows.map(([name, of]) =>
        element('tr', {}, cell('th', name, 'row'), cell('td', of(race.you)), cell('td', of(race.ghost))))));
  }

  return {
    // Shows the race against `name` as the game's last wait tells it (ghost: its facts'
    // member, undefined before the first wait).
    show(name, ghost) {
      side.hidden = false;
      heading.textContent = `Racing ${name}`;
      figures.replaceChildren();
      summary.replaceChildren();
      if (!ghost) {
        day.textContent = 'The ghost\'s figures come with the first morning.';
      } else if (ghost.past) {
        const { past } = ghost;
        day.textContent = `The ghost: ${endedOn(past)}${past.date ? `, ${past.date}` : ''}`;
        if (past.rating) {
          figure('Rating', `${past.rating}%`);
          figure('Fan loyalty', past.fan_loyalty);
          figure('Version', past.version);
        }
      } else {
        day.textContent = `The ghost on day ${ghost.day}`;
        figure('Rating', `${ghost.rating}% (you ${ghost.difference.rating})`);
        figure('Fan loyalty', `${ghost.fan_loyalty} (you ${ghost.difference.fan_loyalty})`);
        figure('Version', ghost.version);
        figure('Uploads that day', String(ghost.uploads));
      }
    },
    // The race is over: both games side by side.
    ended(name, race) {
      side.hidden = false;
      heading.textContent = `The race against ${name} is over`;
      day.textContent = '';
      figures.replaceChildren();
      summary.replaceChildren(table(race));
    },
    hide() { side.hidden = true; },
    element: side,
  };
}
