// The page's side of the game: canvas drawing, text, pointer and key input,
// Web Audio, the store in IndexedDB, songs fetched in the background, page
// life (full screen, hidden page) and messages. Runs before the compiled game
// (emcc --pre-js); the C side reaches it through library_quorest.js.
// (No destructuring in for-of loops: emscripten's minifier mangles them.)
var QW = (function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  let canvas = document.getElementById('game');
  // The picture: WebGL 2 where the browser has it on a GPU, Canvas 2D
  // (canvas_picture.js) otherwise or on asking (?renderer=canvas);
  // ?renderer=webgl takes WebGL 2 even on a CPU rasteriser. A canvas that
  // gave a WebGL context is replaced, as a canvas keeps the first kind of
  // context it gave.
  let pic = null;
  const source = {};  // the sprites and texts it draws from (filled in below)
  if (params.get('renderer') !== 'canvas') {
    pic = quorestGlPicture(canvas, source, params.get('renderer') === 'webgl');
    if (!pic && canvas.getContext('webgl2') !== null) {
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
    }
  }
  const gl = pic;
  if (!pic) pic = quorestCanvasPicture(canvas, source);
  const measureCtx = document.createElement('canvas').getContext('2d');
  const FONT = '"DejaVu Sans", sans-serif';
  const RATE = 48000;
  let stopped = false;

  // ---- messages ---------------------------------------------------------
  function fatal(message) {
    stopped = true;
    const box = document.getElementById('message');
    box.textContent = '';
    const h = document.createElement('h1');
    h.textContent = 'The game cannot go on';
    const p = document.createElement('pre');
    p.textContent = message;
    box.append(h, p);
    box.hidden = false;
    QW.error = message;
    console.error('quorest: ' + message);
  }
  function storeNotice(message) {
    const n = document.getElementById('store-notice');
    n.textContent = message;
    n.hidden = !message;
  }
  // A short notice at the foot of the page, above the safe area's inset and
  // above the banner's band (`band`, canvas pixels) when one shows there.
  function notice(message, band) {
    const n = document.getElementById('notice');
    const css = (band || 0) / (window.devicePixelRatio || 1);
    n.style.bottom = css > 0 ? 'calc(.5em + max(var(--inset-bottom), ' + css.toFixed(1) + 'px))' : '';
    n.textContent = message;
    n.hidden = !message;
  }

  // ---- canvas -----------------------------------------------------------
  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  function canvasSize() {
    fitCanvas();
    return [canvas.width, canvas.height];
  }
  // The safe area's insets in canvas pixels, from env(safe-area-inset-*)
  // (index.html puts them in custom properties).
  function safeInsets() {
    const style = getComputedStyle(document.documentElement);
    const dpr = window.devicePixelRatio || 1;
    return ['left', 'top', 'right', 'bottom'].map((side) =>
      Math.max(0, Math.ceil((parseFloat(style.getPropertyValue('--inset-' + side)) || 0) * dpr)));
  }

  // ---- sprites: SVG rasterised by the browser at the size drawn ----------
  // The pictures keep their own copies at the sizes they draw.
  const sprites = new Map();
  let pendingSprites = 0;
  let checker = null;
  function placeholder() {
    if (!checker) {
      checker = document.createElement('canvas');
      checker.width = checker.height = 16;
      const c = checker.getContext('2d');
      c.fillStyle = '#ff00ff'; c.fillRect(0, 0, 16, 16);
      c.fillStyle = '#000000'; c.fillRect(0, 0, 8, 8); c.fillRect(8, 8, 8, 8);
    }
    return checker;
  }
  function spriteAdd(id, file) {
    const s = { img: null, ready: false, failed: !file };
    sprites.set(id, s);
    if (!file) return;
    let bytes;
    try { bytes = FS.readFile(file); } catch (e) { s.failed = true; return; }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    const img = new Image();
    pendingSprites++;
    img.onload = () => { s.img = img; s.ready = true; pendingSprites--; };
    img.onerror = () => { s.failed = true; pendingSprites--; console.warn('quorest: cannot draw ' + file); };
    img.src = url;
  }

  // ---- text -------------------------------------------------------------
  const texts = new Map();
  function font(px, bold) { return (bold ? 'bold ' : '') + px + 'px ' + FONT; }
  function textWidth(t, px, bold) {
    measureCtx.font = font(px, bold);
    return measureCtx.measureText(t).width;
  }
  function fontMetrics(px, bold) {
    measureCtx.font = font(px, bold);
    const m = measureCtx.measureText('Hg');
    const ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.928;
    const descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.236;
    return [ascent, ascent + descent];
  }
  function rgba(c) {
    return 'rgba(' + Math.round(c[0] * 255) + ',' + Math.round(c[1] * 255) + ',' + Math.round(c[2] * 255) + ',' + c[3] + ')';
  }
  // A text is kept as its recipe (its size and runs): the Canvas 2D picture
  // draws it into a canvas of its own, the WebGL one into its atlas, again
  // whenever the atlas let it go.
  function runOn(cc, r) {
    cc.font = font(r.px, r.bold);
    cc.textBaseline = 'alphabetic';
    if (r.outlinePx > 0 && r.outline[3] > 0) {
      cc.strokeStyle = rgba(r.outline);
      cc.lineWidth = 2 * r.outlinePx;
      cc.lineJoin = 'round';
      cc.strokeText(r.t, r.x, r.y);
    }
    cc.fillStyle = rgba(r.color);
    cc.fillText(r.t, r.x, r.y);
  }
  function drawText(cc, t) { for (const r of t.runs) runOn(cc, r); }
  function textBegin(id, w, h) {
    const t = { w, h, runs: [], canvas: null };
    if (!gl) {
      t.canvas = document.createElement('canvas');
      t.canvas.width = w; t.canvas.height = h;
    }
    texts.set(id, t);
  }
  function textRun(id, t, x, y, px, bold, color, outlinePx, outline) {
    const text = texts.get(id);
    if (!text) return;
    const r = { t, x, y, px, bold, color: Array.from(color), outlinePx, outline: Array.from(outline) };
    text.runs.push(r);
    if (text.canvas) runOn(text.canvas.getContext('2d'), r);
  }
  function textDrop(id) { texts.delete(id); }
  source.sprites = sprites;
  source.texts = texts;
  source.placeholder = placeholder;
  source.drawText = drawText;

  // ---- drawing a frame ----------------------------------------------------
  let drawCalls = 0;  // the picture's drawing calls in the last frame (the budgets)
  function draw(cmd, n, r, g, b, left, top, viewW, viewH) {
    fitCanvas();
    pic.draw(cmd, n, r, g, b, left, top, viewW, viewH);
    drawCalls = pic.drawCalls();
  }

  // ---- input --------------------------------------------------------------
  // Queued as (kind, pointer, x, y, moment): 0-2 mouse move/down/up, 3-5
  // finger down/move/up, 6-7 key down/up (pointer: the key's number in
  // keyNames(); x: 1 while Shift is held; y: a pad's number, 0 for the
  // keyboard); the moment it happened on the page's clock (ms: the event's
  // timeStamp), which the host places in the frame (input_moments.h).
  const queue = [];
  const IN = 5;
  let arrived = 0;  // events queued since the page began
  // An event's moment: its timeStamp on the page's clock, never later than now.
  const when = (t) => (t > 0 ? Math.min(t, performance.now()) : performance.now());
  function queueEvent(kind, id, x, y, t) {
    if (stopped) return;
    queue.push(kind, id, x, y, when(t));
    arrived++;
  }
  const KEYS = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Space: 'Space',
                 Enter: 'Return', NumpadEnter: 'Keypad Enter', Escape: 'Escape', Tab: 'Tab', Backspace: 'Backspace' };
  for (let c = 65; c <= 90; c++) KEYS['Key' + String.fromCharCode(c)] = String.fromCharCode(c);
  for (let d = 0; d <= 9; d++) { KEYS['Digit' + d] = String(d); KEYS['Numpad' + d] = 'Keypad ' + d; }
  for (let f = 1; f <= 12; f++) KEYS['F' + f] = 'F' + f;
  // Game controllers (the Gamepad API's standard layout) are named like keys.
  const PAD = { 0: 'Pad A', 1: 'Pad B', 2: 'Pad X', 3: 'Pad Y', 8: 'Pad Back', 9: 'Pad Start',
                12: 'Pad Up', 13: 'Pad Down', 14: 'Pad Left', 15: 'Pad Right' };
  const keyList = Object.values(KEYS).concat(Object.values(PAD));
  function keyNames() { return keyList; }
  function toCanvas(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width), (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
  }
  function push(kind, id, p, e) { queueEvent(kind, id, p[0], p[1], e.timeStamp); }
  // Pads have no events of their own: each frame their buttons are read and
  // a change is queued as a key down or up (y: the pad's number).
  const padsDown = new Map();  // "pad:button" -> true while held
  // The left stick (axes 0 and 1) as the d-pad: an axis leaning past half its
  // reach holds that way's direction, let go once back within a third (the
  // dead zone). Its directions are numbered apart from the d-pad's (pad
  // number + 64), so the two never let go of each other's press.
  const STICK = [['Pad Left', 'Pad Right'], ['Pad Up', 'Pad Down']];
  const sticks = new Map();  // "pad:axis" -> -1, 0 or 1
  function pollStick(pad, p) {
    for (let a = 0; a < 2; a++) {
      const v = pad.axes && typeof pad.axes[a] === 'number' ? pad.axes[a] : 0;
      const k = p + ':' + a;
      const was = sticks.get(k) || 0;
      let now = was;
      if (v >= 0.5) now = 1; else if (v <= -0.5) now = -1; else if (Math.abs(v) < 1 / 3) now = 0;
      if (now === was) continue;
      sticks.set(k, now);
      if (was !== 0) queueEvent(7, keyList.indexOf(STICK[a][was > 0 ? 1 : 0]), 0, p + 64, pad.timestamp);
      if (now !== 0) { onFirstGesture(null); queueEvent(6, keyList.indexOf(STICK[a][now > 0 ? 1 : 0]), 0, p + 64, pad.timestamp); }
    }
  }
  function pollPads() {
    if (stopped || !navigator.getGamepads) return;
    const pads = navigator.getGamepads() || [];
    for (let p = 0; p < pads.length; p++) {
      const pad = pads[p];
      if (!pad || !pad.connected) continue;
      for (const b in PAD) {
        const button = pad.buttons[b];
        const down = !!(button && (button.pressed || button.value > 0.5));
        const k = p + ':' + b;
        if (down === padsDown.has(k)) continue;
        if (down) { padsDown.set(k, true); onFirstGesture(null); } else padsDown.delete(k);
        // The pad's data changed at its timestamp (the page's clock).
        queueEvent(down ? 6 : 7, keyList.indexOf(PAD[b]), 0, p, pad.timestamp);
      }
      pollStick(pad, p);
    }
  }
  function inputTake(out, max) {
    pollPads();
    const n = Math.min(max, queue.length / IN);
    for (let i = 0; i < n * IN; i++) out[i] = queue[i];
    queue.splice(0, n * IN);
    return n;
  }

  let firstTouch = true;
  function onFirstGesture(e) {
    audio.start();
    if (firstTouch && e && e.pointerType === 'touch') {
      firstTouch = false;
      // Full screen and landscape where the browser allows it.
      const el = document.documentElement;
      if (!document.fullscreenElement && el.requestFullscreen) {
        el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(() => {});
      }
    }
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    onFirstGesture(e);
    if (e.pointerType === 'mouse') { if (e.button === 0) push(1, -1, toCanvas(e), e); }
    else push(3, e.pointerId, toCanvas(e), e);
  });
  canvas.addEventListener('pointermove', (e) => {
    e.preventDefault();
    for (const ev of (e.getCoalescedEvents ? [e] : [e])) {
      if (ev.pointerType === 'mouse') push(0, -1, toCanvas(ev), ev);
      else push(4, ev.pointerId, toCanvas(ev), ev);
    }
  });
  const up = (e) => {
    e.preventDefault();
    if (e.pointerType === 'mouse') { if (e.button === 0) push(2, -1, toCanvas(e), e); }
    else push(5, e.pointerId, toCanvas(e), e);
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  // (A touch the browser has already taken for scrolling cannot be cancelled:
  // asking logs a warning, so only what can be is.)
  for (const t of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'contextmenu', 'dblclick'])
    canvas.addEventListener(t, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  window.addEventListener('keydown', (e) => {
    const name = KEYS[e.code];
    if (name === undefined) return;
    e.preventDefault();
    onFirstGesture(null);
    if (!e.repeat) queueEvent(6, keyList.indexOf(name), e.shiftKey ? 1 : 0, 0, e.timeStamp);  // x: Shift held
  });
  window.addEventListener('keyup', (e) => {
    const name = KEYS[e.code];
    if (name === undefined) return;
    e.preventDefault();
    queueEvent(7, keyList.indexOf(name), 0, 0, e.timeStamp);
  });
  function handheld() {
    if (params.has('handheld')) return true;
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return !!coarse && (navigator.maxTouchPoints || 0) > 0;
  }

  // A file of the site, from the loader's early fetch if it made one.
  function fetchEarly(name) {
    return (Module.earlyFetch && Module.earlyFetch(name)) || fetch(name + '?v=' + (Module.quorestVersion || ''));
  }

  // ---- sound ----------------------------------------------------------------
  // Our mixer renders on the page's thread, ahead of the audio thread (an
  // AudioWorklet, or a ScriptProcessor where worklets are not allowed, as on a
  // page served over plain http to a phone), which plays the queue and tells
  // how far it got and at which frame of the audio clock. Once it plays, our
  // stream's frame k sounds at the audio clock's frame origin + k: a frame
  // that was not handed over in time (a stall of the page) is skipped, so the
  // song, and the game's clock that follows it, keep real time. The position
  // heard at a moment of the page's clock is the audio clock heard then (the
  // output's timestamp, which counts the output's latency), less the origin.
  const audio = (function () {
    let ac = null, node = null, state = 0, hiddenPause = false;
    // Frames of ours handed over; from the audio thread: frames it played,
    // frames it passed (played or skipped) by the audio clock's frame reportAt.
    let pushed = 0, played = 0, passed = 0, reportAt = 0, last = 0, starved = 0;
    let chunks = [], chunkPos = 0, late = 0, started = false;  // ScriptProcessor's queue
    const available = !!(window.AudioContext || window.webkitAudioContext);
    function latency() {
      if (!ac) return 0;
      return (ac.outputLatency || 0) + (ac.baseLatency || 0);
    }
    // By the audio clock's frame `at`, `p` frames of ours were played and `n` passed.
    function told(p, n, at, quanta) {
      played = p;
      passed = n;
      reportAt = at;
      if (quanta !== undefined) starved = quanta;
    }
    function start() {
      if (!available || ac) return;
      const AC = window.AudioContext || window.webkitAudioContext;
      try { ac = new AC({ sampleRate: RATE, latencyHint: 'interactive' }); } catch (e) { ac = new AC(); }
      if (ac.sampleRate !== RATE) console.warn('quorest: the sound runs at ' + ac.sampleRate + ' Hz; the game mixes at 48000');
      state = 1;
      const begin = () => ac.resume().then(() => { state = document.hidden ? 3 : 2; });
      if (ac.audioWorklet && window.isSecureContext) {
        ac.audioWorklet.addModule('audio_worklet.js').then(() => {
          node = new AudioWorkletNode(ac, 'quorest-output', { numberOfInputs: 0, outputChannelCount: [2] });
          node.port.onmessage = (m) => told(m.data.played, m.data.passed, m.data.at, m.data.starved);
          node.connect(ac.destination);
          return begin();
        }).catch((e) => { console.warn('quorest: no audio worklet (' + e + '); using a script processor'); fallback(); begin(); });
      } else {
        fallback();
        begin();
      }
    }
    // The worklet's queue on the page's thread (audio_worklet.js tells the rules).
    function takeChunks(l, r, at, n) {
      let i = 0;
      while (i < n && chunks.length) {
        const c = chunks[0];
        const k = Math.min(n - i, c.length / 2 - chunkPos);
        if (l) for (let j = 0; j < k; j++) { l[at + i + j] = c[(chunkPos + j) * 2]; r[at + i + j] = c[(chunkPos + j) * 2 + 1]; }
        i += k; chunkPos += k;
        if (chunkPos * 2 >= c.length) { chunks.shift(); chunkPos = 0; }
      }
      return i;
    }
    function fallback() {
      if (node) return;
      node = ac.createScriptProcessor(1024, 0, 2);
      let p = 0, n = 0;
      node.onaudioprocess = (ev) => {
        const l = ev.outputBuffer.getChannelData(0), r = ev.outputBuffer.getChannelData(1);
        if (!started && chunks.length) started = true;
        if (late > 0) late -= takeChunks(null, null, 0, late);
        let i = late > 0 ? 0 : takeChunks(l, r, 0, l.length);
        if (started) {
          if (i < l.length) { starved++; late += l.length - i; }
          p += i;
          n += l.length;
        }
        for (; i < l.length; i++) { l[i] = 0; r[i] = 0; }
        told(p, n, ev.playbackTime * RATE + l.length);
      };
      node.connect(ac.destination);
    }
    function push(samples, frames) {
      const copy = new Float32Array(samples);
      pushed += frames;
      if (node && node.port && !node.onaudioprocess) node.port.postMessage(copy, [copy.buffer]);
      else chunks.push(copy);
    }
    // The audio clock's frame at which our frame 0 sounded (known once a report says it played).
    const origin = () => reportAt - passed;
    const playing = () => ac && state === 2 && passed > 0;
    // What is handed over and not taken yet, by the audio clock now (a busy
    // page reads the audio thread's reports late); negative: the audio thread
    // is that many frames past what it had, which it skips as they come.
    function queued() {
      if (!playing()) return pushed - played;
      return pushed - Math.round(ac.currentTime * RATE - origin());
    }
    // The audio clock's frame heard at the page's moment `pageMs`.
    function heardAt(pageMs) {
      const t = ac.getOutputTimestamp ? ac.getOutputTimestamp() : null;
      if (t && t.performanceTime > 0) return (t.contextTime + (pageMs - t.performanceTime) / 1000) * RATE;
      return (ac.currentTime - latency() + (pageMs - performance.now()) / 1000) * RATE;
    }
    // Seconds of our stream heard now (never back), or -1 without sound.
    function position() {
      if (state !== 2) return -1;
      if (!playing()) return Math.max(0, last);
      last = Math.max(last, (heardAt(performance.now()) - origin()) / RATE);
      return Math.max(0, last);
    }
    // The position heard at a moment of the page's clock (ms, as an event's
    // timeStamp), or -1 without sound.
    function positionAt(pageMs) {
      if (state !== 2) return -1;
      if (!playing()) return Math.max(0, last);
      return Math.max(0, (heardAt(pageMs) - origin()) / RATE);
    }
    // The page's moment (ms) at which our stream's frame `k` is heard (tests), or -1.
    function pageMsOf(k) {
      if (!playing()) return -1;
      const t = ac.getOutputTimestamp ? ac.getOutputTimestamp() : null;
      const at = (origin() + k) / RATE;
      if (t && t.performanceTime > 0) return t.performanceTime + (at - t.contextTime) * 1000;
      return performance.now() + (at - ac.currentTime + latency()) * 1000;
    }
    document.addEventListener('visibilitychange', () => {
      if (!ac) return;
      if (document.hidden) { hiddenPause = true; state = 3; ac.suspend(); }
      else if (hiddenPause) { hiddenPause = false; ac.resume().then(() => { state = 2; }); }
    });
    return {
      start, push, queued, position, positionAt, pageMsOf, latency,
      // For the game (browser.h): 0 no Web Audio, 1 waiting for the first
      // gesture, 2 playing, 3 suspended. (info().state is 0 before start().)
      state: () => (available ? state || 1 : 0),
      // Tests listen to what the game hands the output.
      listen: () => {
        if (!ac || !node) return null;
        const a = ac.createAnalyser();
        a.fftSize = 2048;
        node.connect(a);
        return a;
      },
      info: () => ({ state, pushed, consumed: played, passed, queued: queued(), underruns: starved,
                     sampleRate: ac ? ac.sampleRate : 0, latency: latency(), contextTime: ac ? ac.currentTime : 0,
                     origin: playing() ? origin() : -1, worklet: !!(node && !node.onaudioprocess),
                     heardNow: ac ? heardAt(performance.now()) / RATE : 0 }),
    };
  })();

  // ---- the store: the store's folder kept in IndexedDB --------------------
  // Several tabs may play at once. A save merges just the keys this tab's
  // saves applied into the settings IndexedDB holds at that moment, in one
  // transaction, so no tab drops another's keys (the desktop store's rule,
  // docs/settings-file.md); the other tabs are told and refresh their copy of
  // the file. A save the browser refuses (a full quota) keeps its keys here,
  // says so, and is tried again until it goes through. A stored entry that
  // cannot be a file of the folder is kept aside under "aside/" and the game
  // starts without it.
  const store = (function () {
    const DB = 'quorest', FILES = 'files', SETTINGS = 'settings', HEADER = 'quorest-settings 1';
    const MAX_BYTES = 4 * 1024 * 1024;  // the store's own limit for its file
    let db = null, folder = '/store', writes = 0, failures = 0, retry = null;
    // For the browser tests: while set, each save's transaction is aborted
    // after its writes, as a full quota aborts it (no browser fills a quota
    // on asking: Chromium's quota override leaves IndexedDB's writes through).
    let fullQuota = false;
    let pending = new Map();  // key -> "type key value" line not yet in the browser's storage
    const channel = window.BroadcastChannel ? new BroadcastChannel('quorest-store') : null;
    function open() {
      return new Promise((resolve) => {
        if (!window.indexedDB) return resolve(null);
        let req;
        try { req = indexedDB.open(DB, 1); } catch (e) { return resolve(null); }
        req.onupgradeneeded = () => req.result.createObjectStore(FILES);
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => resolve(null);
        req.onblocked = () => resolve(null);
      });
    }
    const bytesOf = (v) => (v instanceof ArrayBuffer ? new Uint8Array(v)
      : ArrayBuffer.isView(v) ? new Uint8Array(v.buffer, v.byteOffset, v.byteLength) : null);
    // The file name an entry stands for, or null when it cannot be one.
    function nameOf(key) {
      if (typeof key !== 'string' || !key.startsWith(folder + '/')) return null;
      const name = key.slice(folder.length + 1);
      return name && name !== '.' && name !== '..' && !/[\/\x00]/.test(name) && name.length <= 200 ? name : null;
    }
    // "type key value" lines of a settings text by key; null when it is not one.
    function lines(text) {
      if (!text.startsWith(HEADER + '\n')) return null;
      const out = new Map();
      for (const line of text.split('\n').slice(1)) {
        const f = line.trim().split(/[ \t]+/);
        if (f.length === 3 && (f[0] === 'int' || f[0] === 'float')) out.set(f[1], f[0] + ' ' + f[1] + ' ' + f[2]);
      }
      return out;
    }
    function text(map) {
      const keys = Array.from(map.keys()).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));  // byte order, as the game writes
      return HEADER + '\n' + keys.map((k) => map.get(k) + '\n').join('');
    }
    const decode = (bytes) => new TextDecoder().decode(bytes);
    const encode = (t) => new TextEncoder().encode(t).buffer;
    function load(f) {
      folder = f;
      return open().then((d) => {
        db = d;
        FS.mkdirTree(folder);
        if (!db) { console.warn('quorest: no IndexedDB here; progress lasts until the page closes'); return; }
        if (channel) channel.onmessage = (m) => { if (m.data && m.data.saved) refresh(); };
        return new Promise((resolve) => {
          const bad = [];
          const tx = db.transaction(FILES, 'readonly');
          const req = tx.objectStore(FILES).openCursor();
          req.onsuccess = () => {
            const c = req.result;
            if (!c) return;
            if (typeof c.key === 'string' && c.key.startsWith('aside/')) { c.continue(); return; }
            const name = nameOf(c.key), bytes = bytesOf(c.value);
            let ok = name !== null && bytes !== null && bytes.length <= MAX_BYTES;
            if (ok) {
              try { FS.writeFile(folder + '/' + name, bytes); } catch (e) { ok = false; }
            }
            if (!ok) bad.push([c.key, c.value]);
            c.continue();
          };
          tx.oncomplete = () => resolve(bad);
          tx.onerror = tx.onabort = () => { console.warn('quorest: the kept progress could not be read: ' + tx.error); resolve(bad); };
        }).then(keepAside);
      });
    }
    // Damaged entries move to "aside/<time>-<n>" with the key they had, where no load reads them.
    function keepAside(bad) {
      if (!bad || !bad.length) return;
      return new Promise((resolve) => {
        const tx = db.transaction(FILES, 'readwrite');
        const os = tx.objectStore(FILES);
        bad.forEach((b, n) => {
          console.warn('quorest: the stored entry ' + JSON.stringify(String(b[0])).slice(0, 80) +
                       ' is not a file of the progress; kept aside, the game starts without it');
          os.put({ key: b[0], value: b[1] }, 'aside/' + Date.now() + '-' + n);
          os.delete(b[0]);
        });
        tx.oncomplete = resolve;
        tx.onerror = tx.onabort = () => resolve();
      });
    }
    function folderFiles() {
      const out = [];
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..' || name === SETTINGS || name.endsWith('.lock') || name.includes('.tmp-')) continue;
        const path = folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) out.push([path, FS.readFile(path)]);
      }
      return out;
    }
    function persist(f, changes) {
      folder = f;
      const mine = lines(changes || HEADER + '\n') || new Map();
      mine.forEach((v, k) => pending.set(k, v));
      if (!db) return;
      write();
    }
    // One transaction: the settings as stored now with this tab's pending
    // keys on top, and the folder's other files (backup, files kept aside).
    function write() {
      clearTimeout(retry);
      retry = null;
      const sending = new Map(pending);
      const others = folderFiles();
      let merged = null;
      let tx;
      try { tx = db.transaction(FILES, 'readwrite'); } catch (e) { return failed(e); }
      const os = tx.objectStore(FILES);
      const path = folder + '/' + SETTINGS;
      const get = os.get(path);
      get.onsuccess = () => {
        const bytes = bytesOf(get.result);
        let now = bytes ? lines(decode(bytes)) : null;
        if (!now) {
          // Nothing usable stored: this tab's own file is the store's view.
          let own = null;
          try { own = lines(decode(FS.readFile(path))); } catch (e) { own = null; }
          now = own || new Map();
        }
        sending.forEach((v, k) => now.set(k, v));
        merged = text(now);
        os.put(encode(merged), path);
        for (const o of others) os.put(o[1].buffer.slice(o[1].byteOffset, o[1].byteOffset + o[1].byteLength), o[0]);
        if (fullQuota) tx.abort();
      };
      tx.oncomplete = () => {
        writes++;
        sending.forEach((v, k) => { if (pending.get(k) === v) pending.delete(k); });
        try { FS.writeFile(path, merged); } catch (e) { /* the copy in the page follows at the next save */ }
        if (failures) { failures = 0; storeNotice(''); }
        if (channel) channel.postMessage({ saved: true });
        if (pending.size) write();
      };
      // An abort also fails each write still in the transaction: one failure a save.
      let refused = false;
      tx.onabort = tx.onerror = (e) => {
        if (e && e.preventDefault) e.preventDefault();
        if (refused) return;
        refused = true;
        failed(tx.error || (fullQuota ? new DOMException('the quota is full', 'QuotaExceededError') : 'aborted'));
      };
    }
    // Refused (a full quota): the keys wait here; tried again every few seconds.
    function failed(error) {
      failures++;
      if (failures === 1) console.warn('quorest: the progress could not be kept: ' + error + '; trying again');
      storeNotice('Progress not saved: the browser\u2019s storage is full. Trying again...');
      clearTimeout(retry);
      retry = setTimeout(() => { if (pending.size || failures) write(); }, Math.min(10000, 1000 * failures));
    }
    // Another tab saved: this tab's copy of the file follows what is stored.
    function refresh() {
      if (!db) return;
      const req = db.transaction(FILES, 'readonly').objectStore(FILES).get(folder + '/' + SETTINGS);
      req.onsuccess = () => {
        const bytes = bytesOf(req.result);
        const stored = bytes ? lines(decode(bytes)) : null;
        if (!stored) return;
        pending.forEach((v, k) => stored.set(k, v));
        try { FS.writeFile(folder + '/' + SETTINGS, text(stored)); } catch (e) { /* kept as it was */ }
        refreshes++;
      };
    }
    let refreshes = 0;
    return { load, persist, writes: () => writes, pending: () => pending.size, failures: () => failures,
             refreshes: () => refreshes, simulateFullQuota: (on) => { fullQuota = !!on; } };
  })();

  // ---- songs: kept compressed, decoded as they play (song_streams.js) -----
  const songs = quorestSongs(() => '?v=' + (Module.quorestVersion || ''));

  // ---- the packed content that comes after the first picture -------------
  // later.json lists the files of later.data (one after another) and the
  // scene files that need none of them; the rest wait until it is in the
  // memory file system. It is fetched once the first picture is up, or at
  // once when a scene asks for it.
  const later = (function () {
    let list = null, state = 0;  // 0: not asked for, 1: on its way, 2: in
    const tag = () => '?v=' + (Module.quorestVersion || '');
    function load() {
      return fetchEarly('later.json').then((r) => {
        if (!r.ok) throw new Error('later.json: ' + r.status + ' ' + r.statusText);
        return r.json();
      }).then((j) => {
        list = j;
        if (!j.files.length) state = 2;
      });
    }
    function fetchAll() {
      if (state !== 0 || !list) return;
      state = 1;
      fetch('later.data' + tag()).then((r) => {
        if (!r.ok) throw new Error('later.data: ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then((buf) => {
        const all = new Uint8Array(buf);
        const need = list.files.reduce((n, f) => n + f.size, 0);
        if (all.length !== need) throw new Error('later.data: ' + all.length + ' bytes, where later.json lists ' + need);
        let at = 0;
        for (const f of list.files) {
          FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')));
          FS.writeFile(f.path, all.subarray(at, at + f.size));
          at += f.size;
        }
        state = 2;
      }).catch((e) => fatal('the game\'s content could not be had: ' + e.message));
    }
    function ready(sceneFile) {
      if (state === 2) return true;
      if (list && list.ready.some((f) => sceneFile === f || sceneFile.endsWith('/' + f))) return true;
      fetchAll();
      return false;
    }
    return { load, fetchAll, ready, state: () => state };
  })();

  // ---- page life -------------------------------------------------------------
  // The screen stays on while the game asks it never to sleep: a Screen Wake
  // Lock, let go when the game stops asking; the browser lets it go when the
  // page hides, and it is taken again on return.
  const awake = (function () {
    let wanted = false, lock = null, asking = false;
    function update() {
      const want = wanted && !document.hidden && !!(navigator.wakeLock && navigator.wakeLock.request);
      if (want && !lock && !asking) {
        asking = true;
        navigator.wakeLock.request('screen').then((l) => {
          asking = false;
          lock = l;
          l.addEventListener('release', () => { if (lock === l) lock = null; });
          if (!wanted || document.hidden) { lock = null; l.release().catch(() => {}); }
        }, (e) => { asking = false; console.info('quorest: the screen may sleep (' + (e && e.message || e) + ')'); });
      } else if (!want && lock) {
        const l = lock;
        lock = null;
        l.release().catch(() => {});
      }
    }
    return {
      set: (on) => { wanted = !!on; update(); },
      update,
      held: () => !!lock,
      wanted: () => wanted,
    };
  })();

  const timing = { start: performance.now(), firstPicture: 0, scripts: [], calls: [] };
  // The game has started (its first scene's songs in): tests may run frames.
  function started() {
    QW.running = true;
    if (Module.gameStarted) Module.gameStarted();
    if (QW.whenStarted) QW.whenStarted();
    // Tests that run the frames themselves see the canvas at once.
    if (Module.arguments.indexOf('--manual') >= 0 && Module.loadingDone) Module.loadingDone();
    // With every song in hand the site is kept for offline starts.
    Promise.resolve(songs.prefetch()).then(() => Module.keepOffline && Module.keepOffline());
  }
  function frameDone(frame, scene, ms) {
    if (!timing.firstPicture && pendingSprites === 0) {
      timing.firstPicture = performance.now();
      if (Module.loadingDone) Module.loadingDone();
      later.fetchAll();
    }
    if (timing.scripts.length < 100000) { timing.scripts.push(ms); timing.calls.push(drawCalls); }
    QW.scene = scene;
  }
  function args() {
    const a = [];
    if (params.has('handheld')) a.push('--handheld');
    if (params.has('manual')) a.push('--manual');
    if (params.has('seed')) a.push('--seed', params.get('seed'));
    if (params.has('scene')) a.push('--scene', params.get('scene'));
    for (const s of params.getAll('set')) a.push('--set', s);
    if (params.has('record')) a.push('--record', RECORDING);
    if (params.has('replay')) a.push('--replay', REPLAY);
    return a;
  }
  // A recording to replay (?replay=FILE): a file of this site, fetched into
  // the memory file system before the game starts.
  const RECORDING = '/run/recording.txt', REPLAY = '/run/replay.txt';
  function loadReplay() {
    FS.mkdirTree('/run');
    if (!params.has('replay')) return Promise.resolve();
    const url = new URL(params.get('replay'), location.href);
    if (url.origin !== location.origin) return Promise.reject(new Error('a replay comes from this site only: ' + url.href));
    return fetch(url.href).then((r) => {
      if (!r.ok) throw new Error('the replay ' + url.pathname + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((b) => FS.writeFile(REPLAY, new Uint8Array(b)));
  }
  function loadFonts() {
    if (Module.fontsLoading) {
      return Module.fontsLoading.catch((e) => console.warn('quorest: the font did not load (' + e + '); text uses a fallback'));
    }
    if (!window.FontFace) return Promise.resolve();
    const v = '?v=' + (Module.quorestVersion || '');
    const faces = [new FontFace('DejaVu Sans', 'url(fonts/DejaVuSans.woff2' + v + ')', { weight: '400' }),
                   new FontFace('DejaVu Sans', 'url(fonts/DejaVuSans-Bold.woff2' + v + ')', { weight: '700' })];
    return Promise.all(faces.map((f) => f.load().then((l) => document.fonts.add(l))))
      .catch((e) => console.warn('quorest: the font did not load (' + e + '); text uses a fallback'));
  }

  window.addEventListener('error', (e) => { if (!stopped) fatal(String(e.message || e)); });
  window.addEventListener('unhandledrejection', (e) => { if (!stopped) fatal(String(e.reason)); });

  return {
    renderer: pic.name,
    // What the picture keeps: the WebGL atlases, or the Canvas 2D path's canvases.
    pictureInfo: () => pic.info(),
    canvasSize, safeInsets, spriteAdd, spritesPending: () => pendingSprites, draw, textWidth, fontMetrics, textBegin, textRun, textDrop,
    inputTake, inputArrived: () => arrived, keyNames, handheld, audio, store, songs, later, fatal, notice, started, frameDone, args, loadReplay, RECORDING, loadFonts, timing, awake,
    error: null, scene: '', running: false,
  };
})();

var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('game');
Module.arguments = QW.args();
Module.print = (t) => console.log(t);
Module.printErr = (t) => console.warn(t);
Module.onAbort = (what) => QW.fatal('the game stopped: ' + what);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('quorest-page');
  Promise.all([QW.store.load('/store'), QW.loadFonts(), QW.songs.load(), QW.later.load(), QW.loadReplay()]).then(() => removeRunDependency('quorest-page'),
    (e) => QW.fatal('the page could not start: ' + e));
});
// A page going to the background pauses a battle (its pause panel is open on
// return); the frames themselves stop while the page is hidden. Turning a
// phone upright does the same: the notice covers the game, so a battle must
// not play on behind it.
document.addEventListener('visibilitychange', () => {
  if (document.hidden && QW.running) Module._qw_focus_lost();
  QW.awake.update();
});
(function () {
  if (!window.matchMedia) return;
  const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  const turned = () => { if (upright.matches && QW.running) Module._qw_focus_lost(); };
  if (upright.addEventListener) upright.addEventListener('change', turned);
  else if (upright.addListener) upright.addListener(turned);
})();
// The back gesture (or button) stays in the game: the page keeps one entry
// of its own on the history, and a back takes it, re-arms it and tells the
// game, which pauses a battle or goes to the previous screen; on the title
// the back leaves the game as usual.
(function () {
  let armed = false;
  function arm() {
    if (armed) return;
    history.pushState({ quorest: true }, '');
    armed = true;
  }
  window.addEventListener('popstate', () => {
    if (!armed || !QW.running) return;
    armed = false;
    if (Module._qw_back()) arm();
    else history.back();
  });
  QW.whenStarted = arm;
})();
// Tests and the benchmarks drive the game through this.
window.quorest = {
  manual: (on) => Module._qw_set_manual(on ? 1 : 0),
  step: (frames, delta) => Module._qw_step(frames, delta),
  state: () => JSON.parse(UTF8ToString(Module._qw_state())),
  randomDraws: (seed, bound, count) => JSON.parse(UTF8ToString(Module._qw_random_draws(seed, bound, count))),
  // The run's report, as the null frontend gives it; finish() ends a
  // recording (?record), whose text recording() gives.
  report: () => JSON.parse(UTF8ToString(Module._qw_report())),
  finish: () => Module._qw_finish(),
  // OBJECT.Component.field, as the headless runner's --watch reads it.
  field: (path) => JSON.parse(withStackSave(() => UTF8ToString(Module._qw_field(allocateUTF8OnStack(path))))),
  recording: () => FS.readFile(QW.RECORDING, { encoding: 'utf8' }),
  pointOf: (name) => {
    const p = JSON.parse(withStackSave(() => UTF8ToString(Module._qw_point_of(allocateUTF8OnStack(name)))));
    if (!p) return null;
    const r = QW_canvasRect();
    return [r.left + p[0] * r.width / Module.canvas.width, r.top + p[1] * r.height / Module.canvas.height];
  },
  page: QW,
};
function QW_canvasRect() { return Module.canvas.getBoundingClientRect(); }
