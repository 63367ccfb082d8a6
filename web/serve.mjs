// Serves the built page folder on 127.0.0.1 only: `node web/serve.mjs DIR [PORT]` (port 0 picks a free one).
// Exported for the tests: serve(dir, port) -> Promise<{url, close}>.
import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    // Only files inside the folder: the normalised path must stay under it.
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let ok = file === root || file.startsWith(root + sep);
    try {
      ok = ok && statSync(file).isFile();
    } catch {
      ok = false;
    }
    if (!ok || request.method !== 'GET') {
      response.writeHead(404, {'content-type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    // The service worker is checked for updates on every start; the rest is versioned by it.
    response.writeHead(200, {'content-type': types[extname(file)] || 'application/octet-stream',
                             'cache-control': 'no-cache'});
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      done({url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((c) => server.close(c))});
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  const {url} = await serve(dir || '.', Number(port || 8080));
  console.log(`Tendrils is served at ${url}`);
}
