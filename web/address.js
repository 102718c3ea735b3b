// The page's address: ?seed=N (as --seed), ?daily (as --daily: the game of the day) and
// ?debug=0 or ?debug=1 (the text of the "debug" file: 1 shows the hidden counts). It
// names the game on the screen: the seed of a game the page started without one is put
// in it, and so is a record's.
export const PARAMETERS = ['seed', 'daily', 'debug'];

// A debug value the game reads a number from.
const goodDebug = (text) => /^\s*[+-]?\d/.test(text);

const LARGEST_SEED = 18446744073709551615n;
const goodSeed = (text) => /^\d{1,20}$/.test(text) && BigInt(text) <= LARGEST_SEED;

// What the address asks for: its problems (a parameter given twice, a seed that is not
// one, a seed with ?daily), in the address's own terms, the game's options and the
// "debug" file's text. Parameters the page does not know (those that apps add to links)
// are left out.
export function readAddress(search = location.search) {
  const params = new URLSearchParams(search);
  const problems = [];
  for (const name of PARAMETERS) {
    if (params.getAll(name).length > 1) problems.push(`The address gives ?${name} more than once.`);
  }
  const seed = params.get('seed');
  if (seed !== null && !goodSeed(seed)) {
    problems.push(`The address's seed '${seed}' is not a whole number from 0 to ${LARGEST_SEED}: ` +
      'use ?seed=N, or leave it out for a new game.');
  }
  if (seed !== null && params.has('daily'))
    problems.push('The address asks for ?seed= and ?daily together: the game of the day has its own seed.');
  const args = seed !== null ? ['--seed', seed] : params.has('daily') ? ['--daily'] : [];
  // No debug parameter: a "debug" file holding 0, so that a game starts.
  const debugText = params.has('debug') ? params.get('debug') : '0';
  return { problems, args, debugText };
}

export function describeProblems(problems) {
  return `${problems.join(' ')} The page knows ?seed=N, ?daily and ?debug=0 or ?debug=1.`;
}

// What a "debug" value the game could not read means in the page's terms.
export function explainDebug(text) {
  return `The address's debug value '${text}' is not a number: use ?debug=0 (the hidden counts ` +
    'off) or ?debug=1 (on), or leave it out.';
}

// The address of the game of `seed` (null: none yet), keeping a good debug value and
// nothing the page does not know.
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
