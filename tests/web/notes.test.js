// Level 1 played by touch: a finger taps each player note of the level's
// chart on its button as the note meets its target, and the song ends on
// the results with the score of every note hit.
'use strict';
const assert = require('assert');
const h = require('./harness');

const BUTTON = { Arrow_Left_2: 'Key_Left', Arrow_Down_2: 'Key_Down', Arrow_Up_2: 'Key_Up', Arrow_Right_2: 'Key_Right' };
// A player note of musical time t meets the middle of its target about
// 5.04 + t seconds after the battle's first frame (levels 1 and 2).
const LEAD = 5.04;

h.run('notes', async (env) => {
  const page = await h.open(env, { query: 'scene=battle&set=int:Level2=1&set=int:DoKho=5' });
  const chart = await page.evaluate(() => JSON.parse(FS.readFile('/generated/charts/level1_player.json', { encoding: 'utf8' })));
  assert.ok(chart.notes.length >= 20, 'the chart has notes');
  const first = await h.state(page);
  const start = first.gameTime;
  // Only the played level's songs are decoded, into the program's memory (no WAV in the file system).
  assert.ok(first.songs.includes('sounds/HUONGDAN.wav'), 'level 1\'s music is in: ' + first.songs);
  assert.ok(!first.songs.some((x) => /Level3|Pendulo|results_music/.test(x)), 'no other scene\'s songs: ' + first.songs);
  assert.ok(!(await page.evaluate(() => FS.analyzePath('/generated/sounds/HUONGDAN.wav').exists)), 'no WAV in the file system');
  for (const note of chart.notes) {
    const due = start + LEAD + note.t;
    // Frames of 1/30 s while the note is far, of 1/60 s for its last tenth of a second.
    let s = await h.state(page);
    const far = Math.floor((due - 0.1 - s.gameTime) * 30);
    if (far > 0) await h.step(page, far, 1 / 30);
    s = await h.state(page);
    const near = Math.floor((due - s.gameTime) * 60);
    if (near > 0) await h.step(page, near, 1 / 60);
    s = await h.state(page);
    assert.strictEqual(s.scene, 'battle', 'note at ' + note.t + ': ' + JSON.stringify(s).slice(0, 900));
    await h.tap(page, BUTTON[note.tag]);
    await h.step(page, 2);
  }
  const s = await h.stepUntil(page, (x) => x.scene === 'results', 'the results', { maxFrames: 3000, chunk: 30, delta: 1 / 30 });
  await h.step(page, 2);
  const after = (await h.state(page)).songs;
  assert.ok(!after.includes('sounds/HUONGDAN.wav') && after.includes('sounds/results_music.wav'),
            'the battle\'s songs leave memory with it: ' + after);
  const hits = (s.store.SoDiem - 500) / 350;
  assert.strictEqual(s.store.SoMiss, 0, 'no note missed: ' + JSON.stringify(s.store));
  assert.strictEqual(hits, chart.notes.length, 'every note hit');
  await h.step(page, 240);  // the results count up
  const labels = Object.values((await h.state(page)).labels).join(' | ');
  assert.ok(labels.includes(String(s.store.SoDiem - 500)), 'the results show the score: ' + labels);
});
