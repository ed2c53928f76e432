// What every browser test shares: the web build served on a free local port,
// Debian's chromium started headless through puppeteer-core (no browser of
// its own), pages as a phone (2340 x 1080 pixels, touch, handheld) or a 16:9
// desktop window, the game driven frame by frame, and pictures checked.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const assert = require('assert');
const { execFileSync } = require('child_process');
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.error('puppeteer-core is not installed in tests/web: run scripts/install-deps.sh --web (npm ci --prefix tests/web)');
  process.exit(1);
}
const { serve } = require('../../backends/web/serve.js');

const SITE = process.env.QUOREST_WEB_SITE || path.join(__dirname, '../../build/web');
const SHOTS = process.env.QUOREST_WEB_SHOTS || path.join(os.tmpdir(), 'quorest-web-shots');

// A phone held sideways: 2340 x 1080 device pixels at three pixels a point.
const PHONE = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const DESKTOP = { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

function chromium() {
  if (process.env.QUOREST_CHROMIUM) return process.env.QUOREST_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('chromium not found on PATH (scripts/install-deps.sh --web installs it; QUOREST_CHROMIUM names another)');
}

async function start() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(SITE + ': no web build here (QUOREST_WEB_SITE)');
  const server = await serve(SITE, { port: 0 });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorest-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
                '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), args, headless: true });
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  return {
    base, browser, server,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game. `query`: the page's arguments (scene, set, handheld,
// renderer=webgl or canvas: the picture, Canvas 2D unless named);
// `manual`: the page runs no frames of its own; the test runs each one
// (fixed deltas), from the first.
// `serviceWorker`: the page's requests go through the offline copy (tests of
// it); by default they reach the server, as most tests change or count them.
async function open(env, { viewport = PHONE, query = '', manual = true, page = null, serviceWorker = false } = {}) {
  page = page || await env.browser.newPage();
  await page.setBypassServiceWorker(!serviceWorker);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('pageerror: ' + e.message));
  if (!page.watchesPolicy) {
    // What the content security policy refuses is an error of the page's too.
    page.watchesPolicy = true;
    await page.evaluateOnNewDocument(() => document.addEventListener('securitypolicyviolation', (e) =>
      console.error('content security policy refused ' + e.violatedDirective + ': ' + e.blockedURI)));
  }
  await page.setViewport(viewport);
  // The suite draws with Canvas 2D (quicker than WebGL on the CPU
  // rasteriser); a test of the WebGL picture names it.
  const picture = /(^|&)renderer=/.test(query) ? '' : 'renderer=canvas';
  const q = [query, picture, manual ? 'manual' : ''].filter((x) => x).join('&');
  await page.goto(env.base + (q ? '?' + q : ''), { waitUntil: 'load' });
  await ready(page, manual);
  return page;
}

// Waits for the game to start (and, unless the test runs the frames, for its first picture).
async function ready(page, manual = false) {
  await page.waitForFunction((m) => window.QW && (QW.error || (m ? QW.running : QW.timing.firstPicture && QW.scene)),
                             { timeout: 30000 }, manual);
  const error = await page.evaluate(() => QW.error);
  if (error) throw new Error('the page shows an error: ' + error + '\n' + page.logs.join('\n'));
}

// Runs `frames` frames of `delta` seconds each (the page's own frames stopped).
async function step(page, frames, delta = 1 / 60) {
  const ok = await page.evaluate((n, d) => window.quorest.step(n, d), frames, delta);
  if (!ok) throw new Error('the game stopped: ' + await page.evaluate(() => QW.error));
}

const state = (page) => page.evaluate(() => window.quorest.state());

// Steps until `test(state)` holds; fails after `maxFrames`.
async function stepUntil(page, test, what, { maxFrames = 20000, chunk = 10, delta = 1 / 60 } = {}) {
  for (let n = 0; n < maxFrames; n += chunk) {
    const s = await state(page);
    if (test(s)) return s;
    await step(page, chunk, delta);
  }
  throw new Error('never came: ' + what + '; the game is at ' + JSON.stringify(await state(page)).slice(0, 600));
}

// Where an object is drawn, in the page's points (null when it is not).
const pointOf = (page, name) => page.evaluate((n) => window.quorest.pointOf(n), name);

// A finger taps an object: the touch goes down and up before the next frame.
async function tap(page, name) {
  const p = await pointOf(page, name);
  if (!p) throw new Error(name + ' is not on the screen');
  await page.touchscreen.tap(p[0], p[1]);
}

// Waits until the art in use is decoded, so a picture shows what it should.
async function settle(page) {
  for (let i = 0; i < 200; i++) {
    if (await page.evaluate(() => QW.spritesPending()) === 0) break;
    await new Promise((r) => setTimeout(r, 20));
  }
  await step(page, 2);
}

// What the canvas shows: distinct colours (to 4 bits a channel), the share of
// the commonest one, and the share of each colour asked for (within 48 of it).
function pictureStats(page, colours = []) {
  return page.evaluate((wanted) => {
    const c = Module.canvas;
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    copy.getContext('2d').drawImage(c, 0, 0);
    const d = copy.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    const near = wanted.map(() => 0);
    let n = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {  // every 7th pixel
      const key = (d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      wanted.forEach((w, k) => {
        if (Math.abs(d[i] - w[0]) + Math.abs(d[i + 1] - w[1]) + Math.abs(d[i + 2] - w[2]) < 48) near[k]++;
      });
      n++;
    }
    let top = 0;
    for (const v of counts.values()) top = Math.max(top, v);
    return { width: c.width, height: c.height, colours: counts.size, topShare: top / n, near: near.map((v) => v / n) };
  }, colours);
}

// Saves the page as PNG under SHOTS and checks the canvas holds a real
// picture: many colours, none over 95 %.
async function screenshot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const file = path.join(SHOTS, name + '.png');
  await page.screenshot({ path: file });
  const s = await pictureStats(page);
  assert.ok(s.colours >= 64, name + ': only ' + s.colours + ' colours');
  assert.ok(s.topShare <= 0.95, name + ': one colour covers ' + Math.round(s.topShare * 100) + ' %');
  return { file, stats: s };
}

// Runs a test body with a browser, closing everything whatever happens.
function run(name, body) {
  (async () => {
    const env = await start();
    try {
      await body(env);
      console.log('ok - ' + name);
    } finally {
      await env.close();
    }
  })().catch((e) => {
    console.error('not ok - ' + name + '\n' + (e && e.stack || e));
    process.exit(1);
  });
}

// The store's files as the browser keeps them: { key: text } (entries kept aside as JSON).
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const req = indexedDB.open('quorest', 1);
  req.onerror = () => reject(req.error);
  req.onsuccess = () => {
    const out = {};
    const cur = req.result.transaction('files').objectStore('files').openCursor();
    cur.onsuccess = () => {
      const c = cur.result;
      if (!c) { req.result.close(); return resolve(out); }
      out[c.key] = c.value instanceof ArrayBuffer ? new TextDecoder().decode(c.value) : JSON.stringify(c.value);
      c.continue();
    };
  };
}));

module.exports = { SITE, SHOTS, PHONE, DESKTOP, start, open, ready, step, state, stepUntil, pointOf, tap, settle,
                   pictureStats, screenshot, storedFiles, run };
