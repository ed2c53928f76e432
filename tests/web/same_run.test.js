// The page keeps the frontends' contract: a scripted run of level 1 in the
// page (fixed frames, a finger tapping the first notes of the chart as they
// come, some early, some late, some missed) is recorded through the shared
// host, and the null frontend replaying the recording ends with the same
// report: scene, steps, frames, time, store, labels, warnings.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./harness');

const BUTTON = { Arrow_Left_2: 'Key_Left', Arrow_Down_2: 'Key_Down', Arrow_Up_2: 'Key_Up', Arrow_Right_2: 'Key_Right' };
const LEAD = 5.04;  // a player note of musical time t meets its target about 5.04 + t s into the battle

h.run('same_run', async (env) => {
  const bin = process.env.QUOREST_BIN;
  assert.ok(bin && fs.existsSync(bin), 'QUOREST_BIN names the quorest program: ' + bin);
  const page = await h.open(env, { query: 'record&seed=7&scene=battle&set=int:Level2=1&set=int:DoKho=5' });
  const chart = await page.evaluate(() => JSON.parse(FS.readFile('/generated/charts/level1_player.json', { encoding: 'utf8' })));
  const start = (await h.state(page)).gameTime;
  // The first eight notes: on time, 60 ms early, 90 ms late, or let pass.
  const offsets = [0, -0.06, 0.09, null, 0, 0.03, null, -0.02];
  for (let i = 0; i < offsets.length; i++) {
    if (offsets[i] === null) continue;
    const due = start + LEAD + chart.notes[i].t + offsets[i];
    const s = await h.state(page);
    const n = Math.floor((due - s.gameTime) * 60);
    if (n > 0) await h.step(page, n);
    await h.tap(page, BUTTON[chart.notes[i].tag]);
    await h.step(page, 2);
  }
  await h.step(page, 120);
  const fromPage = await page.evaluate(() => window.quorest.report());
  await page.evaluate(() => window.quorest.finish());
  const recording = await page.evaluate(() => window.quorest.recording());
  assert.ok(fromPage.scene === 'battle' && fromPage.frames > 600, 'the page ran the battle: ' + JSON.stringify(fromPage).slice(0, 300));

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorest-same-run-'));
  try {
    const file = path.join(dir, 'page.rec');
    fs.writeFileSync(file, recording);
    const roots = [];
    if (process.env.QUOREST_CONTENT) roots.push('--content', process.env.QUOREST_CONTENT);
    if (process.env.QUOREST_WEB_GENERATED) roots.push('--content', process.env.QUOREST_WEB_GENERATED);
    const out = execFileSync(bin, ['sim', '--replay', file, '--quiet', '--report', '-', ...roots], { encoding: 'utf8' });
    const fromNull = JSON.parse(out);
    assert.notStrictEqual(fromNull.replay && fromNull.replay.matches, false, 'the replay ends as recorded: ' +
                          JSON.stringify(fromNull.replay));
    delete fromNull.replay;
    assert.deepStrictEqual(fromNull, fromPage);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
