// The page loads: the title's picture on the canvas, no error, and what a
// phone needs to install it (manifest, icon) is served.
'use strict';
const assert = require('assert');
const h = require('./harness');

h.run('load', async (env) => {
  const page = await h.open(env, { manual: false });
  const s = await h.state(page);
  assert.strictEqual(s.scene, 'title');
  assert.deepStrictEqual(s.screen, [2340, 1080], 'the game sees the phone\'s pixels');
  assert.strictEqual(s.handheld, true, 'a phone is handheld');
  // The page runs frames by itself, and the title's intro gets to its call.
  await page.waitForFunction(() => window.quorest.state().labels.PressEnter === 'TOUCH SCREEN TO BEGIN', { timeout: 20000 });
  assert.ok((await h.state(page)).frames > s.frames);
  await h.settle(page);
  await h.screenshot(page, 'load-title');
  // The seeded draws are the same as every other build's (tests/platform/parts_test.cpp).
  assert.deepStrictEqual(await page.evaluate(() => window.quorest.randomDraws(42, 100, 10)),
                         [6, 24, 50, 62, 81, 28, 36, 44, 50, 57]);

  const manifest = await page.evaluate(() => fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
  assert.strictEqual(manifest.orientation, 'landscape');
  for (const icon of manifest.icons) {
    const status = await page.evaluate((src) => fetch(src).then((r) => r.status), icon.src);
    assert.strictEqual(status, 200, icon.src);
  }
  const warnings = page.logs.filter((l) => /warning|error/i.test(l));
  assert.deepStrictEqual(warnings, [], 'no warnings while loading');

  // A desktop browser: mouse, not handheld, its own size.
  const desk = await h.open(env, { viewport: h.DESKTOP });
  const d = await h.state(desk);
  assert.deepStrictEqual(d.screen, [1920, 1080]);
  assert.strictEqual(d.handheld, false);
});
