// What the page loads when it first needs it, after its first frame (a link opened, a
// game ended, My games shown): the viewer, the chart, the game module's story and the
// list of kept games.
export { createViewer } from './viewer.js';
export { createChart } from './chart.js';
export { openStory } from './story.js';
export { createGameList } from './game-list.js';
