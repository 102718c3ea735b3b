// A board ranked and shown: the board chosen as a file (with the record files it names)
// or pasted in, every entry replayed by the game module in an instance of its own, a
// record at a time and giving the page turns as it goes, and the ranking shown as
// `zolm --board` makes it: the games of the board's seed, those of another seed apart,
// and the refused ones with why. Each entry's game can be watched or raced. A board is
// outside input: every text of it is set as text. Loaded when the board is first shown.
import { createGameModule } from './game-module.js';
import { RECORD_LIMIT, inflateRaw, readFragment, recordOfCode } from './share.js';

const PASTED = 'pasted board';  // the name a pasted board's messages give it
const encoder = new TextEncoder();

function element(tag, attributes = {}, ...children) {
  const made = Object.assign(document.createElement(tag), attributes);
  made.append(...children);
  return made;
}

const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

// The name a file keeps in the board's folder, where the board's entries find it.
function fileName(file) {
  const name = file.name.replace(/[/\\]/g, '_');
  return name === '' || name === '.' || name === '..' ? 'file' : name;
}

// Whether `bytes` are a record (its first line, after a byte-order mark).
function isRecord(bytes) {
  const start = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
  return new TextDecoder().decode(bytes.subarray(start, start + 12)) === 'zolm-record ';
}

// The board among `files` and the records beside it: {board: {name, bytes}, files:
// name -> bytes} or {problem}. A file larger than any board or record is not read.
async function boardFiles(files) {
  const records = {};
  const boards = [];
  for (const file of files) {
    const name = fileName(file);
    if (file.size > RECORD_LIMIT)
      return { problem: `'${name}' is ${file.size} bytes, more than a board or a record holds (16 MiB): it was not opened.` };
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (isRecord(bytes)) records[name] = bytes;
    else boards.push({ name, bytes });
  }
  if (boards.length === 1) return { board: boards[0], files: records };
  return { problem: boards.length ? 'Choose one board at a time, with the record files it names.'
    : 'None of these files is a board: a board is a text of names, each with a link or a record file.' };
}

// The ranking of `board` ({name, bytes}) with `files` beside it, by an instance of the
// game module of its own; progress(done, total) as the entries are replayed. Resolves to
// {ranking} (the game module's "board" message) or {problem}.
function rankBoard(board, files, progress) {
  return new Promise((resolve) => {
    let ranking = null;
    const failed = (what) => resolve({ problem: `The board could not be ranked: ${what}` });
    createGameModule({
      tell(message) {
        if (message.kind === 'progress') progress(message.done, message.total);
        else if (message.kind === 'board') ranking = message;
        else if (message.kind === 'end')
          resolve(ranking ? { ranking } : { problem: message.message.trimEnd() || 'The board could not be ranked.' });
      },
      inflate: inflateRaw,
      print() {},
      printErr() {},
      onAbort: failed,
    }).then((module) => module.rankBoard(board.name, { ...files, [board.name]: board.bytes }),
      (error) => failed(error.message || error));
  });
}

// The first line of the ranking, as the terminal's.
function summary({ seed, ranked, apart, refused }) {
  if (seed === null) return `No game on the board replays: ${refused.length} refused.`;
  return `Seed ${seed}: ${plural(ranked.length, 'game', 'games')} ranked by replaying them, ` +
    `${apart.length} of another seed, ${refused.length} refused.`;
}

const ROWS_A_FRAME = 20;
// After the next frame is drawn.
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));

const COLUMNS = ['Rank', 'Name', 'Seed', 'Ended', 'Day', 'Date', 'Rating', 'Keys'];

// section: the board's (empty) section; side: {say(text, error), watch(bytes, seed),
// race(bytes, name)}.
export function createBoardView(section, side) {
  const input = element('input', { type: 'file', multiple: true, accept: '.txt,.rec,text/plain', hidden: true });
  const open = element('button', { type: 'button', textContent: 'Open board',
    title: 'Choose a board file, with the record files it names' });
  const text = element('textarea', { id: 'board-text', rows: 3, spellcheck: false,
    placeholder: 'alice https://…/#g=…' });
  const rank = element('button', { type: 'button', textContent: 'Rank pasted board' });
  const notice = element('p', { className: 'board-notice' });
  notice.setAttribute('role', 'status');
  const ranking = element('div', { className: 'board-ranking' });
  section.append(
    element('h2', { id: 'board-heading', textContent: 'Board' }),
    element('p', { className: 'help', textContent: 'A board is a text of names, each with a link or a record ' +
      'file (alice #g=…), one a line. Every game on it is replayed here, and ranked from its replay alone: won ' +
      'games first by fewest days, then the rest by their last rating.' }),
    element('p', { className: 'board-open' }, open, input),
    element('label', { htmlFor: 'board-text', textContent: 'Or paste a board:' }), text,
    element('p', {}, rank), notice, ranking);
  section.setAttribute('aria-labelledby', 'board-heading');

  let files = {};   // the record files given with the board shown
  let running = 0;  // the latest ranking asked for

  // An entry's record: its link unpacked, or its file as given.
  async function entryRecord(entry) {
    if (entry.file !== null) return { bytes: files[entry.file] };
    return recordOfCode(readFragment(entry.link.slice(entry.link.indexOf('#'))).code);
  }

  function actions(entry) {
    const made = ['Watch', 'Race'].map((label) => {
      const button = element('button', { type: 'button', textContent: label });
      button.dataset.action = label.toLowerCase();
      button.addEventListener('click', async () => {
        const { bytes, problem } = await entryRecord(entry);
        if (problem) side.say(problem, true);
        else if (label === 'Watch') side.watch(bytes, entry.seed);
        else side.race(bytes, `${entry.name}'s game`);
      });
      return button;
    });
    const group = element('div', { className: 'games-actions' }, ...made);
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', `${entry.name}'s game`);
    return group;
  }

  function table(caption) {
    return element('table', { className: 'board-table' },
      element('caption', { textContent: caption }),
      element('thead', {}, element('tr', {}, ...COLUMNS.map((name) => element('th', { scope: 'col', textContent: name })),
        element('th', { scope: 'col', textContent: 'Game' }))),
      element('tbody'));
  }

  function tableRow(row) {
    const cells = [row.rank, row.name, row.seed, row.outcome, row.day, row.date, `${row.rating_text}%`, row.keys];
    const tr = element('tr', {}, ...cells.map((value, i) =>
      element(i === 1 ? 'th' : 'td', { textContent: String(value), ...(i === 1 ? { scope: 'row' } : {}) })),
    element('td', {}, actions(row)));
    tr.dataset.line = row.line;
    return tr;
  }

  // The ranking, its rows added a few a frame: laying out a board of a hundred games at
  // once would hold the page up. Resolves to false when a newer ranking took its place.
  async function show(board, mine) {
    const lists = [[board.ranked, `The games of seed ${board.seed}`], [board.apart, 'Games of another seed, ranked apart']]
      .filter(([rows]) => rows.length).map(([rows, caption]) => [rows, table(caption)]);
    ranking.replaceChildren(...lists.map(([, made]) => made));
    if (board.refused.length) {
      ranking.append(element('h3', { textContent: 'Refused' }), element('ul', { className: 'board-refused' },
        ...board.refused.map((entry) => element('li', { textContent: `${entry.name} (line ${entry.line}): ${entry.reason}` }))));
    }
    for (const [rows, made] of lists) {
      for (let at = 0; at < rows.length; at += ROWS_A_FRAME) {
        if (at > 0) await nextFrame();
        if (mine !== running) return false;
        made.tBodies[0].append(...rows.slice(at, at + ROWS_A_FRAME).map(tableRow));
      }
    }
    return true;
  }

  async function ranked(given) {
    const mine = ++running;
    ranking.replaceChildren();
    if (given.problem) {
      notice.textContent = given.problem;
      return;
    }
    notice.textContent = 'Replaying the board\'s games…';
    const result = await rankBoard(given.board, given.files, (done, total) => {
      if (mine === running) notice.textContent = `Replaying the board's games: ${done + 1} of ${total}…`;
    });
    if (mine !== running) return;
    if (result.problem) {
      notice.textContent = result.problem;
      return;
    }
    files = given.files;
    if (await show(result.ranking, mine)) notice.textContent = summary(result.ranking);
  }

  open.addEventListener('click', () => input.click());
  input.addEventListener('change', async () => {
    const chosen = [...input.files];
    input.value = '';
    if (chosen.length) ranked(await boardFiles(chosen));
  });
  rank.addEventListener('click', () => {
    const bytes = encoder.encode(text.value);
    ranked(bytes.length > RECORD_LIMIT
      ? { problem: 'The board pasted is more than a board holds (16 MiB): it was not ranked.' }
      : { board: { name: PASTED, bytes }, files: {} });
  });
}
