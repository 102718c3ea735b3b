// The screen's size: its 80x25 cells and the line under it inside the window, as large
// as fits but no larger than LARGEST rem a character, so that zooming the page in makes
// the game larger (and out, smaller). The controls under it come into the window too
// where there is room (the page is then centred), else they are scrolled to. The line
// and the help scale with the game; the buttons keep their size. Fitted again whenever
// the window, the zoom or the controls change.
const LARGEST = 1.125;  // rem
const MARGIN = 8;       // px on each side (the game's padding)

// container: the game's box; inSight(): the element under the screen that must be seen
// with it (the line under it, or the viewer's controls).
export function fitScreen(screen, container, inSight) {
  let perPx = null;  // the screen's width and height for a font size of 1 px
  function measure() {
    const size = parseFloat(getComputedStyle(screen.element).fontSize);
    const box = screen.rowsElement.getBoundingClientRect();
    if (box.width > 0) perPx = { width: box.width / size, height: box.height / size };
  }
  function setFont(px) {
    container.style.setProperty('--font', `${px}px`);
  }
  function fit() {
    measure();
    if (!perPx) return;
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    // The game's box holds its margin.
    const width = document.documentElement.clientWidth;
    const height = Math.min(window.innerHeight, window.visualViewport ? window.visualViewport.height : Infinity);
    // What is around the screen depends on the width (the buttons wrap) and the font (the
    // help scales): tried from the largest size down until it all fits.
    let font = Math.min(LARGEST * rem, (width - 2 * MARGIN) / perPx.width);
    for (let tries = 0; tries < 8; tries++) {
      setFont(font);
      const box = container.getBoundingClientRect();
      const seen = Math.max(screen.element.getBoundingClientRect().bottom, inSight().getBoundingClientRect().bottom) -
        box.top + MARGIN;
      const over = Math.min(width / Math.max(box.width, container.scrollWidth), height / seen);
      if (over >= 1 || font <= 2) break;
      font = Math.max(2, font * Math.min(over, 0.99));
    }
    setFont(Math.floor(font * 8) / 8);
  }
  let pending = false;
  const soon = () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; fit(); });
  };
  window.addEventListener('resize', soon);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', soon);
  // A phone's bars coming and going change the window without always saying so.
  let seen = '';
  new ResizeObserver(() => {
    const size = `${window.innerWidth}x${window.innerHeight}`;
    if (size !== seen) { seen = size; soon(); }
  }).observe(document.documentElement);
  if (document.fonts) document.fonts.ready.then(fit);
  fit();
  return fit;
}
