// A small static server for the web build on 127.0.0.1. Run directly
// (make web-run) it serves a build folder and prints pegwick's address:
//   node web-serve.mjs <build folder> [port]
import { createServer } from 'node:http';
import { readFile } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.css': 'text/css',
};

// Serves the files under `root` on 127.0.0.1; port 0 takes a free one.
// Resolves to { server, origin }.
export function serve(root, port = 0) {
  root = resolve(root);
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
      response.writeHead(403).end();
      return;
    }
    readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}` });
    });
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const root = resolve(process.argv[2] || 'build-web');
  const port = Number(process.argv[3] || process.env.WEB_PORT || 8000);
  const { origin } = await serve(root, port);
  console.log(`serving ${root} (Ctrl+C stops)`);
  console.log('examples: ' + ['gallery', 'input', 'palettes', 'tilemap'].map((n) => `${origin}/${n}/`).join(' '));
  console.log(`pegwick: ${origin}/pegwick/`);
}
