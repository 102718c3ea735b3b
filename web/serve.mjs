// A small static server for the built site, on 127.0.0.1 only.
//   node web/serve.mjs [SITE_DIR] [--port N]     (default build-web/site, port 8080; 0: any free)
// Also imported by the browser tests: serveSite(dir, port) resolves to the http.Server.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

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

export function serveSite(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      // Revalidated at every load, so a rebuilt site shows at once; unchanged, it is
      // not sent again.
      const modified = (await stat(file)).mtime.toUTCString();
      const headers = { 'Cache-Control': 'no-cache', 'Last-Modified': modified };
      if (request.headers['if-modified-since'] === modified) {
        response.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(file);
      headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8080;
  const here = fileURLToPath(new URL('.', import.meta.url));
  const dir = args[0] || join(here, '..', 'build-web', 'site');
  try {
    await readFile(join(dir, 'index.html'));
  } catch {
    console.error(`serve: no site in ${dir}: build it with cmake --preset web && cmake --build --preset web`);
    process.exit(1);
  }
  const server = await serveSite(dir, port).catch((error) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  console.log(`Serving ${resolve(dir)} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
