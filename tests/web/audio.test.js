// Sound: the first tap starts Web Audio; our mixer's output reaches the
// audio thread and the output (the title's music is heard), the audio
// clock advances at its rate, and the game's frames take their time from it.
'use strict';
const assert = require('assert');
const h = require('./harness');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

h.run('audio', async (env) => {
  const page = await h.open(env, { manual: false });
  assert.strictEqual((await page.evaluate(() => QW.audio.info())).state, 0, 'no sound before the first tap');
  // The first tap (anywhere) starts the sound.
  await page.touchscreen.tap(50, 50);
  await page.waitForFunction(() => QW.audio.info().state === 2, { timeout: 10000 });
  await sleep(300);

  const a = await page.evaluate(() => ({ info: QW.audio.info(), state: window.quorest.state(), now: performance.now() }));
  await sleep(2000);
  const b = await page.evaluate(() => ({ info: QW.audio.info(), state: window.quorest.state(), now: performance.now() }));
  const wall = (b.now - a.now) / 1000;
  const played = (b.info.consumed - a.info.consumed) / 48000;
  const clock = b.info.contextTime - a.info.contextTime;
  assert.strictEqual(b.info.sampleRate, 48000);
  assert.ok(b.info.worklet, 'an audio worklet plays (the page is a secure context)');
  // The audio clock keeps the output's pace; how much of it our frames fill
  // depends on how busy the machine is (gaps are silence), so only that they flow.
  assert.ok(Math.abs(clock - wall) < 0.25 * wall, 'the audio clock advances at its rate: ' + clock + ' s in ' + wall + ' s');
  assert.ok(played > 0.1 * wall && played <= clock + 0.05, 'the audio thread plays the game\'s frames: ' + played + ' s of ' + clock + ' s');
  assert.ok(b.state.fromDevice, 'frames take their time from the audio clock');
  const sound = b.state.soundPosition - a.state.soundPosition, game = b.state.gameTime - a.state.gameTime;
  assert.ok(sound > 0.5 * wall, 'the sound position advances: ' + sound);
  assert.ok(Math.abs(game - sound) < 0.1, 'game time follows the sound: game ' + game + ' s, sound ' + sound + ' s');

  // What the game hands the output is not silence (the title's music).
  const peak = await page.evaluate(async () => {
    const an = QW.audio.listen();
    const buf = new Float32Array(an.fftSize);
    let peak = 0;
    for (let i = 0; i < 20; i++) {
      await new Promise((r) => setTimeout(r, 50));
      an.getFloatTimeDomainData(buf);
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  });
  assert.ok(peak > 0.02, 'sound reaches the output (peak ' + peak + ')');
  assert.ok(peak <= 1, 'no clipping beyond full scale');

  // The songs' decoder: a run begun anywhere in a song (a jump, a start over
  // past the head) gives the samples a run from the top gives there (the
  // decoder's state settles within its lead-in: at most a rare step of one
  // in 32768 apart).
  const runs = await page.evaluate(async () => {
    const w = new Worker('song_decoder.js');
    const bytes = await (await fetch('songs/results_music.opus')).arrayBuffer();
    const got = new Map();
    let head = null;
    w.onmessage = (m) => {
      if (m.data.kind === 'head') head = m.data;
      else if (m.data.kind === 'part') {
        if (!got.has(m.data.run)) got.set(m.data.run, []);
        got.get(m.data.run).push([m.data.at, Array.from(m.data.samples)]);
      } else got.set('error', m.data.message || m.data.kind);
    };
    w.postMessage({ kind: 'keep', file: 'x', bytes }, [bytes]);
    w.postMessage({ kind: 'open', id: 1, file: 'x', until: 300000 });
    const until = (test) => new Promise((r) => { const t = setInterval(() => { if (test()) { clearInterval(t); r(); } }, 20); });
    const frames = (run) => (got.get(run) || []).reduce((k, [, s]) => k + s.length / head.channels, 0);
    await until(() => got.has('error') || (head && frames(0) >= 300000));
    w.postMessage({ kind: 'want', id: 1, run: 1, from: 201234, until: 260000 });
    await until(() => got.has('error') || frames(1) >= 260000 - 201234);
    w.terminate();
    if (got.has('error')) return { error: got.get('error') };
    const flat = (run) => { const out = []; for (const [at, s] of got.get(run)) out.push({ at, s }); return out; };
    const sampleAt = (pieces, f, c) => { for (const p of pieces) if (f >= p.at && f < p.at + p.s.length / head.channels) return p.s[(f - p.at) * head.channels + c]; return null; };
    const a = flat(0), b = flat(1);
    let differ = 0, compared = 0, most = 0;
    for (let f = 201234; f < 260000; f += 7)
      for (let c = 0; c < head.channels; c++) {
        const x = sampleAt(a, f, c), y = sampleAt(b, f, c);
        compared++;
        if (x !== y) { differ++; most = Math.max(most, x === null || y === null ? Infinity : Math.abs(x - y)); }
      }
    return { frames: head.frames, firstAt: b[0].at, compared, differ, most, loud: a.some((p) => p.s.some((x) => Math.abs(x) > 1000)) };
  });
  assert.ok(!runs.error, 'the decoder runs: ' + runs.error);
  assert.strictEqual(runs.firstAt, 201234, 'a jump\'s first piece starts at its frame');
  assert.ok(runs.loud, 'the decoded song is not silence');
  assert.ok(runs.most <= 1 && runs.differ <= runs.compared / 1000,
            'a jump decodes the same samples as the run from the top: ' + JSON.stringify(runs));
});
