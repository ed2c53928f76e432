// A game controller in the browser: the page reads the Gamepad API each
// frame (here a stubbed navigator.getGamepads with one standard pad). The
// d-pad's left, pressed again and again (as a key, each press presses the
// lane once), hits a left note; Start pauses; with the pause panel open the
// d-pad moves the focus and A presses "Continue". The left stick moves it
// too, past its dead zone, and held it steps on.
'use strict';
const assert = require('assert');
const h = require('./harness');

const BUTTONS = { A: 0, START: 9, UP: 12, DOWN: 13, LEFT: 14 };

async function hold(page, button, down) {
  await page.evaluate((b, d) => { window.testPad.buttons[b] = { pressed: d, value: d ? 1 : 0 }; }, button, down);
}
async function press(page, button) {
  await hold(page, button, true);
  await h.step(page, 2);
  await hold(page, button, false);
  await h.step(page, 2);
}

h.run('pad', async (env) => {
  const page = await env.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const buttons = [];
    for (let i = 0; i < 17; i++) buttons.push({ pressed: false, value: 0 });
    window.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
    // `drum`: a button the pad presses for three reads (frames) and lets go for three.
    let reads = 0;
    window.testDrum = -1;
    navigator.getGamepads = () => {
      reads++;
      if (window.testDrum >= 0) window.testPad.buttons[window.testDrum] = { pressed: reads % 6 < 3, value: 0 };
      return [window.testPad, null, null, null];
    };
  });
  await h.open(env, { page, query: 'scene=battle&set=int:Level2=1&set=int:DoKho=5' });
  await h.step(page, 30);
  assert.strictEqual((await h.state(page)).labels.Score_2, 'Score: 0');

  // The d-pad's left, every six frames: well inside a note's time in its target.
  await page.evaluate((b) => { window.testDrum = b; }, BUTTONS.LEFT);
  const s = await h.stepUntil(page, (x) => x.labels.Score_2 !== 'Score: 0', 'a left note hit by the pad',
                              { maxFrames: 3000, chunk: 30 });
  assert.match(s.labels.Score_2, /^Score: [1-9]/);
  await page.evaluate(() => { window.testDrum = -1; });
  await hold(page, BUTTONS.LEFT, false);
  await h.step(page, 2);

  // Start pauses; the d-pad moves the focus through the panel; A continues.
  await press(page, BUTTONS.START);
  assert.strictEqual((await h.state(page)).timeScale, 0, 'Start paused the battle');
  await press(page, BUTTONS.DOWN);
  assert.strictEqual((await h.state(page)).focus, 'Menu_1', 'the focus shows on the panel\'s first entry');
  await press(page, BUTTONS.DOWN);
  assert.strictEqual((await h.state(page)).focus, 'Menu_2');
  await press(page, BUTTONS.UP);
  assert.strictEqual((await h.state(page)).focus, 'Menu_1');
  await press(page, BUTTONS.A);
  assert.strictEqual((await h.state(page)).timeScale, 1, 'A on "Continue" plays on');

  // Paused again: the stick resting in its dead zone moves nothing; leaning
  // down it steps from "Continue" to the next entry, and held, on again.
  const lean = (v) => page.evaluate((y) => { window.testPad.axes[1] = y; }, v);
  await press(page, BUTTONS.START);
  assert.strictEqual((await h.state(page)).timeScale, 0);
  await lean(0.25);
  await h.step(page, 2);
  assert.strictEqual((await h.state(page)).focus, 'Menu_1', 'a lean inside the dead zone moves nothing');
  await lean(1);
  await h.step(page, 2);
  assert.strictEqual((await h.state(page)).focus, 'Menu_2', 'the stick down moves the focus');
  await h.step(page, 30);  // half a second held: the repeat's first step
  assert.strictEqual((await h.state(page)).focus, 'Menu_3', 'the stick held steps on');
  await lean(0);
  await h.step(page, 30);
  assert.strictEqual((await h.state(page)).focus, 'Menu_3', 'let go, it stays');
});
