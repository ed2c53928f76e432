// A new build replaces the offline copy cleanly: a visit to build A keeps A's
// files; the same address then serves build B (its program's script changed, so a new
// version name); after a reload the page runs B alone - the page, the loader,
// the program and every file it fetched are B's - B's cache holds B's files
// as the server has them, and A's cache is gone.
'use strict';
const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const { serve } = require('../../backends/web/serve.js');

const SITE = process.env.QUOREST_WEB_SITE || path.join(__dirname, '../../build/web');
const PAGE_DIR = path.join(__dirname, '../../backends/web/page');
const CONTENT = process.env.QUOREST_CONTENT || path.join(__dirname, '../../content');
const MARK = '\nwindow.quorestBuildMark = "B";\n';

// Build B: a copy of A with one script changed, finished as the build finishes a site.
function buildB(dir) {
  fs.cpSync(SITE, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'quorest.js'), MARK);
  const { execFileSync } = require('child_process');
  execFileSync(process.execPath, [path.join(__dirname, '../../backends/web/finish_site.js'), dir, PAGE_DIR,
                                  path.join(CONTENT, 'art/title/logo2.svg')], { stdio: 'ignore' });
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  return html.match(/loader\.js\?v=([0-9a-f]+)/)[1];
}

// Serves `root` on `port` (0: any), the connections of an earlier server closed first.
async function serving(root, port) {
  const server = await serve(root, { port });
  return { server, port: server.address().port };
}
function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

h.run('update', async (env) => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quorest-build-b-'));
  let current = null;
  try {
    const versionB = buildB(path.join(tmp, 'site'));
    current = await serving(SITE, 0);
    const at = { browser: env.browser, base: 'http://127.0.0.1:' + current.port + '/' };

    // Build A, visited once: its worker active, its cache the only one.
    const page = await h.open(at, { manual: false, serviceWorker: true });
    await page.waitForFunction(() => Module.offlineWorker && Module.offlineWorker.active, { timeout: 60000 });
    const versionA = await page.evaluate(() => Module.quorestVersion);
    assert.notStrictEqual(versionA, versionB, 'B has a version name of its own');
    assert.deepStrictEqual(await page.evaluate(() => caches.keys()), ['quorest-' + versionA]);

    // The same address now serves B. Reloads until the page runs B: the first
    // may still be A's copy while B's worker caches its files and waits.
    await stop(current.server);
    current = await serving(path.join(tmp, 'site'), current.port);
    let running = versionA;
    for (let i = 0; i < 6 && running !== versionB; i++) {
      await h.open(at, { page, manual: false, serviceWorker: true });
      running = await page.evaluate(() => Module.quorestVersion);
      if (running !== versionB) {
        // B's worker installed (caching B's files) and waiting for this page to ask it in.
        await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && (r.waiting || r.installing))),
                                   { timeout: 30000, polling: 200 }).catch(() => {});
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())).catch(() => {});
      }
    }
    assert.strictEqual(running, versionB, 'the page runs build B');
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
    await page.waitForFunction((b) => caches.keys().then((k) => k.length === 1 && k[0] === 'quorest-' + b),
                               { timeout: 30000, polling: 200 }, versionB).catch(async () => {
      throw new Error('caches: ' + JSON.stringify(await page.evaluate(() => caches.keys())));
    });

    // No part of A: B's script runs, and every file the page fetched with a
    // version tag asked for B's.
    assert.strictEqual(await page.evaluate(() => window.quorestBuildMark), 'B', 'B\'s page script runs');
    const tags = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)
      .filter((n) => n.includes('?v=')).map((n) => n.slice(n.indexOf('?v=') + 3)));
    assert.ok(tags.length > 3, 'tagged fetches: ' + tags.length);
    assert.deepStrictEqual([...new Set(tags)], [versionB]);

    // B's cache holds each of B's files as B's server has them.
    const cached = await page.evaluate((b) => caches.open('quorest-' + b).then((c) => c.keys().then((reqs) =>
      Promise.all(reqs.map((r) => c.match(r).then((res) => res.arrayBuffer()).then((buf) => crypto.subtle.digest('SHA-256', buf))
        .then((d) => [new URL(r.url).pathname.slice(1),
                      Array.from(new Uint8Array(d)).map((x) => x.toString(16).padStart(2, '0')).join('')]))))), versionB);
    assert.ok(cached.length > 10, 'files cached: ' + cached.length);
    for (const [file, hash] of cached) {
      const onDisk = fs.readFileSync(path.join(tmp, 'site', file || 'index.html'));
      assert.strictEqual(hash, crypto.createHash('sha256').update(onDisk).digest('hex'), file + ' is B\'s');
    }
    assert.ok(cached.some(([f]) => f === 'quorest.js'), 'the changed script is cached');
    await page.close();
  } finally {
    if (current) await stop(current.server);
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});
