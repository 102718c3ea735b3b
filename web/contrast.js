// High contrast, for a player with low vision: a switch beside the screen-reader mode's,
// remembered as it is, that draws the game's sixteen colours in a brighter palette
// (page.css, under .contrast). The game's colour numbers, and so its screen as
// window.zolm.screen() gives it and its records, stay as they are: only the page's way
// of drawing them changes. Where the system forces its own colours, the page follows
// them, and the marked entry of a waiting menu is drawn in the system's highlight
// colours, as a list's selected item is.
import { keepSetting, readSetting } from './storage.js';

const MARKED = 'marked-entry';  // the highlight's name in page.css

// The text nodes and offsets of columns [from, to) of a screen row (its spans' text).
function rowRange(row, from, to) {
  const range = document.createRange();
  let column = 0;
  let started = false;
  for (const span of row.children) {
    const text = span.firstChild;
    const length = text ? text.length : 0;
    if (!started && text && from < column + length) {
      range.setStart(text, from - column);
      started = true;
    }
    if (started && to <= column + length) {
      range.setEnd(text, to - column);
      return range;
    }
    column += length;
  }
  return null;  // the row is not drawn that far
}

// bar: where the switch goes (after the screen-reader mode's); rows: the screen's rows
// element; afterSwitch(): called once the switch has done its job.
export function createContrast({ bar, rows, afterSwitch = () => {} }) {
  const button = document.createElement('button');
  Object.assign(button, { type: 'button', id: 'high-contrast', textContent: 'High contrast' });
  bar.append(button);

  function show(on) {
    document.documentElement.classList.toggle('contrast', on);
    button.setAttribute('aria-pressed', String(on));
  }
  button.addEventListener('click', () => {
    const on = button.getAttribute('aria-pressed') !== 'true';
    keepSetting('contrast', on ? 'on' : 'off');
    show(on);
    afterSwitch();
  });
  show(readSetting('contrast') === 'on');

  return {
    // The menu whose selector waits ({markerColumn, textColumn, marked, entries}), or
    // null: its marked entry, from the marker to the end of its text, is the one
    // highlighted. Drawn over, the rows' old text takes the highlight away by itself.
    mark(menu) {
      if (typeof CSS === 'undefined' || !CSS.highlights) return;
      const entry = menu && menu.marked >= 1 ? menu.entries[menu.marked - 1] : null;
      const range = entry && rowRange(rows.children[entry.row - 1], menu.markerColumn - 1,
        menu.textColumn - 1 + entry.text.length);
      if (range) CSS.highlights.set(MARKED, new Highlight(range));
      else CSS.highlights.delete(MARKED);
    },
  };
}
