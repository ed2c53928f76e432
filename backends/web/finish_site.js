#!/usr/bin/env node
// The last step of the web build, once every file of the site is in place:
//   node finish_site.js SITE PAGE_DIR LOADING_SVG
// 1. The build's version: a hash of every file the site serves.
// 2. index.html from PAGE_DIR/index.html with the version, the loading
//    picture (LOADING_SVG, inline so that it shows with the page's first
//    bytes), the sizes of the big files (the progress bar's total) and the
//    first scene's songs (the loader fetches them beside the program).
// 3. sw.js from PAGE_DIR/sw.js: the service worker that caches exactly these
//    files under this version.
// 4. A brotli (.br) and a gzip (.gz) copy beside each file that compresses,
//    for servers that send them by Accept-Encoding (serve.js does).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [site, pageDir, loadingSvg] = process.argv.slice(2);
if (!site || !pageDir || !loadingSvg) {
  console.error('usage: finish_site.js SITE PAGE_DIR LOADING_SVG');
  process.exit(2);
}

// Files the browser gets whole as they are (already compressed formats) are not compressed again.
const COMPRESSED = new Set(['.png', '.woff2', '.opus', '.ogg', '.br', '.gz']);
const GENERATED = new Set(['index.html', 'sw.js']);

function walk(dir, rel = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const r = rel ? rel + '/' + e.name : e.name;
    if (e.isDirectory()) out.push(...walk(dir, r));
    else if (e.isFile() && !r.endsWith('.br') && !r.endsWith('.gz')) out.push(r);
  }
  return out;
}

// Old compressed copies go first: a file removed from the site leaves none behind.
(function removeCopies(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) removeCopies(p);
    else if (e.name.endsWith('.br') || e.name.endsWith('.gz')) fs.unlinkSync(p);
  }
})(site);

const files = walk(site).filter((f) => !GENERATED.has(f)).sort();
const pageHtml = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const workerJs = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8');
const art = fs.readFileSync(loadingSvg, 'utf8').replace(/<\?xml[^>]*>\s*/, '')
  .replace(/<svg /, '<svg id="loading-art" aria-hidden="true" ');

const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f + '\0').update(fs.readFileSync(path.join(site, f))).update('\0');
hash.update(pageHtml).update(workerJs).update(art);
const version = hash.digest('hex').slice(0, 12);

const size = (f) => fs.statSync(path.join(site, f)).size;
const sizes = { 'quorest.wasm': size('quorest.wasm'), 'quorest.data': size('quorest.data') };
let early = 0;
const earlySongs = [];
try {
  for (const s of JSON.parse(fs.readFileSync(path.join(site, 'songs/songs.json'), 'utf8'))) {
    if (!s.early) continue;
    early += size(s.src);
    earlySongs.push(s.src);
  }
} catch (e) {
  console.error('finish_site.js: songs/songs.json: ' + e.message);
  process.exit(1);
}
sizes.songs = early;

function fill(text, what, value) {
  if (!text.includes(what)) {
    console.error('finish_site.js: ' + what + ' is missing from the template');
    process.exit(1);
  }
  return text.split(what).join(value);
}
let html = fill(pageHtml, '@VERSION@', version);
html = fill(html, '<!--@LOADING_ART@-->', art);
html = fill(html, '@SIZES@', Object.entries(sizes).map((e) => e[0] + '=' + e[1]).join(' '));
html = fill(html, '@EARLY_SONGS@', earlySongs.join(' '));
fs.writeFileSync(path.join(site, 'index.html'), html);

// The worker caches the page under "./" and every other file by name.
const cached = ['./', ...files];
let worker = fill(workerJs, '@VERSION@', version);
worker = fill(worker, '@FILES@', JSON.stringify(cached));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

let raw = 0, sent = 0;
for (const f of [...files, 'index.html', 'sw.js']) {
  const p = path.join(site, f);
  const body = fs.readFileSync(p);
  raw += body.length;
  if (COMPRESSED.has(path.extname(f)) || body.length < 512) { sent += body.length; continue; }
  const br = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                       [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
  const gz = zlib.gzipSync(body, { level: 9 });
  // A copy that saves too little is not worth a second file.
  if (br.length < body.length * 0.9) fs.writeFileSync(p + '.br', br);
  if (gz.length < body.length * 0.9) fs.writeFileSync(p + '.gz', gz);
  sent += Math.min(body.length, br.length < body.length * 0.9 ? br.length : body.length);
}
console.log('finish_site.js: version ' + version + ', ' + (cached.length) + ' files, ' +
            (raw / 1e6).toFixed(2) + ' MB, ' + (sent / 1e6).toFixed(2) + ' MB sent with brotli');
