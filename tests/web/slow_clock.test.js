// A slow phone: the CPU throttled 4x (frames of about 50 ms and more), level 1
// played by the page's own frames with the sound on. Over 20 s of the battle
// the sound our audio thread played, and the game's clock, keep within 1 % of
// the device's clock: the sound queued ahead outlasts the slow frames, and
// game time follows the sound; the songs, decoded as they play, keep ahead.
'use strict';
const assert = require('assert');
const h = require('./harness');
const p = require('./battle_probe');

h.run('slow_clock', async (env) => {
  const page = await p.openBattle(env, h.PHONE, 1);
  await page.waitForFunction(() => window.quorest.state().playing.length > 0, { timeout: 20000 });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await p.sleep(1500);
  const a = await p.clocks(page);
  await p.sleep(20000);
  const b = await p.clocks(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const r = p.rates(a, b);
  const s = await h.state(page);
  assert.strictEqual(s.scene, 'battle', 'still in the battle');
  assert.ok(r.fps < 50, 'the throttled page runs slow frames: ' + JSON.stringify(r));
  assert.ok(Math.abs(r.soundPerSecond - 1) <= 0.01, 'the sound keeps the device\'s pace: ' + JSON.stringify(r));
  assert.ok(Math.abs(r.gamePerSecond - 1) <= 0.01, 'the game clock keeps the device\'s pace: ' + JSON.stringify(r));
  // The songs, decoded as they play, kept ahead of the mixer all along.
  assert.ok(s.playing.some((c) => c.endsWith('HUONGDAN.wav')), 'the music plays: ' + s.playing);
  assert.strictEqual(s.songMisses, 0, 'every frame of the songs the mixer read had been decoded');
  console.log('# ' + JSON.stringify(r));
});
