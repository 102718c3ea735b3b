// The line that says how far a long replay is ("Replaying: 41%"), on the screen while a
// record is played through, gone once it is done; a replay done within one slice never
// shows it. A screen reader hears it once, politely, as it appears: a percent said at
// every slice would drown everything else.
export const ANNOUNCED = 'Replaying the record.';

// line: the element shown; said: a polite live region, for the one announcement.
export function createProgress(line, said) {
  const running = new Set();  // the replays under way, each with its last percent

  function shown(replay) {
    line.textContent = `Replaying: ${replay.percent}%`;
    if (!line.hidden) return;
    line.hidden = false;
    said.textContent = ANNOUNCED;
  }

  // A replay begins: step(played, total) as it goes, end() once it is done (or given up).
  function begin() {
    const replay = { percent: 0 };
    running.add(replay);
    return {
      step(played, total) {
        if (!running.has(replay) || !(total > 0)) return;
        replay.percent = Math.min(99, Math.floor((100 * played) / total));
        shown(replay);
      },
      end() {
        running.delete(replay);
        if (running.size || line.hidden) return;
        line.hidden = true;
        said.textContent = '';
      },
    };
  }

  return {
    begin,
    // The result of run(step), a replay that calls step(played, total) as it goes, the
    // line shown while it runs.
    async during(run) {
      const replay = begin();
      try {
        return await run(replay.step);
      } finally {
        replay.end();
      }
    },
  };
}
