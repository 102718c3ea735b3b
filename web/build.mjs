// Puts the site together in SITE_DIR (made anew) from the game module that the build
// linked in GAME_DIR (zolm.js and zolm.wasm) and the page's files in web/. The page's
// ES modules are bundled by esbuild with the two configurations below, SITE and DISK,
// and its output made smaller still by terser (TERSER: about 4% less gzipped than
// esbuild's minifying alone); both from npm, pinned in package-lock.json. The rest is
// copied or drawn here: the wasm,
// the chart library, the HTML and style, the icons and web app manifest, and last the
// service worker, which names the version and the files it keeps.
//   node web/build.mjs GAME_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { iconPng } from './icons.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const [game, site] = process.argv.slice(2).map((dir) => dir && resolve(dir));
if (!site) {
  console.error('usage: node web/build.mjs GAME_DIR SITE_DIR');
  process.exit(2);
}
let esbuild;
let terser;
try {
  const require = createRequire(join(here, 'package.json'));
  esbuild = require('esbuild');
  terser = require('terser');
} catch {
  console.error('build: esbuild or terser is not installed in web/node_modules: run npm ci --prefix web');
  process.exit(1);
}
const read = (name) => readFileSync(join(here, name), 'utf8');
const chartLibrary = {  // uPlot, as npm brought it
  js: readFileSync(join(here, 'node_modules', 'uplot', 'dist', 'uPlot.iife.min.js'), 'utf8'),
  css: readFileSync(join(here, 'node_modules', 'uplot', 'dist', 'uPlot.min.css'), 'utf8'),
};

// The game module is not in web/ but where the build linked it.
const gameModule = {
  name: 'the game module',
  setup(build) {
    build.onResolve({ filter: /^\.\/zolm\.js$/ }, () => ({ path: join(game, 'zolm.js') }));
  },
};

// Modules put in place of the page's own of the same names.
const standIns = (modules) => ({
  name: 'stand-ins',
  setup(build) {
    build.onResolve({ filter: /^\.\/[\w.-]+$/ }, ({ path }) =>
      (path.slice(2) in modules ? { path: path.slice(2), namespace: 'stand-in' } : undefined));
    build.onLoad({ filter: /.*/, namespace: 'stand-in' }, ({ path }) => ({ contents: modules[path], loader: 'js' }));
  },
});

// The site: main.js and all it imports, as ES modules made small. What main.js imports
// at once is in page.js and the chunks it shares with what comes later, fetched with
// the page (index.html's first script preloads them); what it imports with import()
// (later.js: the viewer, the chart, the story) comes when first needed.
const SITE = {
  entryPoints: { page: join(here, 'main.js') },
  bundle: true,
  splitting: true,
  format: 'esm',
  target: 'es2020',
  minify: true,
  legalComments: 'none',
  charset: 'utf8',
  entryNames: '[name]',
  chunkNames: '[name]-[hash]',
  outdir: site,
  write: false,  // written once terser is done with them
  metafile: true,
  plugins: [gameModule],
};

// The copy of the page that works opened from disk (zolm-standalone.html): browsers load
// no ES modules and fetch nothing from file:// pages, so every module, those loaded
// later too, goes into one classic script, with the wasm and the chart library inside
// (wasm.js and chart-library.js have stand-ins of their own here).
const DISK = {
  entryPoints: [join(here, 'main.js')],
  bundle: true,
  format: 'iife',
  target: 'es2020',
  minify: true,
  legalComments: 'none',
  charset: 'utf8',
  write: false,
  define: { 'import.meta.url': 'document.baseURI' },
};

// The last pass over each script: `module` for the site's, not for the copy for disk's
// nor the service worker.
// Made anew for each script: terser writes its defaults into the options it is given.
const TERSER = (module) => ({ module, ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } });
const smaller = async (code, module) => (await terser.minify(code, TERSER(module))).code;

rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
copyFileSync(join(game, 'zolm.wasm'), join(site, 'zolm.wasm'));

// ---- the site's scripts, style and HTML ----

const { metafile, outputFiles } = await esbuild.build(SITE);
for (const file of outputFiles) writeFileSync(file.path, await smaller(file.text, true));
// page.js and the chunks it imports at once, for the page's first script to preload.
const outputs = Object.fromEntries(Object.entries(metafile.outputs).map(([path, output]) => [basename(path), output]));
const firstScripts = ['page.js'];
for (const name of firstScripts) {
  for (const { path, kind } of outputs[name].imports)
    if (kind === 'import-statement' && !firstScripts.includes(basename(path))) firstScripts.push(basename(path));
}
const css = (await esbuild.transform(read('page.css'), { loader: 'css', minify: true })).code;
writeFileSync(join(site, 'page.css'), css);
let html = read('index.html');
if (!html.includes("'@SCRIPTS@'")) throw new Error('index.html: its first script does not name the page\'s scripts');
writeFileSync(join(site, 'index.html'), html.replace("'@SCRIPTS@'", () => JSON.stringify(firstScripts)));

// The chart library, fetched only when a chart is first shown (chart-library.js).
writeFileSync(join(site, 'uplot.min.js'), chartLibrary.js);
writeFileSync(join(site, 'uplot.min.css'), chartLibrary.css);

// ---- installable: icons and the manifest ----

writeFileSync(join(site, 'icon-32.png'), iconPng(32));
writeFileSync(join(site, 'icon-192.png'), iconPng(192));
writeFileSync(join(site, 'icon-512.png'), iconPng(512));
writeFileSync(join(site, 'icon-maskable-512.png'), iconPng(512, 0.6));
writeFileSync(join(site, 'zolm.webmanifest'), `${JSON.stringify({
  name: 'Zarvotek: the life of the ZOLM programmer',
  short_name: 'Zarvotek',
  description: 'A text-mode game: the working life of the programmer of the roguelike ZOLM.',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: '#000000',
  theme_color: '#000000',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
}, null, 2)}\n`);

// ---- the page from disk ----

const wasm = readFileSync(join(site, 'zolm.wasm')).toString('base64');
const disk = await esbuild.build({
  ...DISK,
  plugins: [gameModule, standIns({
    'wasm.js': `// The game's wasm, inside the page opened from disk.
const WASM = '${wasm}';
function bytes() {
  const text = atob(WASM);
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i);
  return out;
}
export const compiledGame = WebAssembly.compile(bytes());
`,
    'chart-library.js': `// The chart library, inside the page opened from disk: run when a chart is first shown.
let library = null;
export function loadChartLibrary() {
  if (!library) {
    const style = document.createElement('style');
    style.textContent = ${JSON.stringify(chartLibrary.css)};
    document.head.append(style);
    library = (function () {
${chartLibrary.js}
return uPlot;
    })();
  }
  return Promise.resolve(library);
}
`,
  })],
});
const script = await smaller(disk.outputFiles[0].text, false);
const start = /<script id="start">[^]*?<\/script>\n/.exec(html);
if (!start) throw new Error('index.html: no first script to leave out of the copy for disk');
html = html
  .replace(start[0], '')
  .replace('<link rel="stylesheet" href="page.css">', () => `<style>\n${css}</style>`)
  .replace('</body>', () => `<script>\n${script.replace(/<\/(script)/gi, '<\\/$1')}</script>\n</body>`);
if (html.includes('href="page.css"')) throw new Error('index.html: no stylesheet link to put the style in');
writeFileSync(join(site, 'zolm-standalone.html'), html, 'utf8');

// ---- offline: the service worker, with the version of everything above ----

const kept = readdirSync(site).filter((name) => !['sw.js', 'zolm-standalone.html'].includes(name)).sort();
const hash = createHash('sha256');
for (const name of kept) hash.update(`${name}\0`).update(readFileSync(join(site, name)));
const worker = (await smaller(read('sw.js'), false))
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace(/(["'])@FILES@\1/, JSON.stringify(['./', ...kept]));
if (worker.includes('@')) throw new Error('sw.js: its version or files were not filled in');
writeFileSync(join(site, 'sw.js'), worker);
