// The viewer: a recorded game shown at any of its keys, played at a pace or stepped by
// key and by day, with a bar to seek in (a mark at each new day and each upload) and,
// beside the screen, the key just pressed and the day's figures. Every screen is the
// game played again from its start to that key (story.js), so going back costs what
// going on does. Its keys are those of --watch: Space, - and +, Left and Right, [ and ],
// Enter (to the end) and p (play on from here); Home, End and the Page keys as on any
// slider.
import { ENDINGS, isOver } from './endings.js';
import { KEY, keyName, sameKey } from './keys.js';

export const SPEEDS = [0.5, 1, 2, 4, 8, 16];
const STEP_AT_ONE = 250;  // ms a key's screen stands at x1: 4 keys a second

const CONTROLS = {
  ' ': 'pause', '+': 'faster', '-': 'slower', '[': 'previousDay', ']': 'nextDay', p: 'playOn',
  [KEY.enter]: 'toEnd', [KEY.lineFeed]: 'toEnd', [KEY.left]: 'back', [KEY.right]: 'forward',
  [KEY.home]: 'toStart', [KEY.end]: 'toEnd', [KEY.pageUp]: 'previousDay', [KEY.pageDown]: 'nextDay',
};

function element(tag, attributes = {}, ...children) {
  const made = Object.assign(document.createElement(tag), attributes);
  made.append(...children);
  return made;
}

function button(label, keys, title) {
  const made = element('button', { type: 'button', textContent: label, title: `${title} (${keys.label})` });
  // A click leaves the focus where it was, so that Space goes on pausing, as the
  // keypad's buttons do; Tab still reaches them.
  made.addEventListener('pointerdown', (event) => event.preventDefault());
  return made;
}

const speedText = (speed) => `x${speed}`;

// The viewer's parts, made once: `panel` (the bar and the buttons, put under the screen)
// and `side` (the figures, put beside it).
export function createViewer() {
  const buttons = {
    previousDay: button('Day before', { label: '[' }, 'To the morning before'),
    back: button('Key back', { label: 'Left' }, 'One key back'),
    pause: button('Play', { label: 'Space' }, 'Play or pause'),
    forward: button('Key on', { label: 'Right' }, 'One key on'),
    nextDay: button('Next day', { label: ']' }, 'To the next morning'),
    slower: button('Slower', { label: '-' }, 'Slower'),
    faster: button('Faster', { label: '+' }, 'Faster'),
    playOn: button('Play from here', { label: 'p' }, 'Play the game on from this key yourself'),
  };
  const shortcuts = {
    previousDay: '[', back: 'ArrowLeft', pause: 'Space', forward: 'ArrowRight', nextDay: ']',
    slower: '-', faster: '+', playOn: 'p',
  };
  for (const [name, key] of Object.entries(shortcuts)) buttons[name].setAttribute('aria-keyshortcuts', key);
  const speed = element('output', { className: 'speed', title: 'Speed' }, 'x1');
  speed.setAttribute('aria-label', 'Speed');

  const done = element('div', { className: 'done' });
  const marks = element('div', { className: 'marks' });
  const thumb = element('div', { className: 'thumb' });
  const bar = element('div', { className: 'progress', tabIndex: 0 },
    element('div', { className: 'track' }, done, marks), thumb);
  bar.setAttribute('role', 'slider');
  bar.setAttribute('aria-label', 'Key of the game');
  bar.setAttribute('aria-valuemin', '0');

  const help = element('p', {
    className: 'help',
    textContent: 'Space plays and pauses · - and + set the speed · Left and Right go a key, [ and ] ' +
      'a day · Enter goes to the end · p plays on from here · the bar seeks (a tick each morning, ' +
      'a tall one each upload)',
  });
  const panel = element('section', { className: 'viewer', hidden: true }, bar,
    element('div', { className: 'viewer-buttons' }, buttons.previousDay, buttons.back, buttons.pause,
      buttons.forward, buttons.nextDay, buttons.slower, speed, buttons.faster, buttons.playOn),
    help);
  panel.setAttribute('aria-label', 'Watching the game');
  panel.querySelector('.viewer-buttons').setAttribute('role', 'group');
  panel.querySelector('.viewer-buttons').setAttribute('aria-label', 'Watching');

  const lines = {
    key: element('p', { className: 'side-key' }),
    day: element('p', { className: 'side-day' }),
    figures: element('dl', { className: 'side-figures' }),
  };
  const side = element('aside', { className: 'side', hidden: true }, lines.key, lines.day, lines.figures);
  side.setAttribute('aria-label', 'The key and the day');

  let story = null;
  let on = null;       // {screen, playOn(record), changed()}
  let position = 0;
  let speedIndex = 1;
  let paused = true;
  let timer = null;
  let ended = '';      // how the game had ended at this key: won, lost, quit ("" not yet)
  let mornings = [];

  const day = () => mornings.filter((key) => key <= position).length;

  function figure(name, value) {
    lines.figures.append(element('div', {}, element('dt', { textContent: name }), element('dd', { textContent: value })));
  }

  function describe() {
    const { history } = story;
    lines.key.textContent = position === 0 ? `Key 0 of ${story.length}: the start`
      : `Key ${position} of ${story.length}: ${keyName(story.key(position - 1))}`;
    const today = day();
    const f = ended && history.last ? history.last : history.days[today - 1];
    lines.figures.replaceChildren();
    if (!f) {
      lines.day.textContent = 'Before the first morning';
    } else {
      lines.day.textContent = ended ? `${ENDINGS[ended].side} on day ${today}, ${f.date}` : `Day ${today}, ${f.date}`;
      figure('Rating', `${f.rating_text}%`);
      figure('Fan loyalty', f.fan_loyalty_text);
      figure('Version', f.version_text);
      figure('Known bugs', `${f.known[0]}\\${f.known[1]}`);
      figure("Known RFE's", `${f.known[2]}\\${f.known[3]}\\${f.known[4]}`);
      figure('Found', `${f.found[0]}\\${f.found[1]}`);
      if (!ended) figure('Uploads that day', String(f.uploads));
    }
    const fraction = story.length ? position / story.length : 1;
    done.style.width = `${fraction * 100}%`;
    thumb.style.setProperty('--at', fraction);
    bar.setAttribute('aria-valuemax', String(story.length));
    bar.setAttribute('aria-valuenow', String(position));
    bar.setAttribute('aria-valuetext', `key ${position} of ${story.length}${today ? `, day ${today}` : ''}`);
    speed.textContent = speedText(SPEEDS[speedIndex]);
    buttons.pause.textContent = paused ? 'Play' : 'Pause';
    buttons.slower.disabled = speedIndex === 0;
    buttons.faster.disabled = speedIndex === SPEEDS.length - 1;
    buttons.back.disabled = buttons.previousDay.disabled = position === 0;
    buttons.forward.disabled = position === story.length;
    buttons.nextDay.disabled = !mornings.some((key) => key > position && key <= story.length);
    buttons.playOn.disabled = !!ended;
    if (on) on.changed();
  }

  function show(keys, whole = false) {
    position = Math.max(0, Math.min(story.length, keys));
    const { outcome } = story.seek(position, whole);
    ended = isOver(outcome) ? outcome : '';
    on.screen.showCursor(!ended);
    describe();
  }

  function schedule() {
    clearTimeout(timer);
    timer = null;
    if (paused || !story) return;
    timer = setTimeout(() => {
      if (position >= story.length) {
        paused = true;
        describe();
        return;
      }
      show(position + 1);
      if (position >= story.length) paused = true;
      schedule();
      if (paused) describe();
    }, STEP_AT_ONE / SPEEDS[speedIndex]);
  }

  // A new screen, pace or resumption stands a whole step.
  function control(name) {
    if (!story) return;
    const previous = mornings.filter((key) => key < position);
    switch (name) {
      case 'pause':
        if (paused && position >= story.length) show(0);  // played through: again from the start
        paused = !paused;
        break;
      case 'faster': speedIndex = Math.min(speedIndex + 1, SPEEDS.length - 1); break;
      case 'slower': speedIndex = Math.max(speedIndex - 1, 0); break;
      case 'back': show(position - 1); break;
      case 'forward': show(position + 1); break;
      case 'previousDay': show(previous.length ? previous[previous.length - 1] : 0); break;
      case 'nextDay': {
        const next = mornings.find((key) => key > position && key <= story.length);
        if (next !== undefined) show(next);
        break;
      }
      case 'toStart': show(0); break;
      case 'toEnd': show(story.length); break;
      case 'playOn':
        if (!ended) {
          stop();
          on.playOn(story.record(position), position);
        }
        return;
      default: return;
    }
    describe();
    schedule();
  }
  for (const name of Object.keys(buttons)) buttons[name].addEventListener('click', () => control(name));

  // A click, a tap or a drag on the bar seeks there.
  function seekAt(x) {
    const box = bar.querySelector('.track').getBoundingClientRect();
    const fraction = Math.max(0, Math.min(1, (x - box.left) / box.width));
    const keys = Math.round(fraction * story.length);
    if (keys !== position) {
      show(keys);
      schedule();
    }
  }
  let dragging = false;
  bar.addEventListener('pointerdown', (event) => {
    if (!story || (event.pointerType === 'mouse' && event.button !== 0)) return;
    dragging = true;
    bar.setPointerCapture(event.pointerId);
    event.preventDefault();
    bar.focus({ preventScroll: true });
    seekAt(event.clientX);
  });
  bar.addEventListener('pointermove', (event) => { if (dragging) seekAt(event.clientX); });
  const release = () => { dragging = false; };
  bar.addEventListener('pointerup', release);
  bar.addEventListener('pointercancel', release);

  function stop() {
    clearTimeout(timer);
    timer = null;
    paused = true;
  }

  return {
    panel,
    side,
    pauseButton: buttons.pause,  // under the bar
    get active() { return story !== null; },
    // Shows `opened` (an openStory story) at key `at`, playing unless `pausedAt`; `with`:
    // {screen, playOn(record, keys), changed()}.
    open(opened, at, { startPaused, ...callbacks }) {
      stop();
      story = opened;
      on = callbacks;
      mornings = story.history.days.map((d) => d.key);
      const mark = (key, kind) => {
        const tick = element('span', { className: `mark ${kind}` });
        tick.style.setProperty('--at', story.length ? key / story.length : 0);
        tick.dataset.key = key;
        return tick;
      };
      marks.replaceChildren(...mornings.map((key) => mark(key, 'day')),
        ...story.history.uploads.map((key) => mark(key, 'upload')));
      paused = startPaused;
      panel.hidden = side.hidden = false;
      show(at, true);
      schedule();
    },
    close() {
      stop();
      story = null;
      on = null;
      panel.hidden = side.hidden = true;
    },
    // A key typed while watching: a control, or ignored.
    key(bytes) { control(CONTROLS[sameKey(bytes)]); },
    get state() {
      if (!story) return null;
      return { position, length: story.length, day: day(), speed: SPEEDS[speedIndex], paused, ended };
    },
    get story() { return story; },
  };
}
