// What the page loads when it first needs it, after its first frame (a link opened, a
// game ended): the viewer, the chart and the game module's story.
export { createViewer } from './viewer.js';
export { createChart } from './chart.js';
export { openStory } from './story.js';
