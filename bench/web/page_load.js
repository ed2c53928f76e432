// What a player's phone downloads and waits for: the first visit's and the
// second visit's bytes (the second from the offline copy), and the time to
// the first picture (the loading picture) and to the game's own first
// picture, on localhost and on emulated 4G (9 Mbit/s, 150 ms).
//   node bench/web/page_load.js [SITE]    (default build/web)
'use strict';
const path = require('path');
if (process.argv.length > 3 || (process.argv[2] || '').startsWith('-')) {
  const help = process.argv.length === 3 && (process.argv[2] === '--help' || process.argv[2] === '-h');
  (help ? console.log : console.error)('usage: node bench/web/page_load.js [SITE]   (default build/web)');
  process.exit(help ? 0 : 2);
}
if (process.argv[2]) process.env.QUOREST_WEB_SITE = path.resolve(process.argv[2]);
const h = require('../../tests/web/harness');

const NETWORKS = {
  localhost: { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 },
  '4G': { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
};

async function visit(env, page, cdp, network) {
  let bytes = 0;
  const count = (e) => { bytes += e.encodedDataLength; };
  cdp.on('Network.loadingFinished', count);
  await cdp.send('Network.emulateNetworkConditions', NETWORKS[network]);
  page.goto(env.base).catch(() => {});
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, { polling: 10 });
  await page.waitForFunction(() => window.QW && QW.timing.firstPicture && QW.songs.pending() === 0, { timeout: 120000 });
  const t = await page.evaluate(() => ({ paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
                                         game: QW.timing.firstPicture }));
  cdp.off('Network.loadingFinished', count);
  return Object.assign(t, { bytes });
}

h.run('page_load', async (env) => {
  for (const network of Object.keys(NETWORKS)) {
    const ctx = await env.browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport(h.PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const first = await visit(env, page, cdp, network);
    await page.waitForFunction(() => Module.offlineWorker && Module.offlineWorker.active, { timeout: 120000 });
    const second = await visit(env, page, cdp, network);
    for (const [name, v] of [['first visit', first], ['second visit', second]])
      console.log(network.padEnd(9) + ' ' + name.padEnd(12) + ' ' + (v.bytes / 1e6).toFixed(3).padStart(7) + ' MB, loading picture ' +
                  Math.round(v.paint) + ' ms, game picture ' + Math.round(v.game) + ' ms');
    await ctx.close();
  }
});
