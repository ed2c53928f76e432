#!/usr/bin/env node
// Serves the web build (a static folder) over http, for playing on this
// machine or on a phone on the same network, and for the browser tests.
//   node serve.js FOLDER [--port N] [--host ADDRESS]
// The default host is 127.0.0.1 (this machine only); --host 0.0.0.0 lets
// other devices of the network in. Port 0 takes a free one. Prints the
// addresses, one "http://..." a line, then serves until stopped.
//
// With --lan anyone on the network can send it anything, so every request is
// answered and none can stop it: a malformed path is 400, a method other than
// GET or HEAD 405, what lies outside the folder (through a symlink too) 403,
// what cannot be read 403 or 404. Files are sent with an ETag (304 for a
// matching If-None-Match), precompressed (FILE.br, FILE.gz beside them, made
// at build time) when the browser takes it, with nosniff and a content
// security policy the game runs under. Slow or half-open connections are cut
// after a few seconds, so they cannot hold every file handle.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.wav': 'audio/wav',
  '.opus': 'audio/ogg', '.ogg': 'audio/ogg', '.txt': 'text/plain; charset=utf-8',
};

// The game needs its own files, WebAssembly, blob: pictures (the SVG art it
// reads from its packed content) and inline styles; nothing from elsewhere.
const CSP = ["default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
             "img-src 'self' blob: data:", "font-src 'self'", "connect-src 'self'", "media-src 'self' blob:",
             "worker-src 'self'", "manifest-src 'self'", "object-src 'none'", "base-uri 'none'",
             "frame-ancestors 'none'", "form-action 'none'"].join('; ');

const COMMON = { 'X-Content-Type-Options': 'nosniff', 'Content-Security-Policy': CSP,
                 'Referrer-Policy': 'no-referrer', 'Cross-Origin-Opener-Policy': 'same-origin' };

// The encodings we keep precompressed, best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name.trim().toLowerCase());
  }
  return out;
}

// The request's path inside the folder, or null when it is malformed (bad
// percent-encoding, NUL or other control bytes, a backslash).
function requestPath(url) {
  let rel;
  try {
    rel = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch (e) {
    return null;
  }
  if (/[\x00-\x1f\x7f\\]/.test(rel) || !rel.startsWith('/')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  return rel;
}

function inside(root, file) { return file === root || file.startsWith(root + path.sep); }

function serve(root, { port = 8080, host = '127.0.0.1', headersTimeout = 10000, requestTimeout = 30000,
                       idleTimeout = 30000, maxConnections = 512 } = {}) {
  root = fs.realpathSync(root);
  const server = http.createServer({ connectionsCheckingInterval: Math.min(1000, headersTimeout), headersTimeout,
                                     requestTimeout, maxHeaderSize: 16384 }, (req, res) => {
    const fail = (code, text) => {
      if (res.headersSent) { res.destroy(); return; }
      res.writeHead(code, Object.assign({ 'Content-Type': 'text/plain; charset=utf-8' }, COMMON,
                                        code === 405 ? { Allow: 'GET, HEAD' } : {}));
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
    const rel = requestPath(req.url);
    if (rel === null) return fail(400, 'bad request');
    const wanted = path.join(root, path.normalize(rel));
    if (!inside(root, wanted)) return fail(403, 'forbidden');
    send(req, res, wanted, rel, fail).catch(() => fail(500, 'server error'));
  });
  server.timeout = idleTimeout;  // a connection that sends nothing for this long is closed
  server.keepAliveTimeout = 5000;
  server.maxConnections = maxConnections;
  server.on('clientError', (err, socket) => {
    const status = err.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large'
                 : err.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
    // The answer, then the connection goes whatever the other side does.
    if (socket.writable && !socket.destroyed) {
      socket.end('HTTP/1.1 ' + status + '\r\nConnection: close\r\nContent-Length: 0\r\n\r\n', () => socket.destroy());
      setTimeout(() => socket.destroy(), 1000).unref();
    } else {
      socket.destroy();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.removeListener('error', reject);
      server.on('error', (e) => console.error('serve.js: ' + e.message));
      resolve(server);
    });
  });

  // Opens `file` (resolved, and still inside the folder), or null with the status to answer.
  async function openInside(file) {
    let real;
    try {
      real = await fs.promises.realpath(file);
    } catch (e) {
      return { status: e.code === 'EACCES' ? 403 : 404 };
    }
    if (!inside(root, real)) return { status: 403 };
    let fh;
    try {
      fh = await fs.promises.open(real, 'r');
    } catch (e) {
      return { status: e.code === 'EACCES' || e.code === 'EPERM' ? 403 : 404 };
    }
    const st = await fh.stat().catch(() => null);
    if (!st || !st.isFile()) { await fh.close(); return { status: 404 }; }
    return { fh, st };
  }

  async function send(req, res, file, rel, fail) {
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    const plain = await openInside(file);
    if (!plain.fh) return fail(plain.status, plain.status === 403 ? 'forbidden' : 'not found: ' + rel);
    // A precompressed copy when the browser takes it.
    const takes = accepted(req.headers['accept-encoding']);
    let chosen = plain, encoding = null;
    for (const [name, ext] of ENCODINGS) {
      if (!takes.has(name)) continue;
      const c = await openInside(file + ext);
      if (c.fh) { chosen = c; encoding = name; break; }
    }
    if (chosen !== plain) await plain.fh.close();
    const st = chosen.st;
    const etag = '"' + st.size.toString(16) + '-' + Math.floor(st.mtimeMs).toString(16) + (encoding ? '-' + encoding : '') + '"';
    const headers = Object.assign({ 'Content-Type': type, ETag: etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding',
                                    'Last-Modified': st.mtime.toUTCString() }, COMMON);
    if (encoding) headers['Content-Encoding'] = encoding;
    const match = req.headers['if-none-match'];
    if (match && match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag || t.trim() === '*')) {
      await chosen.fh.close();
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { await chosen.fh.close(); res.end(); return; }
    const stream = chosen.fh.createReadStream();
    stream.on('error', () => res.destroy());
    res.on('close', () => stream.destroy());
    stream.pipe(res);
  }
}

function addresses(server, host) {
  const port = server.address().port;
  const out = ['http://localhost:' + port + '/'];
  if (host === '0.0.0.0' || host === '::') {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) out.push('http://' + a.address + ':' + port + '/');
  }
  return out;
}

module.exports = { serve, addresses, CSP };

if (require.main === module) {
  const args = process.argv.slice(2);
  let root = null, port = 8080, host = '127.0.0.1';
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else if (!root) root = args[i];
    else { console.error('serve.js: unexpected ' + args[i]); process.exit(2); }
  }
  if (!root || !Number.isInteger(port) || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: serve.js FOLDER [--port N] [--host ADDRESS]  (FOLDER holds the web build: index.html)');
    process.exit(2);
  }
  serve(root, { port, host }).then((server) => {
    for (const a of addresses(server, host)) console.log(a);
  }, (e) => { console.error('serve.js: ' + e.message); process.exit(1); });
}
