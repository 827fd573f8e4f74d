// A static server for the site on 127.0.0.1, as any static host serves it: the right types,
// gzip when the browser asks, validators (ETag: a file asked for again unchanged is a 304), and
// a switch that makes it answer nothing (the network off). It counts what it sends.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize} from 'node:path';
import {createHash} from 'node:crypto';
import {gzipSync} from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

export async function serve(root, {port = 0} = {}) {
  const state = {offline: false, requests: [], bytes: 0};
  const zipped = new Map();
  const server = createServer(async (req, res) => {
    if (state.offline) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://x');
    let path = decodeURIComponent(url.pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root))) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      let body = await readFile(file);
      const etag = '"' + createHash('sha1').update(body).digest('hex').slice(0, 16) + '"';
      const headers = {'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache', 'ETag': etag};
      if (req.headers['if-none-match'] === etag) {
        state.requests.push(path);
        res.writeHead(304, headers).end();
        return;
      }
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!zipped.has(file) || zipped.get(file).size !== body.length)
          zipped.set(file, {size: body.length, gz: gzipSync(body, {level: 9})});
        body = zipped.get(file).gz;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      state.requests.push(path);
      state.bytes += body.length;
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
    }
  });
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  const address = `http://127.0.0.1:${server.address().port}/`;
  return {
    address, state,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}
