// The page's 80x25 screen, drawn as a text-mode card draws its frame buffer: one
// element per row, one span per colour run, and the underline cursor in the colour of
// the character under it. The game says which rows changed; only those are rebuilt.
export const COLUMNS = 80;
export const ROWS = 25;

function runSpan(text, colour) {
  const span = document.createElement('span');
  span.className = colour === null ? 'cd' : `c${colour}`;
  span.textContent = text;
  return span;
}

// The colour number of a run's span, null for the default colour.
function spanColour(span) {
  return span.className === 'cd' ? null : Number(span.className.slice(1));
}

// element: an empty element that becomes the screen.
export function createScreen(element) {
  const rowsElement = document.createElement('div');
  rowsElement.className = 'rows';
  const rows = [];
  const colours = [];  // per row: the game's colour of each cell, null for the default
  for (let row = 0; row < ROWS; row++) {
    // A row is empty until the game writes to it: its first text is the game's, and the
    // browser's element timing tells when that was painted (tools/measure_web.mjs).
    const line = document.createElement('div');
    line.className = 'row';
    line.setAttribute('elementtiming', 'screen');
    rowsElement.append(line);
    rows.push(line);
    colours.push(new Array(COLUMNS).fill(null));
  }
  const cursor = document.createElement('div');
  cursor.className = 'cursor cd';
  cursor.setAttribute('aria-hidden', 'true');
  element.append(rowsElement, cursor);

  let cursorAt = [1, 1];
  let cursorVisible = true;
  let blinkPhase = false;

  function placeCursor() {
    const [column, row] = cursorAt;
    cursor.style.setProperty('--column', column - 1);
    cursor.style.setProperty('--row', row - 1);
    const colour = colours[row - 1][column - 1];
    // A cursor that moved shows at once, as a card's does, whatever its blink: its
    // blink starts again under the other of two names.
    blinkPhase = !blinkPhase;
    cursor.className = `cursor ${blinkPhase ? 'blink-a' : 'blink-b'} ${colour === null ? 'cd' : `c${colour}`}`;
    cursor.hidden = !cursorVisible;
  }
  placeCursor();

  return {
    element,
    rowsElement,
    // The rows that changed and the cursor [column, row], as a paint message of the
    // game module's has them.
    paint(changed, at) {
      for (const { row, text, runs } of changed) {
        const spans = [];
        const rowColours = colours[row - 1];
        let column = 0;
        for (const [length, colour] of runs) {
          spans.push(runSpan(text.substr(column, length), colour));
          rowColours.fill(colour, column, column + length);
          column += length;
        }
        rows[row - 1].replaceChildren(...spans);
      }
      cursorAt = [at[0], at[1]];
      placeCursor();
    },
    // Back to a blank screen in the default colour, the cursor at the top left.
    clear() {
      for (let row = 0; row < ROWS; row++) {
        rows[row].replaceChildren();
        colours[row].fill(null);
      }
      cursorAt = [1, 1];
      placeCursor();
    },
    showCursor(visible) {
      cursorVisible = visible;
      placeCursor();
    },
    // What the screen shows, read back from the page itself: each row's text and the
    // colour of each cell (0-15, null for the default), and the cursor.
    snapshot() {
      const text = [];
      const cells = [];
      for (const line of rows) {
        text.push(line.textContent.padEnd(COLUMNS));
        const rowColours = [];
        for (const span of line.children) {
          const colour = spanColour(span);
          for (let i = 0; i < span.textContent.length; i++) rowColours.push(colour);
        }
        while (rowColours.length < COLUMNS) rowColours.push(null);
        cells.push(rowColours);
      }
      return { rows: text, colours: cells, cursor: [...cursorAt], cursorVisible: !cursor.hidden };
    },
    // The cell under a point of the window, {column, row} from 1; null off the screen.
    cellAt(x, y) {
      const box = rowsElement.getBoundingClientRect();
      const column = Math.floor(((x - box.left) / box.width) * COLUMNS) + 1;
      const row = Math.floor(((y - box.top) / box.height) * ROWS) + 1;
      return column >= 1 && column <= COLUMNS && row >= 1 && row <= ROWS ? { column, row } : null;
    },
  };
}
