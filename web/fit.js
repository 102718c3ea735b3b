// The screen's size: its 80x25 cells and everything under it inside the window, centred,
// as large as fits but no larger than LARGEST rem a character, so that zooming the page
// in makes the game larger (and out, smaller) wherever it fits. The line under the
// screen and the help scale with it; the buttons keep their size. Fitted again whenever
// the window, the zoom or the controls change.
const LARGEST = 1.125;  // rem
const MARGIN = 8;       // px on each side

export function fitScreen(screen, container) {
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
    const width = document.documentElement.clientWidth - 2 * MARGIN;
    const height = window.innerHeight - 2 * MARGIN;
    let font = Math.min(LARGEST * rem, width / perPx.width);
    // What is under the screen depends on the width (the buttons wrap) and the font (the
    // help scales): tried until it fits.
    for (let tries = 0; tries < 4; tries++) {
      setFont(font);
      const other = container.getBoundingClientRect().height - screen.element.getBoundingClientRect().height;
      const fits = (height - other) / perPx.height;
      if (fits >= font) break;
      font = Math.max(fits, 1);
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
  if (document.fonts) document.fonts.ready.then(fit);
  fit();
  return fit;
}
