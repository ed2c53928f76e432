// A worker that keeps the Ogg Opus songs compressed and decodes them with
// WebCodecs as they play, a few seconds ahead of the page, on its own thread.
// The page asks for a stretch of a song (a run: frames `from` to `until`,
// extended as it plays; a new run number starts anew elsewhere: a jump) and
// gets 16-bit interleaved pieces of it.
//   in:  { kind: 'keep', file, bytes: ArrayBuffer }   (the song's compressed file, once)
//        { kind: 'open', id, file, until }            (a run from the start)
//        { kind: 'want', id, run, from, until }       (more of run `run`, or a new run from `from`)
//        { kind: 'close', id }
//   out: { id, kind: 'head', frames, channels } | { id, kind: 'part', run, at, samples: Int16Array }
//        | { id, kind: 'error', message } | { id, kind: 'unsupported' }
'use strict';
const PIECE = 12000;       // frames a piece (0.25 s)
const PREROLL = 19200;     // decoded and thrown away before a jump's first frame: the decoder settles in 0.4 s
const US_PER_SAMPLE = 1e6 / 48000;

// Samples of 48 kHz in an Opus packet, from its first byte (and its frame count).
function packetSamples(p) {
  if (!p.length) return 0;
  const config = p[0] >> 3;
  const size = config < 12 ? [480, 960, 1920, 2880][config & 3] : config < 16 ? [480, 960][config & 1] : [120, 240, 480, 960][config & 3];
  const code = p[0] & 3;
  const count = code === 0 ? 1 : code === 3 ? (p.length > 1 ? p[1] & 63 : 0) : 2;
  return size * count;
}

// An Ogg Opus file's packets (views into the file where a packet lies in
// one page, as nearly all do; a copy of one that runs on into the next),
// each audio packet's first decoded sample (`starts`), the header, the
// channels, the pre-skip and the song's length in frames. The file itself
// is all the worker keeps of a song.
function parse(buf) {
  const d = new Uint8Array(buf), v = new DataView(buf);
  const at = [], len = [], split = new Map();
  let pos = 0, parts = [], last = 0;
  while (pos + 27 <= d.length) {
    if (v.getUint32(pos, true) !== 0x5367674f) throw new Error('not an Ogg stream at byte ' + pos);
    const lo = v.getUint32(pos + 6, true), hi = v.getUint32(pos + 10, true);
    const nseg = d[pos + 26];
    let body = pos + 27 + nseg;
    if (body > d.length) throw new Error('a page runs past the end of the file');
    for (let i = 0; i < nseg; i++) {
      const n = d[pos + 27 + i];
      if (body + n > d.length) throw new Error('a packet runs past the end of the file');
      // A packet's segments are side by side within a page.
      if (parts.length && parts[parts.length - 1][1] === body) parts[parts.length - 1][1] = body + n;
      else parts.push([body, body + n]);
      body += n;
      if (n < 255) {
        at.push(parts[0][0]);
        len.push(parts.reduce((k, p) => k + p[1] - p[0], 0));
        if (parts.length > 1) {
          const all = new Uint8Array(len[len.length - 1]);
          let o = 0;
          for (const p of parts) { all.set(d.subarray(p[0], p[1]), o); o += p[1] - p[0]; }
          split.set(at.length - 1, all);
        }
        parts = [];
      }
    }
    if (!(lo === 0xffffffff && hi === 0xffffffff)) last = hi * 4294967296 + lo;
    pos = body;
  }
  const packet = (i) => split.get(i) || d.subarray(at[i], at[i] + len[i]);
  const head = packet(0);
  if (!head || head.length < 19 || String.fromCharCode.apply(null, head.subarray(0, 8)) !== 'OpusHead')
    throw new Error('not an Opus stream');
  const channels = head[9], preSkip = head[10] | (head[11] << 8);
  if (channels < 1 || channels > 2) throw new Error(channels + ' channels (the game plays 1 or 2)');
  const audio = Math.max(0, len.length - 2);  // after the header and the tags
  const starts = new Float64Array(audio + 1);
  for (let i = 0; i < audio; i++) starts[i + 1] = starts[i] + packetSamples(packet(i + 2));
  return { packet: (i) => packet(i + 2), count: audio, starts, head: head.slice(), channels, preSkip,
           frames: Math.max(0, Math.min(last, starts[audio]) - preSkip) };
}

const songs = new Map();  // file -> parsed song
const jobs = new Map();   // id -> job

function fail(job, e) {
  if (!jobs.has(job.id)) return;
  jobs.delete(job.id);
  if (job.dec) try { job.dec.close(); } catch (x) { /* closed */ }
  postMessage({ id: job.id, kind: 'error', message: String(e) });
}

// Sends the piece gathered so far.
function flushPiece(job) {
  if (!job.inPiece) return;
  const ch = job.song.channels;
  const out = job.inPiece === PIECE ? job.piece : job.piece.slice(0, job.inPiece * ch);
  postMessage({ id: job.id, kind: 'part', run: job.run, at: job.pieceAt, samples: out }, [out.buffer]);
  if (out === job.piece) job.piece = new Int16Array(PIECE * ch);
  job.pieceAt += job.inPiece;
  job.inPiece = 0;
}

// The decoder's output: frames before the run's first (the settling) and
// past the song's end are left out; the rest goes into pieces.
function output(job, dec, ad) {
  try {
    if (job.dec !== dec || !jobs.has(job.id)) return;
    const s = job.song, ch = s.channels, n = ad.numberOfFrames, got = Math.min(ch, ad.numberOfChannels);
    // A decoder may leave out the codec's delay at its start (Chromium's
    // does): the first output then ends where its packet does.
    if (job.outPos < 0) job.outPos = s.starts[job.first] + Math.max(0, s.starts[job.first + 1] - s.starts[job.first] - n);
    if (job.plane[0].length < n) job.plane = [new Float32Array(n), new Float32Array(n)];
    for (let c = 0; c < got; c++) ad.copyTo(job.plane[c].subarray(0, n), { planeIndex: c, format: 'f32-planar' });
    for (let i = 0; i < n; i++) {
      const f = job.outPos + i - s.preSkip;
      if (f < job.from || f >= s.frames) continue;
      if (!job.inPiece) job.pieceAt = f;
      for (let c = 0; c < ch; c++) {
        const x = job.plane[Math.min(c, got - 1)][i];
        job.piece[job.inPiece * ch + c] = x >= 1 ? 32767 : x <= -1 ? -32768 : Math.round(x * 32767);
      }
      if (++job.inPiece === PIECE) flushPiece(job);
    }
    job.outPos += n;
    if (job.outPos >= s.starts[job.next]) flushPiece(job);  // caught up with what was fed
  } catch (e) {
    fail(job, e);
  } finally {
    ad.close();
  }
}

// Feeds the packets up to the run's `until`.
function pump(job) {
  const s = job.song;
  while (job.next < s.count && s.starts[job.next] < job.until + s.preSkip) {
    const i = job.next++;
    job.dec.decode(new EncodedAudioChunk({ type: 'key', timestamp: Math.round(s.starts[i] * US_PER_SAMPLE), data: s.packet(i) }));
  }
  if (job.next >= s.count && !job.flushed) {
    job.flushed = true;
    const dec = job.dec;
    dec.flush().then(() => { if (job.dec === dec) flushPiece(job); }, () => {});
  }
}

// A run from frame `from`: a decoder of its own, started a little before
// (the packet whose samples begin PREROLL before it) so its state has settled.
function startRun(job, run, from, until) {
  if (job.dec) try { job.dec.close(); } catch (e) { /* closed */ }
  const s = job.song;
  const want = from > 0 ? from + s.preSkip - PREROLL : 0;
  let lo = 0, hi = s.count;
  while (hi - lo > 1) { const mid = (lo + hi) >> 1; if (s.starts[mid] <= want) lo = mid; else hi = mid; }
  Object.assign(job, { run, from, until, first: lo, next: lo, outPos: -1, inPiece: 0, pieceAt: from, flushed: false });
  const dec = new AudioDecoder({ output: (ad) => output(job, dec, ad), error: (e) => fail(job, e) });
  job.dec = dec;
  dec.configure({ codec: 'opus', sampleRate: 48000, numberOfChannels: s.channels, description: s.head });
  pump(job);
}

onmessage = (m) => {
  const d = m.data;
  if (d.kind === 'keep') {
    try { songs.set(d.file, parse(d.bytes)); } catch (e) { songs.set(d.file, { error: e }); }
    return;
  }
  if (d.kind === 'open') {
    if (typeof AudioDecoder === 'undefined' || typeof EncodedAudioChunk === 'undefined') {
      postMessage({ id: d.id, kind: 'unsupported' });
      return;
    }
    const s = songs.get(d.file);
    if (!s || s.error) {
      postMessage({ id: d.id, kind: 'error', message: s ? String(s.error) : 'the song was not handed over' });
      return;
    }
    const job = { id: d.id, song: s, dec: null, piece: new Int16Array(PIECE * s.channels),
                  plane: [new Float32Array(5760), new Float32Array(5760)] };
    jobs.set(d.id, job);
    postMessage({ id: d.id, kind: 'head', frames: s.frames, channels: s.channels });
    try { startRun(job, 0, 0, d.until); } catch (e) { fail(job, e); }
    return;
  }
  const job = jobs.get(d.id);
  if (!job) return;
  if (d.kind === 'close') {
    jobs.delete(d.id);
    if (job.dec) try { job.dec.close(); } catch (e) { /* closed */ }
    return;
  }
  try {
    if (d.run !== job.run) startRun(job, d.run, d.from, d.until);
    else if (d.until > job.until) { job.until = d.until; pump(job); }
  } catch (e) {
    fail(job, e);
  }
};
