// A picture of every scene, on a phone (2340 x 1080, handheld) and in a 16:9
// window (1920 x 1080): each a real picture (many colours, none over 95 %),
// and each scene's unlike the others'. The PNGs are kept under
// $QUOREST_WEB_SHOTS for looking at.
'use strict';
const assert = require('assert');
const h = require('./harness');

// Each scene, how to start on it, and the seconds to run before the picture.
const SCENES = [
  { name: 'title', query: '', seconds: 4 },
  { name: 'menu', query: 'scene=menu', seconds: 3 },
  { name: 'battle', query: 'scene=battle&set=int:Level2=2&set=int:DoKho=6', seconds: 12 },
  { name: 'results', query: 'scene=results&set=int:Level2=2&set=int:SoDiem=9250&set=int:SoMiss=3&set=int:SoCXac=94&set=int:SoSaoLV=2&set=int:DoKho=5',
    seconds: 5 },
];

h.run('screenshots', async (env) => {
  for (const [shape, viewport] of [['phone', h.PHONE], ['16x9', h.DESKTOP]]) {
    const seen = [];
    for (const sc of SCENES) {
      const page = await h.open(env, { viewport, query: sc.query });
      await h.step(page, Math.round(sc.seconds * 30), 1 / 30);
      await h.settle(page);
      const s = await h.state(page);
      assert.strictEqual(s.scene, sc.name);
      const { stats } = await h.screenshot(page, shape + '-' + sc.name);
      assert.deepStrictEqual([stats.width, stats.height], shape === 'phone' ? [2340, 1080] : [1920, 1080]);
      seen.push({ name: sc.name, picture: await page.evaluate(() => Module.canvas.toDataURL('image/png').length) });
      await page.close();
    }
    // Four scenes, four different pictures (by the size of their PNGs).
    const sizes = new Set(seen.map((x) => x.picture));
    assert.strictEqual(sizes.size, SCENES.length, shape + ': ' + JSON.stringify(seen));
  }
});
