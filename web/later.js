// What the page loads when it first needs it, after its first frame (a link opened, a
// game ended, My games or the board shown): the viewer, the chart, the game module's
// story, the list of kept games and the board.
export { createViewer } from './viewer.js';
export { createChart } from './chart.js';
export { openStory } from './story.js';
export { createGameList } from './game-list.js';
export { createBoardView } from './board-view.js';
