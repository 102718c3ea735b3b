// The site's small server: --help, a checked --port, a port already taken, files
// compressed for clients that accept it (brotli, then gzip), plain for the others, and
// nothing outside the site folder served.
//   node tests/web/serve.test.mjs [SITE_DIR]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { siteDir, sourceDir } from './harness.mjs';
import { serveSite } from '../../web/serve.mjs';

const serve = (...args) => spawnSync(process.execPath, [join(sourceDir, 'web', 'serve.mjs'), ...args],
  { encoding: 'utf8', timeout: 10000 });

test('--help, and a bad --port or option is refused with the usage', () => {
  const help = serve('--help');
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^usage: node web\/serve\.mjs \[SITE_DIR\] \[--port N\] \[--host H\]/);
  for (const [args, said] of [
    [['--port', 'eighty'], /--port takes a number from 0 to 65535, not 'eighty'/],
    [['--port', '65536'], /not '65536'/],
    [['--port'], /not nothing/],
    [['--colour'], /unknown option '--colour'/],
  ]) {
    const run = serve(siteDir, ...args);
    assert.equal(run.status, 64, args.join(' '));
    assert.match(run.stderr, said);
    assert.match(run.stderr, /usage:/);
  }
});

test('a port already taken: says how to pick another', async () => {
  const taken = await serveSite(siteDir, 0);
  try {
    const run = serve(siteDir, '--port', String(taken.address().port));
    assert.equal(run.status, 1);
    assert.match(run.stderr, /the port is taken; pick another with --port N/);
  } finally {
    taken.close();
  }
});

function get(port, path, encoding) {
  return new Promise((done, fail) => {
    const headers = encoding ? { 'Accept-Encoding': encoding } : {};
    request({ host: '127.0.0.1', port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

test('compressed for those who accept it', async () => {
  const server = await serveSite(siteDir, 0);
  try {
    const port = server.address().port;
    const wasm = readFileSync(join(siteDir, 'zolm.wasm'));
    const cases = [
      ['br, gzip', 'br', brotliDecompressSync],
      ['gzip, deflate', 'gzip', gunzipSync],
      ['br;q=0, gzip', 'gzip', gunzipSync],
      ['identity', undefined, (b) => b],
      [null, undefined, (b) => b],
    ];
    for (const [accepted, sent, decode] of cases) {
      const { headers, body } = await get(port, '/zolm.wasm', accepted);
      assert.equal(headers['content-encoding'], sent, String(accepted));
      assert.ok(decode(body).equals(wasm), String(accepted));
      assert.equal(headers['content-type'], 'application/wasm');
    }
    const png = await get(port, '/icon-192.png', 'br');
    assert.equal(png.headers['content-encoding'], undefined, 'pictures are sent as they are');
  } finally {
    server.close();
  }
});

test('nothing outside the site: a sibling folder of a like name, encoded dots and slashes, absolute paths', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'zolm-serve-'));
  mkdirSync(join(dir, 'site'));
  mkdirSync(join(dir, 'site-old'));
  writeFileSync(join(dir, 'site', 'index.html'), 'the site\n');
  writeFileSync(join(dir, 'site-old', 'x'), 'not the site\n');
  writeFileSync(join(dir, 'secret'), 'not the site\n');
  const server = await serveSite(join(dir, 'site'), 0);
  try {
    const port = server.address().port;
    const cases = [
      ['/', 200], ['/index.html', 200], ['/nothing', 404],
      ['/..%2Fsite-old%2Fx', 403], ['/%2e%2e/site-old/x', 403], ['/%2E%2E%2Fsecret', 403], ['/a/%2e%2e/%2e%2e/secret', 403],
      [`/${encodeURIComponent(join(dir, 'secret'))}`, 403], ['/%2F%2Fsecret', 403], ['/..%5Csecret', 403], ['/x%00.html', 403],
      ['/%', 400],
    ];
    for (const [path, status] of cases) {
      const { status: got, body } = await get(port, path);
      assert.equal(got, status, path);
      assert.doesNotMatch(body.toString(), /not the site/, path);
    }
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
