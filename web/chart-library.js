// The chart library (uPlot, from npm, pinned in package-lock.json), fetched only when a
// chart is first shown, long after the game's first frame. The copy of the page that
// works opened from disk has its own version of this module, with the library inside.
let loading = null;

export function loadChartLibrary() {
  loading ??= new Promise((resolve, reject) => {
    document.head.append(Object.assign(document.createElement('link'), {
      rel: 'stylesheet', href: new URL('uplot.min.css', import.meta.url).href,
    }));
    const script = Object.assign(document.createElement('script'), {
      src: new URL('uplot.min.js', import.meta.url).href,
    });
    script.addEventListener('load', () => resolve(window.uPlot));
    script.addEventListener('error', () => {
      loading = null;  // tried again with the next chart
      reject(new Error('the chart library could not be loaded'));
    });
    document.head.append(script);
  });
  return loading;
}
