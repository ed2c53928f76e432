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
});
