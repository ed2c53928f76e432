// The audio thread's side: plays the stereo frames the page hands over
// (interleaved chunks, queued in order), silence when they run out, and tells
// the page how many frames it has played and at which frame of the audio
// clock, so the page can place the position without the message's delay.
//
// The song keeps its time through a stall of the page: once playing, every
// render quantum passes its 128 frames of our stream, played or not; frames
// that were not there in time (the queue ran dry) are dropped when they come.
// So frame k of our stream is heard at the audio clock's frame origin + k,
// always, and the game's clock, which follows it, runs on in real time.
class QuorestOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.pos = 0;
    this.started = false;
    this.played = 0;  // frames of ours played
    this.passed = 0;  // frames of ours passed: played, or gone by before they came
    this.late = 0;    // frames passed that have not come yet: dropped when they do
    this.starved = 0;  // render quanta that found the queue empty once playing
    this.sinceReport = 0;
    this.port.onmessage = (m) => this.chunks.push(m.data);
  }
  // Takes up to `n` frames off the queue; `out` gets them at `at` (null: dropped).
  take(n, l, r, at) {
    let i = 0;
    while (i < n && this.chunks.length) {
      const c = this.chunks[0];
      const k = Math.min(n - i, c.length / 2 - this.pos);
      if (l) {
        for (let j = 0; j < k; j++) {
          l[at + i + j] = c[(this.pos + j) * 2];
          r[at + i + j] = c[(this.pos + j) * 2 + 1];
        }
      }
      i += k;
      this.pos += k;
      if (this.pos * 2 >= c.length) { this.chunks.shift(); this.pos = 0; }
    }
    return i;
  }
  process(inputs, outputs) {
    const out = outputs[0];
    const l = out[0], r = out[1] || out[0];
    if (!this.started && this.chunks.length) this.started = true;
    if (this.late > 0) this.late -= this.take(this.late, null, null, 0);
    let i = this.late > 0 ? 0 : this.take(l.length, l, r, 0);
    if (this.started) {
      if (i < l.length) { this.starved++; this.late += l.length - i; }
      this.played += i;
      this.passed += l.length;
    }
    for (; i < l.length; i++) { l[i] = 0; r[i] = 0; }
    this.sinceReport += l.length;
    if (this.sinceReport >= 256) {
      this.sinceReport = 0;
      // currentFrame: the audio clock's frame at the start of this quantum.
      this.port.postMessage({ played: this.played, passed: this.passed, at: currentFrame + l.length,
                              starved: this.starved });
    }
    return true;
  }
}
registerProcessor('quorest-output', QuorestOutput);
