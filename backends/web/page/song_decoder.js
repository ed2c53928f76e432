// A worker that decodes Ogg Opus songs with WebCodecs, packet by packet, on
// its own thread (a busy page would otherwise take the decoder's pieces one
// per task between its frames). It hands back 16-bit interleaved samples in
// pieces of a few seconds, which the page copies into the program's memory.
//   in:  { id, bytes: ArrayBuffer }
//   out: { id, kind: 'head', frames, channels } | { id, kind: 'part', at, samples: Int16Array }
//        | { id, kind: 'end', frames } | { id, kind: 'error', message } | { id, kind: 'unsupported' }
'use strict';
const RATE = 48000;
const PIECE = RATE * 4;  // frames a piece

// The packets of an Ogg stream, and the granule position of its last page.
function oggPackets(buf) {
  const d = new Uint8Array(buf), v = new DataView(buf);
  const packets = [];
  let pos = 0, parts = [], last = 0;
  while (pos + 27 <= d.length) {
    if (v.getUint32(pos, true) !== 0x5367674f) throw new Error('not an Ogg stream at byte ' + pos);
    const lo = v.getUint32(pos + 6, true), hi = v.getUint32(pos + 10, true);
    const nseg = d[pos + 26];
    let body = pos + 27 + nseg;
    if (body > d.length) throw new Error('a page runs past the end of the file');
    for (let i = 0; i < nseg; i++) {
      const len = d[pos + 27 + i];
      if (body + len > d.length) throw new Error('a packet runs past the end of the file');
      parts.push(d.subarray(body, body + len));
      body += len;
      if (len < 255) {
        if (parts.length === 1) packets.push(parts[0]);
        else {
          const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
          let o = 0;
          for (const p of parts) { all.set(p, o); o += p.length; }
          packets.push(all);
        }
        parts = [];
      }
    }
    if (!(lo === 0xffffffff && hi === 0xffffffff)) last = hi * 4294967296 + lo;
    pos = body;
  }
  return { packets, last };
}

function decode(id, buf) {
  const ogg = oggPackets(buf);
  const head = ogg.packets[0];
  if (!head || head.length < 19 || String.fromCharCode.apply(null, head.subarray(0, 8)) !== 'OpusHead')
    throw new Error('not an Opus stream');
  const channels = head[9], preSkip = head[10] | (head[11] << 8);
  if (channels < 1 || channels > 2) throw new Error(channels + ' channels (the game plays 1 or 2)');
  const total = Math.max(0, ogg.last - preSkip);
  postMessage({ id, kind: 'head', frames: total, channels });
  let seen = 0, written = 0, piece = new Int16Array(PIECE * channels), inPiece = 0, pieceAt = 0;
  let plane = [new Float32Array(5760), new Float32Array(5760)];
  const flushPiece = () => {
    if (!inPiece) return;
    const out = inPiece === PIECE ? piece : piece.slice(0, inPiece * channels);
    postMessage({ id, kind: 'part', at: pieceAt, samples: out }, [out.buffer]);
    if (out === piece) piece = new Int16Array(PIECE * channels);
    pieceAt += inPiece;
    inPiece = 0;
  };
  return new Promise((resolve, reject) => {
    const dec = new AudioDecoder({
      output: (ad) => {
        try {
          const n = ad.numberOfFrames, got = Math.min(channels, ad.numberOfChannels);
          if (plane[0].length < n) plane = [new Float32Array(n), new Float32Array(n)];
          for (let c = 0; c < got; c++) ad.copyTo(plane[c].subarray(0, n), { planeIndex: c, format: 'f32-planar' });
          let i = Math.max(0, Math.min(n, preSkip - seen));
          seen += n;
          for (; i < n && written < total; i++, written++) {
            for (let c = 0; c < channels; c++) {
              const x = plane[Math.min(c, got - 1)][i];
              piece[inPiece * channels + c] = x >= 1 ? 32767 : x <= -1 ? -32768 : Math.round(x * 32767);
            }
            if (++inPiece === PIECE) flushPiece();
          }
        } finally {
          ad.close();
        }
      },
      error: (e) => reject(e),
    });
    dec.configure({ codec: 'opus', sampleRate: RATE, numberOfChannels: channels, description: head });
    let t = 0;
    for (let i = 2; i < ogg.packets.length; i++) {
      dec.decode(new EncodedAudioChunk({ type: 'key', timestamp: t, data: ogg.packets[i] }));
      t += 20000;
    }
    dec.flush().then(() => {
      dec.close();
      flushPiece();
      postMessage({ id, kind: 'end', frames: written });
      resolve();
    }, reject);
  });
}

onmessage = (m) => {
  const { id, bytes } = m.data;
  if (typeof AudioDecoder === 'undefined' || typeof EncodedAudioChunk === 'undefined') {
    postMessage({ id, kind: 'unsupported' });
    return;
  }
  Promise.resolve().then(() => decode(id, bytes)).catch((e) => postMessage({ id, kind: 'error', message: String(e) }));
};
