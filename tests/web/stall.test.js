// A hitch of the page: level 1 played by its own frames with the sound on,
// and the page's thread held busy for a second while real touches land on
// time for the notes inside it. Each touch keeps its own moment (its time
// stamp, placed on the sound's clock), so the frame after the hitch judges
// it where the notes were when the finger landed: every note is hit, none
// missed, those of the hitch included.
'use strict';
const assert = require('assert');
const h = require('./harness');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const BUTTON = { Arrow_Left_2: 'Key_Left', Arrow_Down_2: 'Key_Down', Arrow_Up_2: 'Key_Up', Arrow_Right_2: 'Key_Right' };
// A player note of musical time t meets the middle of its target 5.04 + t
// seconds into the battle (notes.test.js), the game's first frame at 0.
const LEAD = 5.04;
const STALL = 1.0;
const field = (page, path) => page.evaluate((f) => window.quorest.field(f), path);

h.run('stall', async (env) => {
  const page = await h.open(env, { query: 'scene=battle&set=int:Level2=1&set=int:DoKho=5', manual: false });
  await page.keyboard.press('KeyQ');  // a key bound to nothing: the sound starts
  await page.waitForFunction(() => window.quorest.state().fromDevice, { timeout: 20000 });
  const chart = await page.evaluate(() => JSON.parse(FS.readFile('/generated/charts/level1_player.json', { encoding: 'utf8' })));
  // The hitch starts a tenth of a second before a note with another close behind.
  const k = chart.notes.findIndex((n, i) => i > 0 && chart.notes[i + 1] && chart.notes[i + 1].t - n.t < STALL * 0.8);
  const stallAt = LEAD + chart.notes[k].t - 0.1;
  const notes = chart.notes.slice(0, k + 3);
  const inside = notes.filter((n) => LEAD + n.t > stallAt && LEAD + n.t < stallAt + STALL).length;
  assert.ok(inside >= 2, 'two notes or more inside the hitch: ' + inside);
  const points = {};
  for (const b of Object.values(BUTTON)) points[b] = await h.pointOf(page, b);

  // The epoch's milliseconds at which the game's clock shows `g`: from the
  // page's moment the last frame's game time stands for.
  const epochOf = (g) => page.evaluate((gameTime) => {
    const s = window.quorest.state();
    return performance.timeOrigin + s.frameMoment + (gameTime - s.gameTime) * 1000;
  }, g);
  // Before the hitch, real touches at the notes' moments. The hitch holds the
  // page's thread for a second; the touches of its notes land meanwhile, and
  // the page gets them as a browser hands over input a hitch held back: in
  // the first animation frame after it, each with the time stamp of its own
  // moment. After the hitch, real touches again.
  let stallMs = 0;
  for (const n of notes) {
    const due = LEAD + n.t + 0.01;
    const p = points[BUTTON[n.tag]];
    if (due > stallAt - 0.3 && !stallMs) {
      const at = await epochOf(stallAt);
      const inHitch = notes.filter((m) => LEAD + m.t + 0.01 > stallAt && LEAD + m.t + 0.01 < stallAt + STALL)
        .map((m) => [points[BUTTON[m.tag]], at + (LEAD + m.t + 0.01 - stallAt) * 1000]);
      await page.evaluate((ms, s, taps) => setTimeout(() => {
        const end = performance.now() + s * 1000;
        while (performance.now() < end) { /* the hitch */ }
        requestAnimationFrame(() => {
          for (const t of taps) {
            for (const [type, late] of [['pointerdown', 0], ['pointerup', 40]]) {
              const e = new PointerEvent(type, { pointerId: 7, pointerType: 'touch', isPrimary: true, bubbles: true,
                                                 cancelable: true, clientX: t[0][0], clientY: t[0][1] });
              Object.defineProperty(e, 'timeStamp', { value: t[1] - performance.timeOrigin + late });
              Module.canvas.dispatchEvent(e);
            }
          }
        });
      }, ms - performance.timeOrigin - performance.now()), at, STALL, inHitch);
      stallMs = at;
    }
    if (stallMs && due > stallAt && due < stallAt + STALL) continue;  // a tap of the hitch
    await sleep(Math.max(0, await epochOf(due) - Date.now()));
    await page.touchscreen.tap(p[0], p[1]);
  }
  await sleep(300);
  const misses = await field(page, 'Light.ControlLight.Miss');
  const hits = ((await field(page, 'Light.ControlLight.Diem_Player')) - 500) / 350;
  const s = await h.state(page);
  console.log('# ' + JSON.stringify({ notes: notes.length, inside, misses, hits, gameTime: s.gameTime }));
  assert.strictEqual(s.scene, 'battle');
  assert.ok(s.gameTime > stallAt + STALL, 'the game ran past the hitch: ' + s.gameTime);
  assert.strictEqual(misses, 0, 'no note missed, those of the hitch included');
  assert.strictEqual(hits, notes.length, 'every note tapped is hit');
});
