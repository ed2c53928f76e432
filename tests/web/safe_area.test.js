// Inside the safe area: on an 844 x 390 phone at 3x with 47 px insets at the
// sides and 21 px below (a notch held sideways, a gesture bar), the game's
// view leaves the insets out, and the battle's controls lie inside it.
'use strict';
const assert = require('assert');
const h = require('./harness');

const PHONE_844 = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const INSETS = { left: 47, right: 47, top: 0, bottom: 21 };

h.run('safe_area', async (env) => {
  const page = await env.browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
  // (The layout test checks every scene with insets; here the page's side of it, on the battle.)
  for (const [scene, objects] of [['battle', ['Pausebutt', 'Key_Left', 'Key_Down', 'Key_Up', 'Key_Right']]]) {
    await h.open(env, { page, viewport: PHONE_844, query: 'scene=' + scene + '&set=int:Level2=1' });
    await h.step(page, 30);
    const s = await h.state(page);
    assert.deepStrictEqual(s.screen, [2532, 1170]);
    assert.strictEqual(s.view[3], INSETS.left * 3, scene + ': the view starts after the left inset: ' + JSON.stringify(s.view));
    assert.strictEqual(s.view[0], 2532 - (INSETS.left + INSETS.right) * 3, scene + ': and ends before the right one');
    assert.strictEqual(s.view[1], 1170 - INSETS.bottom * 3, scene + ': and above the bottom one');
    const boxes = await page.evaluate((names) => names.map((n) => [n, window.quorest.pointOf(n)]), objects);
    for (const [name, p] of boxes) {
      if (!p) continue;  // not drawn in this scene
      assert.ok(p[0] > INSETS.left && p[0] < 844 - INSETS.right && p[1] < 390 - INSETS.bottom,
                scene + ': ' + name + ' at ' + p.map(Math.round) + ' is inside the safe area');
    }
    assert.ok(boxes.some((b) => b[1]), scene + ': the controls are drawn: ' + JSON.stringify(boxes));
    await h.settle(page);
    await h.screenshot(page, 'safe-area-' + scene);
  }
});
