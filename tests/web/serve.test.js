// The static server stays up whatever it is sent: every malformed or hostile
// request gets its answer, and the next ordinary request is still served.
// Plain node (no browser): a small site in a temporary folder.
'use strict';
const assert = require('assert');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../backends/web/serve.js');

// One raw request (the bytes as given, nothing normalised); resolves with the
// status, headers and body of the answer.
function raw(port, text) {
  return new Promise((resolve, reject) => {
    const s = net.connect(port, '127.0.0.1');
    const chunks = [];
    s.on('data', (d) => chunks.push(d));
    s.on('error', reject);
    s.on('close', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.slice(0, split < 0 ? all.length : split).toString('latin1').split('\r\n');
      const status = Number((head[0].match(/^HTTP\/1\.1 (\d+)/) || [])[1] || 0);
      const headers = {};
      for (const line of head.slice(1)) {
        const i = line.indexOf(':');
        if (i > 0) headers[line.slice(0, i).toLowerCase()] = line.slice(i + 1).trim();
      }
      resolve({ status, headers, body: split < 0 ? Buffer.alloc(0) : all.slice(split + 4) });
    });
    s.write(text);  // the server closes after its answer (Connection: close), or on a bad request
  });
}
const get = (port, target, extra = '') =>
  raw(port, 'GET ' + target + ' HTTP/1.1\r\nHost: x\r\nConnection: close\r\n' + extra + '\r\n');

(async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'quorest-serve-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'songs'), { recursive: true });
  const page = '<!doctype html><title>x</title>' + 'x'.repeat(2000);
  fs.writeFileSync(path.join(site, 'index.html'), page);
  fs.writeFileSync(path.join(site, 'index.html.gz'), zlib.gzipSync(page));
  fs.writeFileSync(path.join(site, 'index.html.br'), zlib.brotliCompressSync(page));
  fs.writeFileSync(path.join(site, 'quorest.js'), 'var x = 1;\n');
  fs.writeFileSync(path.join(top, 'secret.txt'), 'outside\n');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link.txt'));
  fs.symlinkSync(top, path.join(site, 'up'));
  fs.writeFileSync(path.join(site, 'locked.js'), 'no\n');
  fs.chmodSync(path.join(site, 'locked.js'), 0);
  const asRoot = process.getuid && process.getuid() === 0;  // root reads every file: no locked file then

  const server = await serve(site, { port: 0, headersTimeout: 600, requestTimeout: 2000, idleTimeout: 2000,
                                     maxConnections: 64 });
  const port = server.address().port;
  const served = async (why) => {
    const r = await get(port, '/');
    assert.strictEqual(r.status, 200, 'after ' + why + ' the page is still served');
    assert.strictEqual(r.body.toString(), page);
  };
  try {
    // Hostile and malformed requests, each answered, then an ordinary one.
    const cases = [
      ['a NUL byte', 'GET /%00 HTTP/1.1', 400],
      ['a NUL byte in a file name', 'GET /index.html%00.js HTTP/1.1', 400],
      ['bad percent-encoding', 'GET /%zz HTTP/1.1', 400],
      ['a lone percent', 'GET /% HTTP/1.1', 400],
      ['a control byte', 'GET /a%0d%0aSet-Cookie:x HTTP/1.1', 400],
      ['a backslash', 'GET /..%5c..%5csecret.txt HTTP/1.1', 400],
      ['dot segments', 'GET /../secret.txt HTTP/1.1', 404],
      ['encoded dot segments', 'GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1', 404],
      ['a symlink out of the folder', 'GET /link.txt HTTP/1.1', 403],
      ['a path through a symlinked folder', 'GET /up/secret.txt HTTP/1.1', 403],
      ['a missing file', 'GET /nothing.js HTTP/1.1', 404],
      ['a folder', 'GET /songs HTTP/1.1', 404],
      ['POST', 'POST / HTTP/1.1', 405],
      ['PUT', 'PUT /index.html HTTP/1.1', 405],
      ['DELETE', 'DELETE /index.html HTTP/1.1', 405],
      ['TRACE', 'TRACE / HTTP/1.1', 405],
      ['OPTIONS', 'OPTIONS * HTTP/1.1', 405],
      ['an absolute address', 'GET http://elsewhere/index.html HTTP/1.1', 200],
      ['a malformed request line', 'GET', 400],
      ['not http at all', '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03', 400],
    ];
    if (!asRoot) cases.push(['a file it cannot read', 'GET /locked.js HTTP/1.1', 403]);
    for (const [why, line, status] of cases) {
      const r = await raw(port, line + '\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
      assert.strictEqual(r.status, status, why + ': ' + line);
      if (status === 405) assert.strictEqual(r.headers.allow, 'GET, HEAD', why);
      assert.ok(!r.body.toString().includes('outside'), why + ': nothing from outside the folder');
      await served(why);
    }
    const huge = await get(port, '/', 'X-Big: ' + 'a'.repeat(40000) + '\r\n');
    assert.strictEqual(huge.status, 431, 'headers too large');
    await served('headers too large');

    // What every answer carries, the ETag and its 304, HEAD.
    const first = await get(port, '/quorest.js');
    assert.strictEqual(first.headers['x-content-type-options'], 'nosniff');
    assert.ok(/script-src 'self'/.test(first.headers['content-security-policy']));
    assert.strictEqual(first.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.ok(first.headers.etag);
    const again = await get(port, '/quorest.js', 'If-None-Match: ' + first.headers.etag + '\r\n');
    assert.strictEqual(again.status, 304);
    assert.strictEqual(again.body.length, 0);
    const changed = await get(port, '/quorest.js', 'If-None-Match: "other"\r\n');
    assert.strictEqual(changed.status, 200);
    const head = await raw(port, 'HEAD /quorest.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n');
    assert.strictEqual(head.status, 200);
    assert.strictEqual(head.body.length, 0);
    assert.strictEqual(Number(head.headers['content-length']), 11);

    // Precompressed copies by Accept-Encoding, each with its own ETag.
    const br = await get(port, '/', 'Accept-Encoding: gzip, deflate, br\r\n');
    assert.strictEqual(br.headers['content-encoding'], 'br');
    assert.strictEqual(zlib.brotliDecompressSync(br.body).toString(), page);
    const gz = await get(port, '/', 'Accept-Encoding: gzip\r\n');
    assert.strictEqual(gz.headers['content-encoding'], 'gzip');
    assert.strictEqual(zlib.gunzipSync(gz.body).toString(), page);
    assert.notStrictEqual(gz.headers.etag, br.headers.etag);
    const refused = await get(port, '/', 'Accept-Encoding: br;q=0, gzip;q=0\r\n');
    assert.strictEqual(refused.headers['content-encoding'], undefined);
    assert.strictEqual(refused.body.toString(), page);
    const noCopy = await get(port, '/quorest.js', 'Accept-Encoding: br\r\n');
    assert.strictEqual(noCopy.headers['content-encoding'], undefined, 'no copy: the file itself');

    // Half-open connections past the connection limit: the server cuts them
    // after its header timeout and then serves everyone again.
    const held = [];
    for (let i = 0; i < 150; i++) {
      const s = net.connect(port, '127.0.0.1');
      s.on('error', () => {});
      s.resume();  // reads, so that it sees the server close it
      s.write('GET / HTTP/1.1\r\nHost: x\r\n');  // never finished
      held.push(new Promise((resolve) => s.on('close', resolve)));
    }
    const cut = await Promise.race([Promise.all(held).then(() => true),
                                    new Promise((r) => setTimeout(() => r(false), 15000).unref())]);
    assert.ok(cut, 'the half-open connections were closed by the server');
    await served('150 half-open connections');
    console.log('ok - serve (' + cases.length + ' hostile requests answered, the server up after each)');
  } finally {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error('not ok - serve\n' + (e && e.stack || e));
  process.exit(1);
});
