#!/usr/bin/env node
// The web build's budgets, measured in the same headless chromium as the
// browser tests (a phone: 2340 x 1080, touch, handheld):
//   - localhost page load to the first picture (median of 5 fresh loads);
//   - battle frame script time (median and 95th percentile over 10 s of
//     level 3 played by the game itself, real time, sound running);
//   - download: what a session fetches (the page, the program, the packed
//     content, the font, every song), and the site's size gzip-compressed;
//   - peak memory of the page (the renderer process's peak resident size,
//     and the wasm and JavaScript heaps), through level 3.
// Usage: node bench/web/budgets.js [SITE]   (default build/web; prints JSON)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
// The harness reads the site's folder when it is loaded.
if (process.argv[2]) process.env.QUOREST_WEB_SITE = path.resolve(process.argv[2]);
const h = require('../../tests/web/harness');
const site = h.SITE;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function siteSizes(dir) {
  let raw = 0, gz = 0;
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const f = path.join(d, e.name);
      if (e.isDirectory()) walk(f);
      else { const b = fs.readFileSync(f); raw += b.length; gz += zlib.gzipSync(b, { level: 9 }).length; }
    }
  };
  walk(dir);
  return { raw, gz };
}

// Peak resident size (VmHWM) of chromium's renderer processes, bytes.
function rendererPeak(browserPid) {
  let peak = 0;
  const kids = (pid) => {
    try { return fs.readFileSync('/proc/' + pid + '/task/' + pid + '/children', 'utf8').trim().split(/\s+/).filter(Boolean); }
    catch (e) { return []; }
  };
  const todo = [String(browserPid)];
  while (todo.length) {
    const pid = todo.pop();
    todo.push(...kids(pid));
    try {
      const cmd = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8');
      if (!cmd.includes('--type=renderer')) continue;
      const m = fs.readFileSync('/proc/' + pid + '/status', 'utf8').match(/VmHWM:\s+(\d+) kB/);
      if (m) peak = Math.max(peak, Number(m[1]) * 1024);
    } catch (e) { /* gone */ }
  }
  return peak;
}

(async () => {
  const out = { site };
  const env = await h.start();
  try {
    // 1. Page load to the first picture, fresh page each time.
    const loads = [];
    for (let i = 0; i < 5; i++) {
      const page = await env.browser.newPage();
      await page.setCacheEnabled(false);
      await page.setViewport(h.PHONE);
      await page.goto(env.base, { waitUntil: 'load' });
      await h.ready(page);
      loads.push(await page.evaluate(() => QW.timing.firstPicture));  // ms since navigation began
      await page.close();
    }
    out.firstPictureMs = { median: median(loads), all: loads.map((x) => Math.round(x)) };

    // 2 and 4. Level 3 by itself in real time, sound on; frame script times; memory.
    const page = await env.browser.newPage();
    let bytes = 0;
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.setViewport(h.PHONE);
    await page.goto(env.base + '?scene=battle&set=int:Level2=3&set=int:DoKho=6', { waitUntil: 'load' });
    await h.ready(page);
    await page.touchscreen.tap(10, 10);  // starts the sound
    await page.waitForFunction(() => QW.audio.info().state === 2, { timeout: 10000 });
    // Past the dialogue: tap it away line by line, then let the song run.
    for (let i = 0; i < 40 && (await h.state(page)).labels; i++) {
      const p = await h.pointOf(page, 'Dialogue_Tap');
      if (!p) break;
      await page.touchscreen.tap(p[0], p[1]);
      await sleep(400);
    }
    await sleep(3000);
    await page.evaluate(() => { QW.timing.scripts.length = 0; });
    await sleep(10000);
    const scripts = await page.evaluate(() => QW.timing.scripts.slice());
    const st = await h.state(page);
    out.battleFrameScriptMs = { median: median(scripts), p95: pct(scripts, 0.95), frames: scripts.length,
                                scene: st.scene, gameTime: st.gameTime, screen: st.screen };
    const heaps = await page.evaluate(() => ({ wasm: HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    out.memory = { rendererPeakBytes: rendererPeak(env.browser.process().pid), wasmHeapBytes: heaps.wasm, jsHeapBytes: heaps.js };
    out.download = { sessionBytes: bytes };
    await page.close();
    const sizes = siteSizes(site);
    out.download.siteBytes = sizes.raw;
    out.download.siteGzipBytes = sizes.gz;
  } finally {
    await env.close();
  }
  const mb = (b) => (b / 1e6).toFixed(1) + ' MB';
  out.summary = [
    'page load to first picture: ' + Math.round(out.firstPictureMs.median) + ' ms (budget 1500)',
    'battle frame script time: median ' + out.battleFrameScriptMs.median.toFixed(2) + ' ms, p95 ' +
      out.battleFrameScriptMs.p95.toFixed(2) + ' ms (budget 4 median)',
    'download: session ' + mb(out.download.sessionBytes) + ', site ' + mb(out.download.siteBytes) + ', gzip ' +
      mb(out.download.siteGzipBytes) + ' (budget 20 MB)',
    'peak memory: renderer ' + mb(out.memory.rendererPeakBytes) + ', wasm heap ' + mb(out.memory.wasmHeapBytes) + ' (budget 200 MB)',
  ];
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
