#!/usr/bin/env node
// The web build's budgets, measured in the same headless chromium as the
// browser tests (GPU off):
//   - page load to the first picture, on localhost and on an emulated 4G link
//     (9 Mbit/s, 150 ms), median of fresh loads;
//   - the level-3 battle, in the song (the dialogue tapped away first, then
//     a finger tapping the four buttons in turn), at 780 x 360 points at 3x
//     and at 2340 x 1080 at 1x, with each picture (Canvas 2D, and WebGL 2 on
//     the browser's CPU rasteriser, SwiftShader): main-thread time per frame
//     (every task the renderer's main thread ran between two animation
//     frames, from a CDP trace), the game's script time per frame (wasm and
//     the page's drawing calls, measured by the page), draw calls per frame;
//   - sound played per second of device time with the CPU throttled 4x (and 6x);
//   - the renderer process's peak resident size over the whole level-3 song,
//     and over the flow title -> menu -> level 1 -> results (each in a fresh
//     browser: the peak is the process's high-water mark), and the peak of
//     its private part (anonymous and shared pages, sampled: what a phone
//     counts against the tab, without chromium's code mapped from disk).
// Usage: node bench/web/budgets.js [SITE] [--quick] [--only=load,battle,throttle,flow] [--pictures=canvas,webgl]
//   (default build/web; prints JSON, and each part on stderr as it is done)
//   --quick: 20 s of the level-3 song for memory instead of all of it;
//   --pictures: which pictures the battle part measures (default both).
'use strict';
const fs = require('fs');
const path = require('path');
const argv = process.argv.slice(2);
const unknown = argv.filter((a) => a.startsWith('-') && a !== '--quick' && !a.startsWith('--only=') && !a.startsWith('--pictures='));
if (argv.includes('--help') || argv.includes('-h') || unknown.length) {
  const help = !unknown.some((a) => a !== '--help' && a !== '-h');
  (help ? console.log : console.error)('usage: node bench/web/budgets.js [SITE] [--quick] [--only=load,battle,throttle,flow] [--pictures=canvas,webgl]   (default build/web; prints JSON)');
  process.exit(help ? 0 : 2);
}
const quick = argv.includes('--quick');
const onlyArg = argv.find((a) => a.startsWith('--only='));
const parts = onlyArg ? onlyArg.slice(7).split(',') : ['load', 'battle', 'throttle', 'flow'];
const picturesArg = argv.find((a) => a.startsWith('--pictures='));
const pictures = picturesArg ? picturesArg.slice(11).split(',') : ['canvas', 'webgl'];
const siteArg = argv.find((a) => !a.startsWith('--'));
// The harness reads the site's folder when it is loaded.
if (siteArg) process.env.QUOREST_WEB_SITE = path.resolve(siteArg);
const h = require('../../tests/web/harness');
const p = require('../../tests/web/battle_probe');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : 0; };
const pct = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * q))] : 0; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const r2 = (x) => Math.round(x * 100) / 100;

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

// The renderer's private memory (anonymous and shared pages: the heaps, the
// canvases, the compositor's buffers; not the browser's own code mapped from
// disk, which a phone does not count against a tab), sampled every 250 ms
// from now until stop(): its peak, bytes.
function privatePeak(browserPid) {
  let peak = 0;
  const sample = () => {
    const todo = [String(browserPid)];
    while (todo.length) {
      const pid = todo.pop();
      try {
        todo.push(...fs.readFileSync('/proc/' + pid + '/task/' + pid + '/children', 'utf8').trim().split(/\s+/).filter(Boolean));
        if (!fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').includes('--type=renderer')) continue;
        const st = fs.readFileSync('/proc/' + pid + '/status', 'utf8');
        const kb = (k) => { const m = st.match(new RegExp(k + ':\\s+(\\d+) kB')); return m ? Number(m[1]) * 1024 : 0; };
        peak = Math.max(peak, kb('RssAnon') + kb('RssShmem'));
      } catch (e) { /* gone */ }
    }
  };
  sample();
  const timer = setInterval(sample, 250);
  return { stop: () => { clearInterval(timer); sample(); return peak; } };
}

async function firstPicture(env, network) {
  const loads = [];
  for (let i = 0; i < 3; i++) {
    const page = await env.browser.newPage();
    const cdp = await page.target().createCDPSession();
    await page.setCacheEnabled(false);
    if (network) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    }
    await page.setViewport(h.PHONE);
    await page.goto(env.base, { waitUntil: 'load', timeout: 60000 });
    await h.ready(page);
    loads.push(await page.evaluate(() => QW.timing.firstPicture));  // ms since navigation began
    await page.close();
  }
  return { median: Math.round(median(loads)), all: loads.map((x) => Math.round(x)) };
}

// Main-thread time per frame from a trace of `ms` milliseconds: the tasks of
// the renderer's main thread, summed between consecutive animation frames.
async function traceFrames(page, ms) {
  const cdp = await page.target().createCDPSession();
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline', transferMode: 'ReportEvents' });
  await sleep(ms);
  await cdp.send('Tracing.end');
  await done;
  // The page's main thread: the one that fired its animation frames.
  const counts = new Map();
  for (const e of events) if (e.name === 'FireAnimationFrame') counts.set(e.pid + ':' + e.tid, (counts.get(e.pid + ':' + e.tid) || 0) + 1);
  let main = null, best = 0;
  for (const [k, v] of counts) if (v > best) { best = v; main = k; }
  const on = (e) => e.pid + ':' + e.tid === main;
  const frames = events.filter((e) => on(e) && e.name === 'FireAnimationFrame').map((e) => e.ts).sort((a, b) => a - b);
  // Top-level tasks only: a task run inside another (a nested loop) is in its parent's time.
  const tasks = [];
  let end = -Infinity;
  for (const e of events.filter((x) => on(x) && x.name === 'RunTask' && x.ph === 'X').sort((a, b) => a.ts - b.ts)) {
    if (e.ts < end) continue;
    tasks.push(e);
    end = e.ts + (e.dur || 0);
  }
  const per = [];
  let t = 0;
  for (let i = 0; i + 1 < frames.length; i++) {
    let sum = 0;
    while (t < tasks.length && tasks[t].ts + (tasks[t].dur || 0) <= frames[i]) t++;
    for (let k = t; k < tasks.length && tasks[k].ts < frames[i + 1]; k++)
      if (tasks[k].ts >= frames[i] || tasks[k].ts + tasks[k].dur > frames[i]) sum += tasks[k].dur || 0;
    per.push(sum / 1000);
  }
  return { median: r2(median(per)), p95: r2(pct(per, 0.95)), frames: per.length, fps: r2(per.length / (ms / 1000)) };
}

// The level-3 battle in its song at one screen: frame figures and memory.
async function battle(viewport, { picture = '', songSeconds = 10, throttle = 1 } = {}) {
  const env = await h.start();
  const priv = privatePeak(env.browser.process().pid);
  try {
    const page = await p.openLevel3(env, viewport, picture ? 'renderer=' + picture : '');
    const out = { screen: (await h.state(page)).screen, gameTimeAtSong: (await h.state(page)).gameTime,
                  picture: await page.evaluate(() => QW.renderer) };
    // A finger on the buttons, one after another, while the song plays.
    const stopTapping = p.tapButtons(page, 180);
    const cdp = await page.target().createCDPSession();
    if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await sleep(2000);
    await page.evaluate(() => { QW.timing.scripts.length = 0; QW.timing.calls.length = 0; });
    const a = await p.clocks(page);
    out.mainThreadMs = await traceFrames(page, 6000);
    const scripts = await page.evaluate(() => QW.timing.scripts.slice());
    const calls = await page.evaluate(() => QW.timing.calls.slice());
    out.scriptMs = { median: r2(median(scripts)), p95: r2(pct(scripts, 0.95)), frames: scripts.length };
    out.drawCalls = { median: median(calls), max: Math.max(0, ...calls) };
    if (songSeconds > 8) await sleep((songSeconds - 8) * 1000);
    const b = await p.clocks(page);
    out.clocks = p.rates(a, b);
    const st = await h.state(page);
    await stopTapping();
    out.scene = st.scene;
    out.playing = st.playing;
    out.atlases = await page.evaluate(() => (QW.pictureInfo ? QW.pictureInfo() : null));
    const heaps = await page.evaluate(() => ({ wasm: HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    out.memory = { rendererPeakMB: r2(rendererPeak(env.browser.process().pid) / 1e6), privatePeakMB: r2(priv.stop() / 1e6),
                   wasmHeapMB: r2(heaps.wasm / 1e6),
                   jsHeapMB: r2(heaps.js / 1e6) };
    await page.close();
    return out;
  } finally {
    priv.stop();
    await env.close();
  }
}

// Title -> menu -> level 1 -> results by touch, frames of 1/30 s run by the bench
// (the battle lost and given up).
async function flowPeak(picture) {
  const env = await h.start();
  const priv = privatePeak(env.browser.process().pid);
  try {
    const page = await h.open(env, { viewport: h.PHONE, query: 'renderer=' + picture });
    await h.stepUntil(page, (x) => x.labels.PressEnter === 'TOUCH SCREEN TO BEGIN', 'the title');
    await h.tap(page, 'TouchArea');
    await h.stepUntil(page, (x) => x.scene === 'menu', 'the menu');
    await h.step(page, 90);
    await h.tap(page, 'TextTitle');
    await h.step(page, 360);
    await h.tap(page, 'ManChonGem');
    // Nobody taps the notes: the battle is lost, and given up on its panel.
    let s = null, gaveUp = false;
    for (let n = 0; n < 40000 && !s; n += 300) {
      await h.step(page, 300, 1 / 30);
      const x = await h.state(page);
      if (x.scene === 'results') s = x;
      else if (!gaveUp && await h.pointOf(page, 'NutChoiThua')) { await h.tap(page, 'NutChoiThua'); gaveUp = true; }
    }
    if (!s) throw new Error('never came to the results: ' + JSON.stringify(await h.state(page)).slice(0, 600));
    await h.step(page, 120, 1 / 30);
    return { scene: s.scene, gaveUp, rendererPeakMB: r2(rendererPeak(env.browser.process().pid) / 1e6),
             privatePeakMB: r2(priv.stop() / 1e6), wasmHeapMB: r2(await page.evaluate(() => HEAP8.length) / 1e6),
             atlases: await page.evaluate(() => (QW.pictureInfo ? QW.pictureInfo() : null)) };
  } finally {
    priv.stop();
    await env.close();
  }
}

(async () => {
  const out = { site: h.SITE, when: new Date().toISOString() };
  const note = (what, x) => console.error(what + ': ' + JSON.stringify(x));
  if (parts.includes('load')) {
    const env = await h.start();
    try {
      out.firstPictureMs = { localhost: await firstPicture(env, false), emulated4G: await firstPicture(env, true) };
    } finally {
      await env.close();
    }
    note('first picture', out.firstPictureMs);
  }
  if (parts.includes('battle')) {
    out.battle = {};
    for (const pic of pictures) {
      out.battle[pic] = {};
      out.battle[pic].phone = await battle(h.PHONE, { picture: pic, songSeconds: quick ? 20 : 240 });
      note(pic + ' phone', out.battle[pic].phone);
      out.battle[pic].wide = await battle({ width: 2340, height: 1080, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
                                            isLandscape: true }, { picture: pic });
      note(pic + ' 2340x1080', out.battle[pic].wide);
    }
  }
  if (parts.includes('throttle')) {
    out.throttled = { x4: (await battle(h.PHONE, { throttle: 4, songSeconds: 20 })).clocks };
    note('throttled 4x', out.throttled.x4);
    out.throttled.x6 = (await battle(h.PHONE, { throttle: 6, songSeconds: 20 })).clocks;
    note('throttled 6x', out.throttled.x6);
  }
  if (parts.includes('flow')) {
    out.flow = {};
    for (const pic of pictures) {
      out.flow[pic] = await flowPeak(pic);
      note('flow ' + pic, out.flow[pic]);
    }
  }
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
