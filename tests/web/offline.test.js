// An app on the home screen: the loading picture is on screen at once on a
// phone's network, the page is installable, a second visit downloads next to
// nothing, and after one visit the game starts with no network at all.
'use strict';
const assert = require('assert');
const h = require('./harness');

const FOUR_G = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };

// The time to the loading picture on emulated 4G in a fresh profile, and
// whether it was on screen before any other file of the page had arrived.
async function firstPaint(env) {
  const ctx = await env.browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    await page.setViewport(h.PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', FOUR_G);
    page.goto(env.base).catch(() => {});
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, { polling: 10 });
    return await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
      const art = document.getElementById('loading-art').getBoundingClientRect();
      const others = performance.getEntriesByType('resource').map((r) => r.responseEnd).filter((t) => t > 0);
      return { paint, shown: !document.getElementById('loading').hidden && art.width > 100,
               beforeOthers: others.every((t) => t > paint) };
    });
  } finally {
    await ctx.close();
  }
}

h.run('offline', async (env) => {
  // The loading picture first, within 300 ms on 4G (best of three fresh
  // visits: a busy machine may hold one paint back).
  const paints = [];
  for (let i = 0; i < 3; i++) {
    const p = await firstPaint(env);
    assert.ok(p.shown, 'the loading picture is what comes first');
    assert.ok(p.beforeOthers, 'it needs nothing but the page: ' + JSON.stringify(p));
    paints.push(p.paint);
    if (p.paint <= 300) break;
  }
  const best = Math.min(...paints);
  assert.ok(best <= 300, 'first picture at ' + paints.map(Math.round).join(', ') + ' ms on 4G');

  const page = await env.browser.newPage();
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  await page.setViewport(h.PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });

  // First visit on emulated 4G: the bar moves, the game's picture replaces it.
  await cdp.send('Network.emulateNetworkConditions', FOUR_G);
  page.goto(env.base).catch(() => {});
  await page.waitForFunction(() => parseFloat(document.getElementById('loading-fill').style.width) >= 30, { timeout: 20000 });
  await page.waitForFunction(() => window.QW && (QW.error || QW.timing.firstPicture), { timeout: 60000 });
  assert.strictEqual(await page.evaluate(() => QW.error), null);
  assert.ok(await page.evaluate(() => document.getElementById('loading').hidden), 'the game\'s picture replaces it');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  // Every song fetched, the site is kept: the worker active with one cache, this build's.
  await page.waitForFunction(() => Module.offlineWorker && Module.offlineWorker.active, { timeout: 60000 });
  const version = await page.evaluate(() => Module.quorestVersion);
  assert.deepStrictEqual(await page.evaluate(() => caches.keys()), ['quorest-' + version]);
  const firstBytes = bytes;

  // Installable, with the icons a home screen wants.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'chromium finds the page installable');
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.strictEqual(manifest.orientation, 'landscape');
  const icons = await page.evaluate((list) => Promise.all(list.map((i) => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve([i.src, i.purpose, img.naturalWidth, img.naturalHeight]);
    img.onerror = () => resolve([i.src, i.purpose, 0, 0]);
    img.src = i.src;
  }))), manifest.icons.filter((i) => i.type === 'image/png'));
  for (const want of [['any', 192], ['any', 512], ['maskable', 512]])
    assert.ok(icons.some((i) => i[1] === want[0] && i[2] === want[1] && i[3] === want[1]), want + ': ' + JSON.stringify(icons));
  const touch = await page.evaluate(() => fetch(document.querySelector('link[rel=apple-touch-icon]').href).then((r) => r.status));
  assert.strictEqual(touch, 200, 'apple-touch-icon');

  // A second visit comes from the offline copy: next to nothing downloaded.
  bytes = 0;
  await h.open(env, { page, manual: false, serviceWorker: true });
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker serves the page');
  await page.waitForFunction(() => QW.songs.pending() === 0, { timeout: 30000 });
  const secondBytes = bytes;
  assert.ok(secondBytes < 20000, 'second visit downloaded ' + secondBytes + ' bytes');

  // No network at all: the game starts all the same, with its songs.
  await page.setOfflineMode(true);
  await h.open(env, { page, serviceWorker: true, query: 'handheld' });
  const s = await h.state(page);
  assert.strictEqual(s.scene, 'title');
  assert.deepStrictEqual(await page.evaluate(() => QW.songs.failed()), [], 'every song from the copy');
  await page.setOfflineMode(false);
  console.log('offline: first picture ' + Math.round(best) + ' ms on 4G; downloads: first visit ' +
              (firstBytes / 1e6).toFixed(2) + ' MB, second ' + (secondBytes / 1e3).toFixed(1) + ' kB');
});
