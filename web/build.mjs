// Puts the site together in SITE_DIR (made anew) from the game module that the build
// linked in GAME_DIR (zolm.js and zolm.wasm) and the page's files in web/: the page's
// modules and the game module in one script (page.js), the wasm, the page's HTML and
// style, its icons and web app manifest, the copy of the page that works opened from
// disk (zolm-standalone.html: browsers load no ES modules and fetch nothing from file://
// pages, so it holds the page and the wasm in one file), and last the service worker,
// which names the version and the files it keeps.
//   node web/build.mjs GAME_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { iconPng } from './icons.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const [game, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node web/build.mjs GAME_DIR SITE_DIR');
  process.exit(2);
}
rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
copyFileSync(join(game, 'zolm.wasm'), join(site, 'zolm.wasm'));

// The page's own files, as they are.
// The page's own files, its scripts and style made smaller (terser, from npm, pinned;
// the sources in web/ are what to read).
let terser;
try {
  terser = createRequire(join(here, 'package.json'))('terser');
} catch {
  console.error('build: terser is not installed in web/node_modules: run npm ci --prefix web');
  process.exit(1);
}
const smaller = async (name, module) => {
  const result = await terser.minify(readFileSync(join(here, name), 'utf8'),
    { module, ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } });
  return result.code;
};
const minifiedCss = (css) => css.replace(/\/\*[^]*?\*\//g, '').replace(/\s+/g, ' ').replace(/\s*([{};,>])\s*/g, '$1');
writeFileSync(join(site, 'page.css'), minifiedCss(readFileSync(join(here, 'page.css'), 'utf8')));
writeFileSync(join(site, 'index.html'), readFileSync(join(here, 'index.html')));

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

// The page's ES modules as one classic script. Our modules keep to the forms below
// (relative imports of named or default bindings; exports of declarations, of a list
// or a default name), which is all this needs to read. `replace` maps a module's
// name to the source that stands in for it.
function bundle(entry, replace) {
  const seen = new Set();
  const done = new Map();  // in the order they are to run: every module after its imports
  const visit = (name) => {
    if (seen.has(name)) return;
    seen.add(name);
    // Our modules from their sources, the game module as the build linked it.
    let source = replace[name] ?? readFileSync(join(name === 'zolm.js' ? game : here, name), 'utf8');
    const exported = [];
    const imports = [];
    source = source.replace(/^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+'\.\/([\w.-]+)';[^\n]*$/gm,
      (_, single, names, from) => {
        imports.push(from);
        if (single) return `const ${single} = modules['${from}'].default;`;
        return `const { ${names.replace(/(\w+)\s+as\s+(\w+)/g, '$1: $2').trim()} } = modules['${from}'];`;
      });
    source = source.replace(/^export\s+((?:async\s+)?function\*?|const|let|class)\s+(\w+)/gm, (_, kind, id) => {
      exported.push(id);
      return `${kind} ${id}`;
    });
    source = source.replace(/^export\s+default\s+(\w+);/gm, (_, id) => {
      exported.push(`default: ${id}`);
      return '';
    });
    source = source.replace(/^export\s+\{([^}]*)\};/gm, (_, names) => {
      exported.push(...names.split(',').map((n) => n.trim().replace(/(\w+)\s+as\s+(\w+)/, '$2: $1')).filter(Boolean));
      return '';
    });
    if (/^\s*(import|export)\b/m.test(source)) throw new Error(`${name}: an import or export this bundler does not read`);
    source = source.replace(/\bimport\.meta\.url\b/g, 'document.baseURI');
    for (const from of imports) visit(from);
    done.set(name, `modules['${name}'] = (() => {\n${source}\nreturn { ${exported.join(', ')} };\n})();\n`);
  };
  visit(entry);
  return {
    script: `(() => {\n'use strict';\nconst modules = {};\n${[...done.values()].join('')}})();\n`,
    modules: [...done.keys()],
  };
}

const wasm = readFileSync(join(site, 'zolm.wasm')).toString('base64');
const wasmModule = `// The game's wasm, inside the page opened from disk.
const WASM = '${wasm}';
function bytes() {
  const text = atob(WASM);
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) out[i] = text.charCodeAt(i);
  return out;
}
export const compiledGame = WebAssembly.compile(bytes());
`;
// The page's modules and the game module as one script for the site: one request
// instead of a dozen on a first visit.
const page = bundle('main.js', {});
writeFileSync(join(site, 'page.js'), (await terser.minify(page.script,
  { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } })).code);
const { script, modules } = bundle('main.js', { 'wasm.js': wasmModule });
const css = readFileSync(join(here, 'page.css'), 'utf8');
let html = readFileSync(join(here, 'index.html'), 'utf8');
// The start script names the modules page.js holds: its list must be whole.
const start = /<script id="start">[^]*?<\/script>\n/.exec(html);
const unlisted = modules.filter((name) => !start || !start[0].includes(`'${name}'`));
if (!start || unlisted.length)
  throw new Error(`index.html: its start script does not name ${unlisted.join(', ') || 'the page'}`);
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
const worker = (await smaller('sw.js', false))
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace(/(["'])@FILES@\1/, JSON.stringify(['./', ...kept]));
if (worker.includes('@')) throw new Error('sw.js: its version or files were not filled in');
writeFileSync(join(site, 'sw.js'), worker);
