// The audio thread's side: plays the stereo frames the page hands over
// (interleaved chunks, queued in order), silence when they run out, and tells
// the page how many frames it has played and at which frame of the audio
// clock, so the page can place the position without the message's delay.
class QuorestOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.pos = 0;
    this.consumed = 0;
    this.starved = 0;  // render quanta that found the queue empty once playing
    this.sinceReport = 0;
    this.port.onmessage = (m) => this.chunks.push(m.data);
  }
  process(inputs, outputs) {
    const out = outputs[0];
    const l = out[0], r = out[1] || out[0];
    let i = 0;
    while (i < l.length && this.chunks.length) {
      const c = this.chunks[0];
      const n = Math.min(l.length - i, c.length / 2 - this.pos);
      for (let k = 0; k < n; k++) {
        l[i + k] = c[(this.pos + k) * 2];
        r[i + k] = c[(this.pos + k) * 2 + 1];
      }
      i += n;
      this.pos += n;
      if (this.pos * 2 >= c.length) { this.chunks.shift(); this.pos = 0; }
    }
    if (i < l.length && this.consumed > 0) this.starved++;
    this.consumed += i;
    for (; i < l.length; i++) { l[i] = 0; r[i] = 0; }
    this.sinceReport += l.length;
    if (this.sinceReport >= 256) {
      this.sinceReport = 0;
      // currentFrame: the audio clock's frame at the start of this quantum.
      this.port.postMessage({ consumed: this.consumed, at: currentFrame + l.length, starved: this.starved });
    }
    return true;
  }
}
registerProcessor('quorest-output', QuorestOutput);
