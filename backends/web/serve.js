#!/usr/bin/env node
// Serves the web build (a static folder) over http, for playing on this
// machine or on a phone on the same network, and for the browser tests.
//   node serve.js FOLDER [--port N] [--host ADDRESS]
// The default host is 127.0.0.1 (this machine only); --host 0.0.0.0 lets
// other devices of the network in. Port 0 takes a free one. Prints the
// addresses, one "http://..." a line, then serves until stopped.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.ttf': 'font/ttf', '.wav': 'audio/wav', '.opus': 'audio/ogg',
  '.ogg': 'audio/ogg',
};

function serve(root, { port = 8080, host = '127.0.0.1' } = {}) {
  root = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { res.writeHead(400).end(); return; }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    // Nothing outside the folder, whatever the path says.
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + rel); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Content-Length': st.size, 'Cache-Control': 'no-cache' });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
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

module.exports = { serve, addresses };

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
