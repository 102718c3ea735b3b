// The page's address: ?seed=N (as --seed) and ?debug=0 or ?debug=1 (the text of the
// "debug" file: 1 shows the hidden counts). It names the game on the screen: the seed
// of a game the page started without one is put in it, and so is a record's.
export const PARAMETERS = ['seed', 'debug'];

// A debug value the game reads a number from.
const goodDebug = (text) => /^\s*[+-]?\d/.test(text);

// What the address asks for: its problems (unknown or repeated parameters), the
// game's options and the "debug" file's text.
export function readAddress(search = location.search) {
  const params = new URLSearchParams(search);
  const problems = [];
  for (const name of new Set(params.keys())) {
    if (!PARAMETERS.includes(name)) problems.push(`unknown parameter '${name}'`);
    else if (params.getAll(name).length > 1) problems.push(`parameter '${name}' is given more than once`);
  }
  const args = params.has('seed') ? ['--seed', params.get('seed')] : [];
  // No debug parameter: a "debug" file holding 0, so that a game starts.
  const debugText = params.has('debug') ? params.get('debug') : '0';
  return { problems, args, debugText };
}

export function describeProblems(problems) {
  const list = problems.join('; ');
  return `${list[0].toUpperCase()}${list.slice(1)}: the page knows only ?seed=N and ?debug=0 or ?debug=1.`;
}

// What a "debug" value the game could not read means in the page's terms.
export function explainDebug(text) {
  return `The address's debug value '${text}' is not a number: use ?debug=0 (the hidden counts ` +
    'off) or ?debug=1 (on), or leave it out.';
}

// The address of the game of `seed` (null: none yet), keeping a good debug value.
export function addressFor(seed) {
  const params = new URLSearchParams(location.search);
  const kept = new URLSearchParams();
  if (seed !== null) kept.set('seed', seed);
  const debug = params.getAll('debug');
  if (debug.length === 1 && goodDebug(debug[0])) kept.set('debug', debug[0]);
  const query = kept.toString();
  return location.pathname + (query ? '?' + query : '') + location.hash;
}

// The debug text a new game keeps: the address's when it is good, else 0.
export function newGameDebug() {
  const debug = new URLSearchParams(location.search).getAll('debug');
  return debug.length === 1 && goodDebug(debug[0]) ? debug[0] : '0';
}
