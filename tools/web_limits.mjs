// The limit pages tools/measure_web.mjs sets the site beside: what a page cannot do
// better than, each written for the purpose and served like the site.
//  - blank: the colour question's line and nothing else, no script;
//  - wasm: fetches, compiles and instantiates the game's own wasm (do-nothing imports),
//    then paints the same line;
//  - dom: a plain DOM screen of 80x25 spans; given a game's screens (load(screens)), each
//    keydown writes the cells of the rows the next screen changes, timed as keyTimes.
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const QUESTION = 'Textcolor? (G)reen, (C)yan, G(r)ay.';
const HEAD = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>limit</title>
<link rel="icon" href="data:,">
<style>body { background: #000; color: #aaa; font: 16px/1.2 "DejaVu Sans Mono", monospace; }
.row { white-space: pre; height: 1.2em; }</style>`;

const BLANK = `${HEAD}
</head><body><div id="screen"><div class="row" elementtiming="screen">${QUESTION}</div></div></body></html>
`;

const WASM = `${HEAD}
<link rel="preload" href="zolm.wasm" as="fetch" crossorigin>
</head><body><div id="screen"></div>
<script>
// The game's wasm instantiated with do-nothing imports, then the first line painted.
WebAssembly.compileStreaming(fetch('zolm.wasm')).then((compiled) => {
  const imports = {};
  for (const { module, name, kind } of WebAssembly.Module.imports(compiled)) {
    imports[module] = imports[module] || {};
    imports[module][name] = kind === 'function' ? () => 0
      : kind === 'memory' ? new WebAssembly.Memory({ initial: 256 })
      : kind === 'table' ? new WebAssembly.Table({ initial: 1024, element: 'anyfunc' })
      : new WebAssembly.Global({ value: 'i32', mutable: true }, 0);
  }
  return WebAssembly.instantiate(compiled, imports);
}).then(() => {
  const line = document.createElement('div');
  line.className = 'row';
  line.setAttribute('elementtiming', 'screen');
  line.textContent = '${QUESTION}';
  document.getElementById('screen').append(line);
});
</script></body></html>
`;

// Screens as the transcripts give them: {text: 25 rows, color: 25 rows of a hex digit,
// "-" the default or "." a blank, per cell}.
const DOM = `${HEAD}
</head><body><div id="screen" tabindex="0"></div>
<script>
const cells = [];
const screenElement = document.getElementById('screen');
for (let row = 0; row < 25; row++) {
  const line = document.createElement('div');
  line.className = 'row';
  const spans = [];
  for (let column = 0; column < 80; column++) spans.push(line.appendChild(document.createElement('span')));
  cells.push(spans);
  screenElement.append(line);
}
let screens = [];
let shown = -1;
window.keyTimes = [];
function show(index) {
  const next = screens[index];
  const before = screens[shown];
  for (let row = 0; row < 25; row++) {
    if (before && before.text[row] === next.text[row] && before.color[row] === next.color[row]) continue;
    for (let column = 0; column < 80; column++) {
      cells[row][column].textContent = next.text[row][column];
      cells[row][column].className = 'c' + next.color[row][column];
    }
  }
  shown = index;
}
window.load = (all) => { screens = all; show(0); screenElement.focus(); };
addEventListener('keydown', () => {
  const start = performance.now();
  if (shown + 1 < screens.length) show(shown + 1);
  keyTimes.push(performance.now() - start);
});
</script></body></html>
`;

// The three pages, in folders of `dir` named as above; the wasm is the site's.
export function writeLimitPages(dir, wasmPath) {
  for (const [name, html] of Object.entries({ blank: BLANK, wasm: WASM, dom: DOM })) {
    mkdirSync(join(dir, name), { recursive: true });
    writeFileSync(join(dir, name, 'index.html'), html);
  }
  copyFileSync(wasmPath, join(dir, 'wasm', 'zolm.wasm'));
}
