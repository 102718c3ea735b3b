// The screen's size: the largest whole font size at which its 80x25 cells and the
// controls under it fit the window, again whenever the window changes.
const SMALLEST = 6;
const LARGEST = 72;

export function fitScreen(screen, below) {
  const element = screen.element;
  function fit() {
    const size = parseFloat(getComputedStyle(element).fontSize);
    const box = screen.rowsElement.getBoundingClientRect();
    const width = window.innerWidth - 24;
    const height = window.innerHeight - below.reduce((sum, e) => sum + e.offsetHeight, 0) - 40;
    const fits = Math.floor(Math.min(width / (box.width / size), height / (box.height / size)));
    element.style.fontSize = `${Math.max(SMALLEST, Math.min(fits, LARGEST))}px`;
  }
  let pending = false;
  window.addEventListener('resize', () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; fit(); });
  });
  if (document.fonts) document.fonts.ready.then(fit);
  fit();
  return fit;
}
