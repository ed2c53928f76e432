#!/usr/bin/env node
// Where the tab's memory goes, in the same headless chromium as the budgets
// (GPU off): at the title (10 s after its first picture), and in the level-3
// battle (its song playing for a while, a finger tapping the buttons), with
// each picture. For each moment, of the renderer process:
//   - resident size now and its peak (/proc/PID/status: VmRSS, VmHWM; anon,
//     file and shared parts), and the wasm heap's resident part (the mapping
//     of several GB the engine reserves for it, from /proc/PID/smaps);
//   - chromium's own accounting (a memory-infra dump: V8, Blink's GC heap,
//     PartitionAlloc's partitions - ArrayBuffers among them -, malloc, Skia,
//     the compositor, fonts, caches);
//   - the JavaScript heap (Runtime.getHeapUsage), the wasm heap's size,
//     DOM counters, and what the picture and the songs keep (the page's own
//     figures).
// Usage: node bench/web/memory.js [SITE] [--pictures=canvas,webgl] [--song=SECONDS] [--only=title,battle]
//   (default build/web; prints JSON, and each moment on stderr)
'use strict';
const fs = require('fs');
const path = require('path');
const argv = process.argv.slice(2);
const known = (a) => a.startsWith('--pictures=') || a.startsWith('--song=') || a.startsWith('--only=');
const unknown = argv.filter((a) => a.startsWith('-') && !known(a));
if (argv.includes('--help') || argv.includes('-h') || unknown.length) {
  const help = !unknown.some((a) => a !== '--help' && a !== '-h');
  (help ? console.log : console.error)('usage: node bench/web/memory.js [SITE] [--pictures=canvas,webgl] [--song=SECONDS] [--only=title,battle]   (default build/web; prints JSON)');
  process.exit(help ? 0 : 2);
}
const arg = (name, dflt) => { const a = argv.find((x) => x.startsWith('--' + name + '=')); return a ? a.slice(name.length + 3) : dflt; };
const pictures = arg('pictures', 'canvas,webgl').split(',');
const songSeconds = Number(arg('song', '20'));
const only = arg('only', 'title,battle').split(',');
const siteArg = argv.find((a) => !a.startsWith('--'));
if (siteArg) process.env.QUOREST_WEB_SITE = path.resolve(siteArg);
const h = require('../../tests/web/harness');
const p = require('../../tests/web/battle_probe');

const MB = (b) => Math.round(b / 1e4) / 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function rendererPids(browserPid) {
  const out = [];
  const todo = [String(browserPid)];
  while (todo.length) {
    const pid = todo.pop();
    try { todo.push(...fs.readFileSync('/proc/' + pid + '/task/' + pid + '/children', 'utf8').trim().split(/\s+/).filter(Boolean)); }
    catch (e) { continue; }
    try { if (fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').includes('--type=renderer')) out.push(Number(pid)); }
    catch (e) { /* gone */ }
  }
  return out;
}

// The process's resident figures, and the wasm heap's: the heap is one
// read-write mapping of exactly its size (inside V8's reservation), of which
// only the pages the program touched are resident.
function processMemory(pid, heapBytes = 0) {
  const status = fs.readFileSync('/proc/' + pid + '/status', 'utf8');
  const kb = (k) => { const m = status.match(new RegExp(k + ':\\s+(\\d+) kB')); return m ? Number(m[1]) * 1024 : 0; };
  let wasm = null, size = 0, rw = false;
  for (const line of fs.readFileSync('/proc/' + pid + '/smaps', 'utf8').split('\n')) {
    const m = line.match(/^([0-9a-f]+)-([0-9a-f]+) (\S+) /);
    if (m) { size = parseInt(m[2], 16) - parseInt(m[1], 16); rw = m[3].startsWith('rw'); continue; }
    const r = line.match(/^Rss:\s+(\d+) kB/);
    if (r && rw && heapBytes && size === heapBytes) wasm = Number(r[1]) * 1024;
  }
  return { rssMB: MB(kb('VmRSS')), peakMB: MB(kb('VmHWM')), anonMB: MB(kb('RssAnon')), fileMB: MB(kb('RssFile')),
           shmemMB: MB(kb('RssShmem')), wasmResidentMB: wasm === null ? null : MB(wasm) };
}

// Chromium's own accounting of the renderer: a detailed memory-infra dump.
async function infraDump(page, pid) {
  const cdp = await page.browser().target().createCDPSession();
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { transferMode: 'ReportEvents',
                                    traceConfig: { includedCategories: ['disabled-by-default-memory-infra'],
                                                   memoryDumpConfig: { triggers: [] } } });
  const dumped = await cdp.send('Tracing.requestMemoryDump', { deterministic: true, levelOfDetail: 'detailed' });
  await cdp.send('Tracing.end');
  await done;
  await cdp.detach();
  const dump = events.find((e) => e.ph === 'v' && e.pid === pid && e.args && e.args.dumps && e.args.dumps.allocators);
  if (!dump) return { ok: dumped.success, note: 'no dump for the renderer' };
  const all = dump.args.dumps.allocators;
  const size = (name) => { const a = all[name]; return a && a.attrs && a.attrs.size ? MB(parseInt(a.attrs.size.value, 16)) : undefined; };
  const top = {};
  for (const name of Object.keys(all)) if (!name.includes('/')) top[name] = size(name);
  const children = {};
  for (const name of Object.keys(all)) {
    const depth = name.split('/').length;
    if (depth === 2 || (depth === 3 && /^(partition_alloc\/partitions|v8\/main|v8\/isolate|blink_gc\/main|skia|cc)/.test(name))) {
      const s = size(name);
      if (s !== undefined && s >= 0.5) children[name] = s;
    }
  }
  return { top, children };
}

// The page's own figures.
async function pageFigures(page) {
  const cdp = await page.target().createCDPSession();
  const heap = await cdp.send('Runtime.getHeapUsage');
  const dom = await cdp.send('Memory.getDOMCounters');
  await cdp.detach();
  const own = await page.evaluate(async () => {
    let ua = null;
    if (performance.measureUserAgentSpecificMemory && window.crossOriginIsolated) {
      try { ua = (await performance.measureUserAgentSpecificMemory()).bytes; } catch (e) { ua = String(e); }
    }
    const s = window.quorest.state();
    return { wasmHeap: HEAP8.length, songMisses: s.songMisses, picture: QW.pictureInfo ? QW.pictureInfo() : null, songsHeld: s.songs,
             songs: QW.songs.info ? QW.songs.info() : null, userAgentMemory: ua, scene: s.scene };
  });
  return { scene: own.scene, wasmHeapBytes: own.wasmHeap, wasmHeapMB: MB(own.wasmHeap), jsHeapUsedMB: MB(heap.usedSize), jsHeapTotalMB: MB(heap.totalSize),
           dom: { documents: dom.documents, nodes: dom.nodes, listeners: dom.jsEventListeners },
           picture: own.picture, songsHeld: own.songsHeld, songMisses: own.songMisses, songs: own.songs, userAgentMemory: own.userAgentMemory };
}

async function moment(env, page, what) {
  const pids = rendererPids(env.browser.process().pid);
  // The game's renderer: the largest (others hold blank pages).
  const pid = pids.sort((a, b) => processMemory(b).rssMB - processMemory(a).rssMB)[0];
  const own = await pageFigures(page);
  const out = { what, process: processMemory(pid, own.wasmHeapBytes), page: own, chromium: await infraDump(page, pid) };
  console.error(what + ': ' + JSON.stringify(out));
  return out;
}

async function title(picture) {
  const env = await h.start();
  try {
    const page = await h.open(env, { query: 'renderer=' + picture, manual: false });
    await sleep(10000);
    return await moment(env, page, 'title, ' + picture);
  } finally {
    await env.close();
  }
}

async function battle(picture) {
  const env = await h.start();
  try {
    const page = await p.openLevel3(env, h.PHONE, 'renderer=' + picture);
    const stopTapping = p.tapButtons(page, 180);
    await sleep(songSeconds * 1000);
    const out = await moment(env, page, 'level-3 battle, ' + songSeconds + ' s into the song, ' + picture);
    await stopTapping();
    return out;
  } finally {
    await env.close();
  }
}

(async () => {
  const out = { site: h.SITE, when: new Date().toISOString(), moments: [] };
  for (const pic of pictures) {
    if (only.includes('title')) out.moments.push(await title(pic));
    if (only.includes('battle')) out.moments.push(await battle(pic));
  }
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
