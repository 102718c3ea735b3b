// A small static server for the built site.
//   node web/serve.mjs [SITE_DIR] [--port N] [--host H]     (node web/serve.mjs --help)
// Also imported by the browser tests: serveSite(dir, port, host) resolves to the
// http.Server.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.rec': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.webmanifest', '.json', '.rec', '.txt']);

// Compressed once per file and change: file -> {modified, br, gzip}.
const packed = new Map();
function compressed(file, modified, body, encoding) {
  let entry = packed.get(file);
  if (!entry || entry.modified !== modified) {
    entry = { modified };
    packed.set(file, entry);
  }
  if (!entry[encoding]) {
    entry[encoding] = encoding === 'br'
      ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })
      : gzipSync(body, { level: 9 });
  }
  return entry[encoding];
}

// The encoding to send, from what the client accepts: br, then gzip, else none.
function encodingFor(accepted = '') {
  const offered = accepted.split(',').map((part) => {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    return { name: name.trim().toLowerCase(), q: q ? Number(q[1]) : 1 };
  });
  for (const name of ['br', 'gzip']) {
    const found = offered.find((o) => o.name === name || o.name === '*');
    if (found && found.q > 0) return name;
  }
  return null;
}

// The file of the site folder `root` that the decoded path names, or null when it
// would be outside it: a ".." part, an absolute path within the path ("//"), a
// backslash or a NUL.
function siteFile(root, path) {
  if (/[\\\0]|\/\//.test(path) || path.split('/').includes('..')) return null;
  const file = normalize(join(root, path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

export function serveSite(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    let path;
    try {
      // The path as sent, not as a URL parser would resolve its dots (%2e%2e too).
      const target = request.url.startsWith('/') ? request.url : new URL(request.url).pathname;
      path = decodeURIComponent(target.replace(/[?#].*/s, ''));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = siteFile(root, path);
    if (!file) {
      response.writeHead(403).end();
      return;
    }
    try {
      // Revalidated at every load, so a rebuilt site shows at once; unchanged, it is
      // not sent again.
      const modified = (await stat(file)).mtime.toUTCString();
      const headers = { 'Cache-Control': 'no-cache', 'Last-Modified': modified, Vary: 'Accept-Encoding' };
      if (request.headers['if-modified-since'] === modified) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = await readFile(file);
      headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
      const encoding = COMPRESSED.has(extname(file)) ? encodingFor(request.headers['accept-encoding']) : null;
      if (encoding) {
        body = compressed(file, modified, body, encoding);
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

const USAGE = `usage: node web/serve.mjs [SITE_DIR] [--port N] [--host H]

Serves the browser edition's site (default: build-web/site beside this folder) and
prints its address. Compressed files go to clients that accept them.

  --port N   the port, 0 to 65535 (default 8080; 0: any free port)
  --host H   the address to listen on (default 127.0.0.1, this machine only;
             0.0.0.0: every network the machine is on)
  --help     this help
`;

function fail(message) {
  console.error(`serve: ${message}\n${USAGE}`);
  process.exit(64);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let host = '127.0.0.1';
  let dir = null;
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--help' || arg === '-h') {
      process.stdout.write(USAGE);
      process.exit(0);
    } else if (arg === '--port') {
      const value = args[++i];
      if (value === undefined || !/^\d{1,5}$/.test(value) || Number(value) > 65535)
        fail(`--port takes a number from 0 to 65535, not ${value === undefined ? 'nothing' : `'${value}'`}`);
      port = Number(value);
    } else if (arg === '--host') {
      host = args[++i];
      if (!host) fail('--host takes an address');
    } else if (arg.startsWith('-')) {
      fail(`unknown option '${arg}'`);
    } else if (dir === null) {
      dir = arg;
    } else {
      fail(`one site folder only, not also '${arg}'`);
    }
  }
  const here = fileURLToPath(new URL('.', import.meta.url));
  dir = dir || join(here, '..', 'build-web', 'site');
  try {
    await readFile(join(dir, 'index.html'));
  } catch {
    console.error(`serve: no site in ${dir}: build it with cmake --preset web && cmake --build --preset web`);
    process.exit(1);
  }
  const server = await serveSite(dir, port, host).catch((error) => {
    const hint = error.code === 'EADDRINUSE'
      ? `: the port is taken; pick another with --port N (or --port 0 for any free one)` : `: ${error.message}`;
    console.error(`serve: cannot listen on ${host}:${port}${hint}`);
    process.exit(1);
  });
  const shown = host.includes(':') ? `[${host}]` : host;
  console.log(`Serving ${resolve(dir)} at http://${shown}:${server.address().port}/ (Ctrl-C stops)`);
}
