// A battle played by the page's own frames, in real time with the sound on,
// for the budgets and the clock tests: level 3 opened with its dialogue
// tapped away until the song plays, and the clocks read side by side (the
// page's clock, the sound our audio thread played, the game's time).
'use strict';
const h = require('./harness');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens a battle of `level` and starts the sound; resolves once its music plays.
async function openBattle(env, viewport, level, query = '') {
  const q = ['scene=battle', 'set=int:Level2=' + level, 'set=int:DoKho=6', query].filter((x) => x).join('&');
  const page = await h.open(env, { viewport, query: q, manual: false });
  await page.touchscreen.tap(10, 10);  // starts the sound
  await page.waitForFunction(() => QW.audio.info().state === 2, { timeout: 20000 });
  return page;
}

const musicPlays = (s, file) => (s.playing || []).some((c) => c.endsWith(file));

// Level 3: the dialogue opens a few seconds in and waits for a tap a page;
// taps go on (a page at a time, once it is typed out) until the song starts.
async function openLevel3(env, viewport, query = '') {
  const page = await openBattle(env, viewport, 3, query);
  for (let i = 0; i < 400; i++) {
    const s = await h.state(page);
    if (musicPlays(s, 'Level3_Music.wav')) return page;
    if (s.scene !== 'battle') throw new Error('left the battle before its song: ' + s.scene);
    const at = await h.pointOf(page, 'Dialogue_Tap');
    if (at) await page.touchscreen.tap(at[0], at[1]);
    await sleep(250);
  }
  throw new Error('the level-3 song never started: ' + JSON.stringify(await h.state(page)).slice(0, 600));
}

// The clocks now: the page's (device) clock, the frames our audio thread
// played from what the game handed it, the game's time and the sound position.
function clocks(page) {
  return page.evaluate(() => {
    const i = QW.audio.info(), s = window.quorest.state();
    return { now: performance.now() / 1000, played: i.consumed / 48000, underruns: i.underruns || 0,
             gameTime: s.gameTime, sound: s.soundPosition, frames: s.frames };
  });
}

// How the clocks went between two readings, per second of the device's clock.
function rates(a, b) {
  const wall = b.now - a.now;
  const r = (x) => Math.round(x * 10000) / 10000;
  return { seconds: r(wall), soundPerSecond: r((b.played - a.played) / wall), gamePerSecond: r((b.gameTime - a.gameTime) / wall),
           fps: Math.round((b.frames - a.frames) / wall * 10) / 10, underruns: b.underruns - a.underruns };
}

// A finger on the four buttons, one after another every `everyMs`, until
// the returned stop() (which resolves once the last tap is done).
function tapButtons(page, everyMs = 180) {
  let tapping = true;
  const done = (async () => {
    const buttons = ['Key_Left', 'Key_Down', 'Key_Up', 'Key_Right'];
    for (let i = 0; tapping; i++) {
      const at = await h.pointOf(page, buttons[i % 4]).catch(() => null);
      if (at) await page.touchscreen.tap(at[0], at[1]).catch(() => {});
      await sleep(everyMs);
    }
  })();
  return () => { tapping = false; return done; };
}

module.exports = { openBattle, openLevel3, clocks, rates, musicPlays, sleep, tapButtons };
