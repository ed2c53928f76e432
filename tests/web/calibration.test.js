// The calibration in the page, with the sound on (the timing panel of the
// options).
'use strict';
const assert = require('assert');
const h = require('./harness');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The calibration in the page, with the sound on: every click is found in
// what the game hands the audio thread (the first loud sample after a quiet
// while, at its frame of our stream), and a finger taps 60 ms after the
// moment the output plays that sample (a pointer event stamped with that
// moment, as a touch is). The clicks count from the sample where they start
// and the taps from their stamps, on one clock: 60 ms is measured, within 2.
h.run('calibration', async (env) => {
  const page = await h.open(env, { query: 'scene=menu', manual: false });
  await page.keyboard.press('KeyQ');  // a key bound to nothing: the sound starts
  await page.waitForFunction(() => window.quorest.state().fromDevice, { timeout: 20000 });
  const waitFor = (name) => page.waitForFunction((n) => window.quorest.pointOf(n), { timeout: 20000 }, name);
  const stage = (n) => page.waitForFunction((v) => window.quorest.field('TextTitle.ClickZo.GDtran') === v, { timeout: 20000 }, n);
  await stage(1);  // the menu's title waits for a tap
  await h.tap(page, 'TextTitle');
  await stage(3);  // the level list
  for (const name of ['TextCaiDat', 'Nut_Timing', 'Calib_Start']) {
    await waitFor(name);
    await h.tap(page, name);
    await sleep(300);
  }
  await waitFor('Calib_Tap');
  const tap = await h.pointOf(page, 'Calib_Tap');
  const onsets = await page.evaluate((p, late) => new Promise((resolve) => {
    const audio = QW.audio, push = audio.push, found = [];
    let quiet = 0;
    audio.push = (samples, frames) => {
      const first = audio.info().pushed;
      for (let i = 0; i < frames; i++) {
        const loud = Math.abs(samples[2 * i]) > 1e-4 || Math.abs(samples[2 * i + 1]) > 1e-4;
        if (loud && quiet > 0.3 * 48000) {
          const ms = audio.pageMsOf(first + i) + late;
          found.push(first + i);
          // Handed over as it happens, as a browser does: the timer comes a
          // little early and waits out the last milliseconds.
          setTimeout(() => {
            while (performance.now() < ms) { /* the moment of the tap */ }
            const e = new PointerEvent('pointerdown', { pointerId: 9, pointerType: 'touch', isPrimary: true, bubbles: true,
                                                        cancelable: true, clientX: p[0], clientY: p[1] });
            Object.defineProperty(e, 'timeStamp', { value: ms });
            Module.canvas.dispatchEvent(e);
            const u = new PointerEvent('pointerup', { pointerId: 9, pointerType: 'touch', isPrimary: true, bubbles: true,
                                                      cancelable: true, clientX: p[0], clientY: p[1] });
            Module.canvas.dispatchEvent(u);
          }, ms - performance.now() - 10);
        }
        quiet = loud ? 0 : quiet + 1;
      }
      push(samples, frames);
      if (window.quorest.field('CV_Timing.TimingPanel.answered') > 0 || found.length > 12) { audio.push = push; resolve(found); }
    };
  }), tap, 60);
  const result = await page.evaluate(() => ['medianMs', 'spreadMs', 'answered'].map((f) => window.quorest.field('CV_Timing.TimingPanel.' + f)));
  console.log('# ' + JSON.stringify({ clicks: onsets.length, medianMs: result[0], spreadMs: result[1], answered: result[2] }));
  assert.strictEqual(onsets.length, 12, 'twelve clicks heard');
  assert.strictEqual(result[2], 12, 'every click answered');
  assert.ok(Math.abs(result[0] - 60) <= 2, 'taps 60 ms after the clicks measure 60 ms: ' + result[0]);
  assert.ok(result[1] <= 2, 'with no spread: ' + result[1]);
});
