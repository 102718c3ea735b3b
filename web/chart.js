// The days of a game as a chart of the rating and the fan loyalty of each morning, the
// uploads marked between the morning of their day and the next, and beside it the same
// figures as a table, for whoever would rather read them (and for screen readers: the
// chart itself is a picture). The chart library is loaded the first time one is shown.
import { loadChartLibrary } from './chart-library.js';
import { ENDINGS } from './endings.js';

const COLOURS = { rating: '#55FF55', loyalty: '#55FFFF', upload: '#FFFF55', axis: '#AAAAAA', grid: '#333333' };

function cell(tag, text) {
  return Object.assign(document.createElement(tag), { textContent: text });
}

// The points of the chart: each morning at its day, an upload half a day after the
// morning of its day, the end of a finished game half a day after its last morning.
export function chartPoints(history) {
  const points = history.days.map((d, i) => ({ x: i + 1, rating: d.rating, loyalty: d.fan_loyalty, figures: d }));
  const uploads = [];
  history.days.forEach((d, i) => {
    if (!d.uploads) return;
    const next = history.days[i + 1] || history.last || d;
    uploads.push({ x: i + 1.5, y: (d.rating + next.rating) / 2, count: d.uploads });
  });
  const end = history.outcome !== 'unfinished' && history.last && history.days.length
    ? { x: history.days.length + 0.5, rating: history.last.rating, loyalty: history.last.fan_loyalty, figures: history.last }
    : null;
  return { points, uploads, end };
}

// section: the chart's (empty) element. Returns {show(history, today), hide()}.
export function createChart(section) {
  const plotBox = Object.assign(document.createElement('div'), { className: 'plot' });
  const caption = cell('figcaption', 'Rating and fan loyalty of each morning; a yellow dot: an upload that day.');
  const figure = document.createElement('figure');
  figure.append(plotBox, caption);
  const table = document.createElement('table');
  const tableBox = Object.assign(document.createElement('div'), { className: 'days-table', tabIndex: 0 });
  tableBox.setAttribute('role', 'region');
  tableBox.setAttribute('aria-label', 'The figures of each morning');
  tableBox.append(table);
  section.append(figure, tableBox);
  section.hidden = true;

  let plot = null;
  let shown = null;  // the history shown
  let rows = [];

  function drawTable(history) {
    table.replaceChildren();
    table.append(cell('caption', 'Each morning'));
    const head = document.createElement('tr');
    for (const name of ['Day', 'Date', 'Rating', 'Fan loyalty', 'Version', 'Uploads'])
      head.append(Object.assign(cell('th', name), { scope: 'col' }));
    table.createTHead().append(head);
    const body = table.createTBody();
    rows = history.days.map((d, i) => {
      const row = document.createElement('tr');
      row.append(Object.assign(cell('th', String(i + 1)), { scope: 'row' }), cell('td', d.date),
        cell('td', `${d.rating_text}%`), cell('td', d.fan_loyalty_text), cell('td', d.version_text),
        cell('td', String(d.uploads)));
      body.append(row);
      return row;
    });
    const { end } = chartPoints(history);
    if (end) {
      const row = document.createElement('tr');
      row.append(Object.assign(cell('th', ENDINGS[history.outcome].label), { scope: 'row' }), cell('td', end.figures.date),
        cell('td', `${end.figures.rating_text}%`), cell('td', end.figures.fan_loyalty_text),
        cell('td', end.figures.version_text), cell('td', ''));
      body.append(row);
    }
  }

  async function drawPlot(history) {
    let uPlot;
    try {
      // Not before the screen shown with it has been painted.
      await new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 0)));
      uPlot = await loadChartLibrary();
    } catch (_) {
      caption.textContent = 'The chart could not be loaded; the table has its figures.';
      return;
    }
    if (shown !== history) return;
    const { points, uploads, end } = chartPoints(history);
    const all = [...points, ...(end ? [end] : [])];
    const xs = [...new Set([...all.map((p) => p.x), ...uploads.map((u) => u.x)])].sort((a, b) => a - b);
    const at = (list, key) => xs.map((x) => { const p = list.find((q) => q.x === x); return p ? p[key] : null; });
    const data = [xs, at(all, 'rating'), at(all, 'loyalty'), at(uploads, 'y')];
    const top = Math.max(100, ...all.map((p) => Math.max(p.rating, p.loyalty)));
    const bottom = Math.min(0, ...all.map((p) => Math.min(p.rating, p.loyalty)));
    const axis = { stroke: COLOURS.axis, grid: { stroke: COLOURS.grid, width: 1 }, ticks: { stroke: COLOURS.grid } };
    const percent = (u, v) => (v === null || v === undefined ? '-' : `${v.toFixed(1)}%`);
    const options = {
      width: Math.max(200, plotBox.clientWidth),
      height: 220,
      scales: { x: { time: false }, y: { range: [bottom, top] } },
      axes: [{ ...axis, label: 'Day' }, { ...axis, values: (u, values) => values.map((v) => `${v}%`) }],
      series: [
        { label: 'Day', value: (u, v) => (v === null || v === undefined ? '-' : Number.isInteger(v) ? String(v) : `${Math.floor(v)}, later`) },
        { label: 'Rating', stroke: COLOURS.rating, width: 2, spanGaps: true, value: percent },
        { label: 'Fan loyalty', stroke: COLOURS.loyalty, width: 2, spanGaps: true,
          value: (u, v) => (v === null || v === undefined ? '-' : v.toFixed(2)) },
        { label: 'Upload', stroke: COLOURS.upload, fill: COLOURS.upload, paths: () => null,
          points: { show: true, size: 8, fill: COLOURS.upload }, value: (u, v) => (v === null || v === undefined ? '-' : 'yes') },
      ],
      legend: { show: true },
    };
    if (plot) plot.destroy();
    plotBox.replaceChildren();
    plot = new uPlot(options, data, plotBox);
  }

  const resize = new ResizeObserver(() => {
    if (plot && plotBox.clientWidth && Math.abs(plot.width - plotBox.clientWidth) > 1)
      plot.setSize({ width: Math.max(200, plotBox.clientWidth), height: 220 });
  });
  resize.observe(plotBox);

  return {
    // The days of `history` (the game module's figures), the morning of `today` (from
    // 1; 0: none) picked out in the table. Resolves once the chart is drawn.
    show(history, today = 0) {
      let drawing = Promise.resolve();
      if (shown !== history) {
        shown = history;
        section.hidden = false;
        drawTable(history);
        drawing = drawPlot(history);
      }
      rows.forEach((row, i) => {
        if (i + 1 === today) row.setAttribute('aria-current', 'true');
        else row.removeAttribute('aria-current');
      });
      return drawing;
    },
    hide() {
      shown = null;
      section.hidden = true;
    },
    get shown() { return !section.hidden; },
    get drawn() { return plot !== null && !section.hidden; },
  };
}
