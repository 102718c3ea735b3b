// How a game ended, in the page's words, one place for each way. The game module tells
// a game's outcome ("won", "lost", "quit", "interrupted" with Ctrl-C; a story's days say
// "unfinished" while the game goes on):
//   over      the line under the screen says "Game over: " and this
//   label     the chart's table, on the row of the end
//   side      the viewer's line beside the screen, before " on day N, DATE"
//   result    Copy result's words, given "N days"
export const ENDINGS = {
  won: {
    over: 'you won: ZOLM reached a rating of 100%.', label: 'Won', side: 'Won',
    result: (days) => `won in ${days}`,
  },
  lost: {
    over: 'ZOLM is dead: its rating fell to 0%.', label: 'Lost', side: 'Lost: ZOLM is dead',
    result: (days) => `ZOLM died after ${days}`,
  },
  quit: {
    over: 'you quit the game.', label: 'Quit', side: 'Quit',
    result: (days) => `quit after ${days}`,
  },
  interrupted: { over: 'the game was ended with Ctrl-C. Continue takes it up again.' },
  unfinished: { result: (days) => `${days} played so far` },
};

// Whether the game is over in `outcome`: ended by the rules, not stopped or still going.
export const isOver = (outcome) => outcome === 'won' || outcome === 'lost' || outcome === 'quit';
