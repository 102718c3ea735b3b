// The keypad: the game's keys as buttons under the screen, for touch. Each sends the
// bytes a keyboard would, so a game played by touch is recorded as ordinary keys and
// replays anywhere. G, C and R show only while the colour question is up.
import { KEY } from './keys.js';

export const PAD_KEYS = [
  { label: 'Up', name: 'move the marker up', bytes: KEY.up },
  { label: 'Down', name: 'move the marker down', bytes: KEY.down },
  { label: 'Confirm (x)', name: 'choose the marked entry', bytes: 'x' },
  { label: 'Back (w)', name: 'back to the menu before', bytes: 'w' },
  { label: 'Yes (y)', name: 'answer yes', bytes: 'y' },
  { label: 'No (n)', name: 'answer no', bytes: 'n' },
  { label: 'G', name: 'green text', bytes: 'g', colour: true },
  { label: 'C', name: 'cyan text', bytes: 'c', colour: true },
  { label: 'R', name: 'gray text', bytes: 'r', colour: true },
];

// element: the keypad's (empty) container; typed(bytes) sends a key.
export function createKeypad(element, typed) {
  const buttons = PAD_KEYS.map((key) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = key.label;
    button.setAttribute('aria-label', `${key.label}: ${key.name}`);
    button.dataset.key = key.label;
    // The focus stays where it was (a phone keeps its keyboard closed).
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => typed(key.bytes));
    element.append(button);
    return { key, button };
  });
  let colourQuestion = false;
  const state = {
    get shown() { return !element.hidden; },
    show(shown) { element.hidden = !shown; },
    // Whether the colour question is on the screen: G, C and R are offered then.
    setColourQuestion(up) {
      colourQuestion = up;
      for (const { key, button } of buttons) if (key.colour) button.hidden = !up;
    },
    // The labels of the keys offered now.
    keys() {
      return buttons.filter(({ key }) => !key.colour || colourQuestion).map(({ key }) => key.label);
    },
  };
  state.setColourQuestion(false);
  return state;
}
