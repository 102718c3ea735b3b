// The page's address: ?seed=N (as --seed) and ?debug=TEXT (the "debug" file's text).
export const PARAMETERS = ['seed', 'debug'];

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
  return `${list[0].toUpperCase()}${list.slice(1)}: the page knows only ?seed=N and ?debug=TEXT.`;
}

// The address of a new game: a new seed, the same "debug" file.
export function newGameAddress() {
  const params = new URLSearchParams(location.search);
  const kept = new URLSearchParams();
  if (params.has('debug')) kept.set('debug', params.get('debug'));
  const query = kept.toString();
  return location.pathname + (query ? '?' + query : '') + location.hash;
}
