// A battle pauses when it should: turning the phone upright pauses it as
// hiding the page does, and the back gesture opens its pause panel; elsewhere
// the back goes to the previous screen and the page stays. The screen is
// kept awake while the game asks it never to sleep.
'use strict';
const assert = require('assert');
const h = require('./harness');

const paused = (s) => s.timeScale === 0;

h.run('pause', async (env) => {
  const page = await h.open(env, { query: 'scene=battle&set=int:Level2=1&set=int:DoKho=5' });
  await h.step(page, 120);
  const here = page.url();
  let s = await h.state(page);
  assert.ok(!paused(s), 'the battle plays');
  assert.ok(await page.evaluate(() => QW.awake.wanted()), 'the game asks the screen to stay on');

  // Upright: paused behind the notice, as when the page hides.
  await page.setViewport({ width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false });
  await page.waitForFunction(() => matchMedia('(orientation: portrait)').matches, { polling: 50 });
  // The page hears of the turn at its next rendering step: a few frames at most.
  s = await h.stepUntil(page, paused, 'the battle paused upright', { maxFrames: 60, chunk: 2 });
  const notes = s.gameTime;
  await h.step(page, 60);
  assert.strictEqual((await h.state(page)).gameTime, notes, 'nothing moves while upright');
  await page.setViewport(h.PHONE);
  await page.waitForFunction(() => matchMedia('(orientation: landscape)').matches, { polling: 50 });
  await h.step(page, 3);
  assert.ok(paused(await h.state(page)), 'back sideways the pause panel waits for the player');
  await h.tap(page, 'Menu_1');  // continue
  await h.step(page, 3);
  assert.ok(!paused(await h.state(page)), 'continue plays on');

  // The back gesture in a battle: the pause panel, the page stays.
  await page.evaluate(() => history.back());
  await h.stepUntil(page, paused, 'the battle paused by the back gesture', { maxFrames: 60, chunk: 2 });
  assert.strictEqual(page.url(), here, 'the page stays');

  // Elsewhere the back goes to the previous screen: the menu's is the title.
  await h.open(env, { page, query: 'scene=menu' });
  await h.step(page, 10);
  await page.evaluate(() => history.back());
  await new Promise((r) => setTimeout(r, 200));
  await h.stepUntil(page, (x) => x.scene === 'title', 'the title after a back on the menu', { maxFrames: 600 });
  assert.ok(page.url().includes('scene=menu'), 'still the game\'s page');
});
