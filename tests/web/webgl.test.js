// The WebGL 2 picture (on the browser's CPU rasteriser): level 1's battle
// drawn and played by touch in two pages, one drawing with WebGL and one
// with Canvas 2D, frame for frame the same game. Their pictures match within
// a tolerance (both draw steady sprites 1:1 at whole pixels; they round and
// blend differently), in a few draw calls a frame, the atlases within their
// bound (repacked); the same notes are hit in both. A lost
// WebGL context, once given back, draws the battle again.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const BUTTON = { Arrow_Left_2: 'Key_Left', Arrow_Down_2: 'Key_Down', Arrow_Up_2: 'Key_Up', Arrow_Right_2: 'Key_Right' };
const LEAD = 5.04;  // a level-1 note of musical time t meets its target about 5.04 + t s in

// Runs one frame and reads the canvas in the same task (a WebGL canvas's
// picture is only there until the page is composited), as the means of its
// 2 x 2 blocks (RGB).
async function frameAndPixels(page) {
  const r = await page.evaluate(() => {
    window.quorest.step(1, 1 / 60);
    const c = Module.canvas;
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const cc = copy.getContext('2d');
    cc.drawImage(c, 0, 0);
    const d = cc.getImageData(0, 0, c.width, c.height).data;
    const w = c.width >> 1, h = c.height >> 1;
    const out = new Uint8Array(w * h * 3);
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const i = (2 * y * c.width + 2 * x) * 4, j = i + c.width * 4;
        for (let k = 0; k < 3; k++) out[(y * w + x) * 3 + k] = (d[i + k] + d[i + 4 + k] + d[j + k] + d[j + 4 + k] + 2) >> 2;
      }
    }
    let text = '';
    for (let i = 0; i < out.length; i += 0x8000) text += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
    return { w, h, data: btoa(text) };
  });
  return { w: r.w, h: r.h, data: Buffer.from(r.data, 'base64') };
}

// How far two pictures are apart: the mean difference per channel, and the
// share of 3 x 3 blocks (6 x 6 pixels) whose mean colours differ by more
// than 40 in all.
function compare(a, b) {
  assert.deepStrictEqual([a.w, a.h], [b.w, b.h], 'the same canvas');
  let sum = 0;
  for (let i = 0; i < a.data.length; i++) sum += Math.abs(a.data[i] - b.data[i]);
  const B = 3;
  let blocks = 0, apart = 0;
  for (let by = 0; by + B <= a.h; by += B) {
    for (let bx = 0; bx + B <= a.w; bx += B) {
      const d = [0, 0, 0];
      for (let y = by; y < by + B; y++) {
        for (let x = bx; x < bx + B; x++) {
          const i = (y * a.w + x) * 3;
          for (let k = 0; k < 3; k++) d[k] += a.data[i + k] - b.data[i + k];
        }
      }
      blocks++;
      if ((Math.abs(d[0]) + Math.abs(d[1]) + Math.abs(d[2])) / (B * B) > 40) apart++;
    }
  }
  return { mean: Math.round(sum / a.data.length * 100) / 100, blocksApart: Math.round(apart / blocks * 10000) / 10000 };
}

// Plays the first notes of level 1 by touch with one picture: the pictures
// read at two of them, the score, the draw calls of the last frames.
async function play(env, renderer) {
  const page = await h.open(env, { query: 'scene=battle&set=int:Level2=1&set=int:DoKho=5&seed=7&renderer=' + renderer });
  assert.strictEqual(await page.evaluate(() => QW.renderer), renderer, 'the picture asked for');
  const chart = await page.evaluate(() => JSON.parse(FS.readFile('/generated/charts/level1_player.json', { encoding: 'utf8' })));
  await h.settle(page);
  const start = (await h.state(page)).gameTime;
  const pictures = [];
  const notes = chart.notes.slice(0, 8);
  for (const [k, note] of notes.entries()) {
    const frames = Math.floor((start + LEAD + note.t - (await h.state(page)).gameTime) * 60);
    if (frames > 0) await h.step(page, frames);
    await h.tap(page, BUTTON[note.tag]);
    if (k === 2 || k === notes.length - 1) {
      await h.settle(page);  // art first drawn now is decoded before the picture is read
      pictures.push(await frameAndPixels(page));
    } else {
      await h.step(page, 1);
    }
  }
  await h.step(page, 30);
  const out = { start, pictures, state: await h.state(page), calls: await page.evaluate(() => QW.timing.calls.slice(-120)),
                info: await page.evaluate(() => QW.pictureInfo()) };
  if (renderer === 'webgl') {
    // The browser takes the context away and gives it back (as a phone may
    // under memory pressure): the atlases are made again and the battle shows.
    await page.evaluate(() => new Promise((resolve) => {
      const lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      Module.canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 50), { once: true });
      Module.canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 50), { once: true });
      lose.loseContext();
    }));
    await h.step(page, 2);
    out.restored = await frameAndPixels(page);
    out.restoredInfo = await page.evaluate(() => QW.pictureInfo());
  }
  fs.mkdirSync(h.SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(h.SHOTS, 'battle-' + renderer + '.png') });
  await page.close();
  return out;
}

h.run('webgl', async (env) => {
  const gl = await play(env, 'webgl');
  const canvas = await play(env, 'canvas');
  assert.strictEqual(gl.start, canvas.start, 'the two runs at the same moment');
  assert.strictEqual(gl.state.scene, 'battle');
  const a = gl.state.labels, b = canvas.state.labels;
  assert.deepStrictEqual([a.Score_2, a.Miss_text], [b.Score_2, b.Miss_text], 'the same game with both pictures');
  assert.ok(a.Score_2 === 'Score: ' + 350 * 8 && a.Miss_text === 'Misses: 0', 'every note hit: ' + a.Score_2 + ', ' + a.Miss_text);
  const shots = gl.pictures.map((p, i) => compare(p, canvas.pictures[i]));
  for (const c of shots) {
    assert.ok(c.mean < 6, 'the WebGL picture is the canvas one, within a tolerance: ' + JSON.stringify(shots));
    assert.ok(c.blocksApart < 0.02, 'no part of the WebGL picture differs: ' + JSON.stringify(shots));
  }
  assert.ok(Math.max(...gl.calls) <= 40 && Math.min(...gl.calls) >= 1, 'a few draw calls a frame: ' + gl.calls);
  // Level 1's pictures of the last frames fit the bound: repacking keeps the atlases under it.
  assert.ok(gl.info.texels <= gl.info.bound && !gl.info.lost, 'the atlases within their bound: ' + JSON.stringify(gl.info));
  const restored = compare(gl.restored, canvas.pictures[canvas.pictures.length - 1]);
  assert.ok(!gl.restoredInfo.lost && gl.restoredInfo.textures > 0 && restored.blocksApart < 0.25,
            'the picture is back after the context came back: ' + JSON.stringify({ restored, info: gl.restoredInfo }));
  console.log('# ' + JSON.stringify({ shots, webglCalls: gl.calls.slice(-3), canvasCalls: canvas.calls.slice(-3), atlases: gl.info }));
});
