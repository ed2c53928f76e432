// The page's loader: runs as soon as the page is parsed, while the loading
// picture (in index.html itself) is already on screen.
// - Fetches the program (quorest.wasm) and the packed content (quorest.data)
//   side by side (index.html asks for both first), moving the progress bar
//   by the bytes that arrive, compiles the program as soon as it is in,
//   then starts quorest.js with both in hand (emscripten takes them from
//   Module). What the game reads next (the song list, the list of the
//   content that comes later, the first scene's songs, the song decoder)
//   is on its way beside them.
// - Registers the service worker (sw.js) that keeps the site for offline
//   starts, once the game has all its files; a newer build's worker waiting
//   to take over is let in before the game starts, and the page reloads on
//   it, so no game runs on two builds.
// - A file that cannot be had says so on the page instead of leaving it blank.
(function () {
  'use strict';
  var meta = function (name) {
    var m = document.querySelector('meta[name="' + name + '"]');
    return m ? m.content : '';
  };
  var VERSION = meta('quorest-version');
  var sizes = {};
  meta('quorest-sizes').split(' ').forEach(function (kv) {
    var p = kv.split('=');
    if (p.length === 2) sizes[p[0]] = Number(p[1]) || 0;
  });
  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');

  function failed(message) {
    if (window.QW && QW.error) return;
    var m = document.getElementById('message');
    m.hidden = false;
    m.textContent = 'The game could not load: ' + message;
  }
  window.addEventListener('error', function (e) {
    // A font's early fetch failing is the font's warning, later; the game can go on.
    if (window.QW || (e.target && e.target.tagName === 'LINK')) return;
    failed(e.message || (e.target && (e.target.src || e.target.href)) || 'a file is missing');
  }, true);

  // The bar: the program and the content, then the first scene's songs and the font.
  var total = (sizes['quorest.wasm'] || 0) + (sizes['quorest.data'] || 0) + (sizes.songs || 0);
  var got = {};
  function progress(name, bytes) {
    got[name] = bytes;
    var sum = 0;
    for (var k in got) sum += got[k];
    var share = total > 0 ? Math.min(1, sum / total) : 0;
    fill.style.width = Math.max(2, Math.round(share * 100)) + '%';
  }

  // One file as an ArrayBuffer, read as it arrives.
  function fetchWithProgress(name) {
    return fetch(name + '?v=' + VERSION).then(function (r) {
      if (!r.ok) throw new Error(name + ': ' + r.status + ' ' + r.statusText);
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { progress(name, b.byteLength); return b; });
      var reader = r.body.getReader(), parts = [], n = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var out = new Uint8Array(n), at = 0;
            parts.forEach(function (p) { out.set(p, at); at += p.length; });
            return out.buffer;
          }
          parts.push(step.value);
          n += step.value.length;
          progress(name, n);
          return pump();
        });
      }
      return pump();
    }, function (e) { throw new Error(name + ': ' + (e && e.message || e)); });
  }

  var Module = window.Module = window.Module || {};
  Module.quorestVersion = VERSION;
  Module.loadingProgress = progress;
  Module.locateFile = function (file) { return file + '?v=' + VERSION; };
  Module.loadingDone = function () {
    var l = document.getElementById('loading');
    if (l) l.hidden = true;
  };
  Module.loadingText = function (t) { text.textContent = t; };

  // The fonts start with the big files (a preload link would hold the loading picture back).
  Module.fontsLoading = window.FontFace ? Promise.all([['DejaVuSans.woff2', '400'], ['DejaVuSans-Bold.woff2', '700']]
    .map(function (f) {
      return new FontFace('DejaVu Sans', 'url(fonts/' + f[0] + '?v=' + VERSION + ')', { weight: f[1] }).load()
        .then(function (face) { document.fonts.add(face); });
    })) : null;

  // What the game reads as it starts, fetched now: each answer is handed
  // over once (Module.earlyFetch), else the page fetches it itself.
  var early = {};
  ['songs/songs.json', 'later.json'].concat(meta('quorest-early-songs').split(' ').filter(Boolean)).forEach(function (f) {
    early[f] = fetch(f + '?v=' + VERSION);
    early[f].catch(function () {});  // the page sees the failure when it takes the answer
  });
  Module.earlyFetch = function (name) {
    var r = early[name] || null;
    delete early[name];
    return r;
  };
  if (window.Worker && window.AudioDecoder) {
    var decoder = new Worker('song_decoder.js?v=' + VERSION);
    decoder.onerror = function (e) { decoder.failed = true; e.preventDefault(); };
    Module.songDecoder = decoder;
  }

  var program = fetchWithProgress('quorest.wasm').then(function (b) { return WebAssembly.compile(b); });
  Promise.all([program, fetchWithProgress('quorest.data')]).then(function (files) {
    var compiled = files[0];
    Module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); },
                                                      function (e) { failed('quorest.wasm: ' + (e && e.message || e)); });
      return {};
    };
    var data = files[1];
    Module.getPreloadedPackage = function (name) {
      if (!/quorest\.data/.test(name) || !data) return null;
      var d = data;
      data = null;  // handed over once: the copy in the page's memory is the game's
      return d;
    };
    var s = document.createElement('script');
    s.src = 'quorest.js?v=' + VERSION;
    s.onerror = function () { failed('quorest.js could not be fetched'); };
    document.body.appendChild(s);
  }, function (e) { failed(e.message || String(e)); });

  // ---- the service worker ------------------------------------------------
  // Registered once the game has everything (Module.keepOffline, after the
  // last song): its copy of each file is then a revalidation of what the
  // page already has (304s), not a second download beside the game's own.
  var started = false;  // the game has begun: no reload from here on
  Module.gameStarted = function () { started = true; };
  var workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  var hadController = !!(workers && workers.controller);
  var askTakeOver = function (w) { if (w && !started) w.postMessage({ type: 'take-over' }); };
  if (workers) {
    workers.addEventListener('controllerchange', function () {
      // A newer build took over before this page started its game: start it again on that build.
      if (hadController && !started) location.reload();
    });
    workers.getRegistration().then(function (reg) { if (reg) askTakeOver(reg.waiting); }, function () {});
  }
  Module.keepOffline = function () {
    if (!workers) return Promise.resolve(null);
    return workers.register('sw.js').then(function (reg) {
      Module.offlineWorker = reg;
      return reg;
    }, function (e) {
      console.info('quorest: no offline copy (' + (e && e.message || e) + ')');
      return null;
    });
  };
})();
