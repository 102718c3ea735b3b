// A small terminal for the browser tests: the terminal build's output (bytes) made into
// the screen it shows, in readScreen's shape ({text, color, cursor}). It knows what our
// renderer writes: cursor moves, CR, LF, BS, erasing, SGR foreground colours, autowrap
// and cursor modes; other sequences (the modified-keys requests) are read and ignored.
const FROM_SGR = { 30: 0, 34: 1, 32: 2, 36: 3, 31: 4, 35: 5, 33: 6, 37: 7,
  90: 8, 94: 9, 92: 10, 96: 11, 91: 12, 95: 13, 93: 14, 97: 15 };
const HEX = '0123456789abcdef';

export function vtScreen(bytes, columns = 80, rows = 26) {
  const cells = Array.from({ length: rows }, () => Array.from({ length: columns }, () => [' ', null]));
  let column = 1;
  let row = 1;
  let colour = null;
  let autowrap = true;
  let wrapNext = false;
  const clamp = (value, low, high) => Math.max(low, Math.min(high, value));
  const scroll = () => {
    cells.shift();
    cells.push(Array.from({ length: columns }, () => [' ', null]));
  };
  const lineFeed = () => { if (row === rows) scroll(); else row++; };
  const erase = (fromColumn, fromRow, toColumn, toRow) => {
    for (let y = fromRow; y <= toRow; y++) {
      for (let x = y === fromRow ? fromColumn : 1; x <= (y === toRow ? toColumn : columns); x++)
        cells[y - 1][x - 1] = [' ', null];
    }
  };
  const sequence = (params, final) => {
    const privateMark = /^[?<>=]/.test(params) ? params[0] : '';
    const numbers = params.slice(privateMark.length).split(';').map((n) => (n === '' ? null : Number(n)));
    const n = (i, fallback = 1) => numbers[i] ?? fallback;
    if (privateMark === '?') {
      if (numbers[0] === 7) autowrap = final === 'h';
      return;
    }
    if (privateMark) return;
    wrapNext = false;
    switch (final) {
      case 'H': case 'f': row = clamp(n(0), 1, rows); column = clamp(n(1), 1, columns); break;
      case 'A': row = clamp(row - n(0), 1, rows); break;
      case 'B': row = clamp(row + n(0), 1, rows); break;
      case 'C': column = clamp(column + n(0), 1, columns); break;
      case 'D': column = clamp(column - n(0), 1, columns); break;
      case 'G': column = clamp(n(0), 1, columns); break;
      case 'd': row = clamp(n(0), 1, rows); break;
      case 'K': erase(column, row, columns, row); break;
      case 'J':
        if (n(0, 0) === 2) erase(1, 1, columns, rows);
        else erase(column, row, columns, rows);
        break;
      case 'X': erase(column, row, Math.min(columns, column + n(0) - 1), row); break;
      case 'm':
        for (const code of numbers) {
          if (code === null || code === 0 || code === 39) colour = null;
          else if (code in FROM_SGR) colour = FROM_SGR[code];
        }
        break;
      default: break;
    }
  };
  const text = typeof bytes === 'string' ? bytes : Buffer.from(bytes).toString('latin1');
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '\x1b') {
      if (text[i + 1] === '[') {
        let j = i + 2;
        while (j < text.length && !/[@-~]/.test(text[j])) j++;
        sequence(text.slice(i + 2, j), text[j]);
        i = j;
      } else {
        i++;  // a two-byte escape: nothing of ours
      }
    } else if (ch === '\r') {
      column = 1;
      wrapNext = false;
    } else if (ch === '\n') {
      lineFeed();
      wrapNext = false;
    } else if (ch === '\b') {
      column = Math.max(1, column - 1);
      wrapNext = false;
    } else if (ch >= ' ') {
      if (wrapNext) {
        column = 1;
        lineFeed();
        wrapNext = false;
      }
      cells[row - 1][column - 1] = [ch, colour];
      if (column < columns) column++;
      else if (autowrap) wrapNext = true;
    }
  }
  return {
    text: cells.map((line) => line.map(([ch]) => ch).join('')),
    color: cells.map((line) => line.map(([ch, c]) => (ch === ' ' ? '.' : c === null ? '-' : HEX[c])).join('')),
    cursor: { column, row },
  };
}
