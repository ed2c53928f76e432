// The songs: the long sounds, served as Ogg Opus, kept compressed and decoded
// as they play (the page's side of backends/web/song_streams.cpp).
//
// A song is opened when a scene about to start plays it (the game asks): its
// first seconds are decoded whole (the head: every start from the top finds
// them at once), and the scene waits for them. The game then gives the page
// two buffers in its memory, the head's and a ring of a few seconds, and each
// frame tells it where the mixer reads; the page keeps the ring filled a few
// seconds ahead of that place (a place outside what is coming, such as a
// start from the top, begins a new run of the decoder there). Where the
// browser has WebCodecs, a worker (song_decoder.js) holds the compressed files
// and decodes; elsewhere the browser decodes the whole song when it is opened,
// kept outside the game's memory until it is let go.
// eslint-disable-next-line no-unused-vars
function quorestSongs(tag) {
  const RATE = 48000;
  const HEAD = 3 * RATE;    // frames decoded before a song can start
  const AHEAD = 4 * RATE;   // frames decoded ahead of the place read
  const BEHIND = RATE / 2;  // frames kept behind it (what fades out reads on)
  const JUMP = RATE;        // a place this far past what has come starts a new run
  let list = null;
  const byFile = new Map();  // content path -> song
  const failed = [];
  let bytes = 0, jumps = 0;
  const streams = typeof Worker !== 'undefined' && typeof AudioDecoder !== 'undefined';
  let worker = null, workerFails = false, nextId = 1;
  const byId = new Map();

  // A file of the site, from the loader's early fetch if it made one (the
  // song list, the first scene's songs).
  const get = (name) => (Module.earlyFetch && Module.earlyFetch(name)) || fetch(name + tag());

  function fetchBytes(song) {
    if (!song.fetched) {
      song.fetched = get(song.entry.src).then((r) => {
        if (!r.ok) throw new Error(song.entry.src + ': ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }).then((buf) => {
        bytes += buf.byteLength;
        if (song.entry.early && !QW.running && Module.loadingProgress) Module.loadingProgress('song ' + song.entry.src, buf.byteLength);
        song.have = true;
        // The worker keeps the compressed file; the page keeps it only where it decodes itself.
        if (streams && !workerFails && ensureWorker()) worker.postMessage({ kind: 'keep', file: song.entry.file, bytes: buf }, [buf]);
        else song.bytes = buf;
      });
      song.fetched.catch(() => {});
    }
    return song.fetched;
  }

  function ensureWorker() {
    if (worker) return true;
    const early = Module.songDecoder;  // started by the loader, beside the program
    Module.songDecoder = null;
    try { worker = early && !early.failed ? early : new Worker('song_decoder.js' + tag()); } catch (e) { workerFails = true; return false; }
    worker.onmessage = (m) => {
      const d = m.data, song = byId.get(d.id);
      if (!song) return;
      try {
        if (d.kind === 'head') began(song, d.frames, d.channels);
        else if (d.kind === 'part') { if (d.run === song.run) arrived(song, d.at, d.samples); }
        else if (d.kind === 'unsupported') { byId.delete(d.id); song.id = 0; workerFails = true; whole(song); }
        else fail(song, d.message);
      } catch (e) {
        fail(song, e);
      }
    };
    worker.onerror = (e) => {
      workerFails = true;
      for (const song of byId.values()) { song.id = 0; whole(song); }
      byId.clear();
      e.preventDefault();
    };
    return true;
  }

  function fail(song, e) {
    if (song.id) { byId.delete(song.id); if (worker) worker.postMessage({ kind: 'close', id: song.id }); song.id = 0; }
    song.state = 2;
    song.pieces = [];
    failed.push(song.entry.src + ': ' + e);
    console.warn('quorest: song ' + song.entry.src + ' could not be had (' + e + '); it will be silent');
  }

  // The song's length and channels are known: room for its head.
  function began(song, frames, channels) {
    song.frames = frames;
    song.channels = channels;
    song.headFrames = Math.min(HEAD, frames);
    song.head = new Int16Array(song.headFrames * channels);
    song.headDone = 0;
    if (!song.headFrames) song.state = 1;
  }

  // Decoded frames [at, at + n) of the song's current run.
  function arrived(song, at, samples) {
    const ch = song.channels, n = samples.length / ch, H = song.headFrames;
    if (at < H && song.head) {
      const k = Math.min(n, H - at);
      song.head.set(samples.subarray(0, k * ch), at * ch);
      if (at <= song.headDone) song.headDone = Math.max(song.headDone, at + k);
      if (song.headDone >= H && song.state === 0) song.state = 1;
    }
    if (at + n > H) {
      const from = Math.max(at, H);
      song.pieces.push({ at: from, samples: from === at ? samples : samples.subarray((from - at) * ch) });
    }
  }

  // Without the worker: the browser decodes the whole song at once.
  function whole(song) {
    const bytesOf = song.bytes ? Promise.resolve(song.bytes)
      : fetch(song.entry.src + tag()).then((r) => { if (!r.ok) throw new Error(song.entry.src + ': ' + r.status); return r.arrayBuffer(); })
        .then((b) => (song.bytes = b));
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    const opened = song.opened;
    bytesOf.then((buf) => new Offline(2, 1, RATE).decodeAudioData(buf.slice(0))).then((ab) => {
      if (song.opened !== opened) return;
      const ch = Math.min(2, ab.numberOfChannels), n = ab.length;
      const all = new Int16Array(n * ch);
      for (let c = 0; c < ch; c++) {
        const p = ab.getChannelData(c);
        for (let i = 0; i < n; i++) { const x = p[i]; all[i * ch + c] = x >= 1 ? 32767 : x <= -1 ? -32768 : Math.round(x * 32767); }
      }
      began(song, n, ch);
      song.whole = all;
      song.head.set(all.subarray(0, song.headFrames * ch));
      song.headDone = song.headFrames;
      song.state = 1;
    }).catch((e) => { if (song.opened === opened) fail(song, e); });
  }

  function open(song) {
    Object.assign(song, { state: 0, headDone: 0, headFrames: 0, frames: 0, channels: 0, head: null, whole: null, pieces: [],
                          run: 0, asked: HEAD + AHEAD, ring: null, opened: (song.opened || 0) + 1 });
    const opened = song.opened;
    fetchBytes(song).then(() => {
      if (song.opened !== opened || song.dropped) return;
      if (streams && !workerFails && ensureWorker() && !song.bytes) {
        song.id = nextId++;
        byId.set(song.id, song);
        worker.postMessage({ kind: 'open', id: song.id, file: song.entry.file, until: song.asked });
      } else whole(song);
    }).catch((e) => { if (song.opened === opened) fail(song, e); });
  }

  // Asks for frames up to `until` of the current run.
  function ask(song, until) {
    if (until <= song.asked) return;
    if (song.whole) {
      const ch = song.channels;
      song.pieces.push({ at: song.asked, samples: song.whole.subarray(song.asked * ch, until * ch) });
    } else if (song.id) worker.postMessage({ kind: 'want', id: song.id, run: song.run, from: song.runFrom, until });
    song.asked = until;
  }

  // Copies a piece into the ring, in one or two parts (where the ring wraps).
  function toRing(song, at, samples) {
    const ch = song.channels, size = song.ring.frames * ch, base = song.ring.ptr >> 1;
    const start = (at * ch) % size, first = Math.min(samples.length, size - start);
    HEAP16.set(samples.subarray(0, first), base + start);
    if (first < samples.length) HEAP16.set(samples.subarray(first), base);
  }

  // Each frame: the mixer reads from frame `at` (-1: nothing plays the song).
  // Returns the frames the ring holds, [from, to).
  function feed(file, at) {
    const song = byFile.get(file);
    if (!song || !song.ring || song.state !== 1) return song && song.ring ? [song.lo, song.hi] : [0, 0];
    const H = song.headFrames, R = song.ring.frames;
    const place = at < 0 ? H : Math.max(at, H);
    if (place >= song.frames) return [song.lo, song.hi];
    // The run covers the place from where it began (or, once it has come, from
    // the oldest frame the ring still holds) to a little past what has come.
    const begins = song.fresh ? song.runFrom : Math.max(song.runFrom, song.lo);
    if (place < begins || place > Math.max(song.hi, song.runFrom) + JUMP) {
      // A new run from there; what the ring holds stays readable until it comes.
      song.run++;
      jumps++;
      song.runFrom = place;
      song.pieces = [];
      song.fresh = true;
      if (song.id) worker.postMessage({ kind: 'want', id: song.id, run: song.run, from: place, until: Math.min(song.frames, place + AHEAD) });
      song.asked = song.whole ? place : Math.min(song.frames, place + AHEAD);
    }
    ask(song, Math.min(song.frames, place + AHEAD));
    while (song.pieces.length) {
      const p = song.pieces[0], n = p.samples.length / song.channels;
      if (p.at + n > place - BEHIND + R) break;  // it would overwrite frames still to be read
      song.pieces.shift();
      toRing(song, p.at, p.samples);
      if (song.fresh || p.at !== song.hi) { song.lo = p.at; song.fresh = false; }
      song.hi = p.at + n;
      song.lo = Math.max(song.lo, song.hi - R);
    }
    return [song.lo, song.hi];
  }

  // -1: not a song; 0: on its way; 1: ready (its head decoded); 2: cannot be had (silent).
  function want(file) {
    const song = byFile.get(file);
    if (!song) return -1;
    song.dropped = false;
    if (song.state === undefined) open(song);
    return song.state;
  }
  // The game's buffers for a ready song: the head is copied in now.
  function attach(file, headPtr, headFrames, ringPtr, ringFrames) {
    const song = byFile.get(file);
    if (!song || song.state !== 1) return;
    const ch = song.channels;
    HEAP16.set(song.head.subarray(0, Math.min(headFrames, song.headFrames) * ch), headPtr >> 1);
    song.head = null;
    song.ring = { ptr: ringPtr, frames: ringFrames };
    // The ring takes the run on from the head's end.
    Object.assign(song, { runFrom: song.headFrames, lo: song.headFrames, hi: song.headFrames, fresh: true });
  }
  // The game lets go of the song (or no longer wants it): a decode on its way is thrown away.
  function drop(file) {
    const song = byFile.get(file);
    if (!song) return;
    song.dropped = true;
    if (song.id) { byId.delete(song.id); worker.postMessage({ kind: 'close', id: song.id }); song.id = 0; }
    if (song.state !== 2) song.state = undefined;
    Object.assign(song, { ring: null, head: null, whole: null, pieces: [], opened: (song.opened || 0) + 1 });
  }
  function load() {
    return get('songs/songs.json').then((r) => {
      if (!r.ok) throw new Error('songs/songs.json: ' + r.status);
      return r.json();
    }).then((entries) => {
      list = entries;
      for (const e of entries) byFile.set(e.file, { entry: e });
    });
  }
  // After the first picture: the compressed files, one after another in
  // the order the scenes name them, so a later scene waits only for its head.
  function prefetch() {
    if (!list) return;
    let chain = Promise.resolve();
    for (const e of list) chain = chain.then(() => fetchBytes(byFile.get(e.file)).catch(() => {}));
    return chain;
  }
  // How far the heads on their way are, 0..1.
  function progress() {
    let done = 0, all = 0;
    for (const s of byFile.values())
      if (s.state === 0 && !s.dropped) { done += s.headDone || 0; all += s.head ? s.headFrames : HEAD; }
    return all ? done / all : 0;
  }
  const open_ = () => Array.from(byFile.values()).filter((s) => s.ring);
  return {
    load, prefetch, want, attach, feed, drop, progress,
    known: (file) => byFile.has(file),
    format: (file) => { const s = byFile.get(file); return s && s.state === 1 ? [s.frames, s.channels, s.headFrames] : null; },
    // Songs whose compressed file has not come yet.
    pending: () => (list ? Array.from(byFile.values()).filter((x) => !x.have).length : 1),
    decoding: () => Array.from(byFile.values()).filter((s) => s.state === 0 && !s.dropped).length,
    held: () => open_().map((s) => s.entry.file),
    states: () => Array.from(byFile.values()).map((s) => [s.entry.file, s.state, !!s.dropped, s.headDone || 0, s.headFrames || 0]),
    // What the songs keep: the rings' frames held and queued, the runs begun anew, wholly decoded songs.
    info: () => ({ open: open_().length, queuedFrames: open_().reduce((k, s) => k + s.pieces.reduce((j, p) => j + p.samples.length / s.channels, 0), 0),
                   jumps, whole: Array.from(byFile.values()).filter((s) => s.whole).length, compressedBytes: bytes }),
    // Each open song's ring: [file, frames, head, run's start, held from, held to, asked to, pieces queued, run].
    rings: () => open_().map((s) => [s.entry.file, s.frames, s.headFrames, s.runFrom, s.lo, s.hi, s.asked, s.pieces.length, s.run]),
    streams: () => streams,
    failed: () => failed,
    bytes: () => bytes,
  };
}
