// Title, menu and level 1 by touch on a phone: a finger taps the title, the
// menu's title word and the start button, and the battle of level 1 opens;
// the page going to the background then pauses it.
'use strict';
const assert = require('assert');
const h = require('./harness');

h.run('flow', async (env) => {
  const page = await h.open(env);  // the phone, from an empty store
  let s = await h.stepUntil(page, (x) => x.labels.PressEnter === 'TOUCH SCREEN TO BEGIN', 'the title\'s call');
  assert.strictEqual(s.scene, 'title');
  await h.tap(page, 'TouchArea');
  s = await h.stepUntil(page, (x) => x.scene === 'menu', 'the menu');

  await h.step(page, 90);  // the curtain rises
  await h.tap(page, 'TextTitle');
  await h.step(page, 360);
  await h.tap(page, 'ManChonGem');
  // The battle opens once the songs are in (the page fetches them meanwhile).
  s = await h.stepUntil(page, (x) => x.scene === 'battle', 'the battle', { maxFrames: 60000 });
  assert.strictEqual(s.store.Level2, 1, 'level 1 chosen');
  await h.step(page, 30);
  s = await h.state(page);
  assert.ok(s.labels, 'the battle runs');
  assert.strictEqual(s.timeScale, 1);

  // The page goes to the background: the battle pauses, as its pause button would.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await h.step(page, 5);
  s = await h.state(page);
  assert.strictEqual(s.timeScale, 0, 'a hidden page pauses the battle');
});
