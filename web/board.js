// Board: a text of names and games, a link or a record file each, that anyone can keep
// in a chat or a wiki; the game module ranks it from the games' replays alone, as
// `zolm --board` does (board-view.js). Its button shows the section; what it needs is
// loaded when it is first shown.

// side: {toggle (the Board button), section, say(text, error), watch(bytes, seed) and
// race(bytes, name) (an entry's game in the viewer, or raced)}.
export function attachBoard(side) {
  const { toggle, section } = side;
  let loading = null;
  let shown = false;
  async function show(open) {
    shown = open;
    section.hidden = !open;
    toggle.setAttribute('aria-expanded', String(open));
    if (!open) return;
    loading ??= import('./later.js').then((later) => later.createBoardView(section, side));
    try {
      await loading;
    } catch (error) {
      loading = null;
      side.say(`The board could not be loaded: ${error.message || error}`, true);
      return;
    }
    section.scrollIntoView({ block: 'nearest' });
  }
  toggle.addEventListener('click', () => show(!shown));
}
