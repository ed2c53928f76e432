// Pictures of every scene and panel on two phones held sideways (780 x 360
// and 844 x 390 CSS px at 3x), for looking at: the title, the menu's title
// word, level list, options and timing panel, each level's battle in both
// turns (spectator play) and with each button layout in the player's first
// turn, the pause panel and its difficulty panel, the defeat, the results,
// and the menu with the house banner. Not a test: run it on asking,
//   node tests/web/shots_tour.js [OUT_DIR]
// with QUOREST_WEB_SITE naming the web build (build/ci/web).
'use strict';
const path = require('path');
const h = require('./harness');

const OUT = process.argv[2] || path.join(require('os').tmpdir(), 'quorest-web-tour');
process.env.QUOREST_WEB_SHOTS = OUT;
const PHONES = {
  '780x360': { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  '844x390': { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
};
const FPS = 30;
const run = (page, seconds) => h.step(page, Math.round(seconds * FPS), 1 / FPS);

async function shot(page, name) {
  await h.settle(page);
  const file = path.join(OUT, name + '.png');
  require('fs').mkdirSync(path.dirname(file), { recursive: true });
  await page.screenshot({ path: file });
  console.log(file);
}

// Taps through the level-3 dialogue's six pages, until its panel has gone (a
// tap while a long line is still typing only finishes the line).
async function dialogue(page) {
  for (let i = 0; i < 12; i++) {
    await run(page, 4);
    if (!await h.pointOf(page, 'Dialogue_Tap')) return;
    await h.tap(page, 'Dialogue_Tap');
    await run(page, 0.2);
  }
}

// Seconds into each battle (after the dialogue on level 3) at which the
// camera rests on the opponent and on the player.
const TURNS = { 1: { opponent: 16, player: 21 }, 2: { opponent: 10, player: 15 }, 3: { opponent: 50, player: 12 } };

h.run('shots tour', async (env) => {
  const only = process.env.QUOREST_TOUR_ONLY || '';
  for (const [shape, viewport] of Object.entries(PHONES)) {
    const at = (n) => shape + '/' + n;
    const want = (n) => !only || n.includes(only);
    let page;
    if (want('title')) {
      page = await h.open(env, { viewport, query: 'handheld' });
      await run(page, 1.2);
      await shot(page, at('title-caption'));
      await run(page, 2.5);
      await shot(page, at('title-prompt'));
      await page.close();
    }
    if (want('menu')) {
      page = await h.open(env, { viewport, query: 'handheld&scene=menu' });
      await run(page, 3);
      await shot(page, at('menu-title'));
      await h.tap(page, 'TextTitle');
      await run(page, 4);
      await shot(page, at('menu-levels'));
      await h.tap(page, 'TextCaiDat');
      await run(page, 0.5);
      await shot(page, at('menu-options'));
      await h.tap(page, 'Nut_Timing');
      await run(page, 0.5);
      await shot(page, at('menu-timing'));
      await page.close();
    }
    if (want('adcard')) {
      // The house cards over the menu: the title's ad object has set the
      // service up (test mode), and its placements have loaded.
      page = await h.open(env, { viewport, query: 'handheld' });
      await run(page, 4);
      for (const placement of ['Interstitial_Android', 'Rewarded_Android']) {
        await page.evaluate((p) => withStackSave(() => Module._qw_show_ad(allocateUTF8OnStack(p))), placement);
        await run(page, 0.2);
        await shot(page, at('ad-card-' + (placement[0] === 'I' ? 'interstitial' : 'rewarded')));
        await run(page, 6);  // the card closes by itself after 5 s; the placement loads again
      }
      await page.close();
    }
    if (want('banner')) {
      page = await h.open(env, { viewport, query: 'handheld' });
      await run(page, 4);
      await h.tap(page, 'TouchArea').catch(() => {});
      await run(page, 8);
      await shot(page, at('menu-with-banner'));
      await page.close();
    }
    for (const level of [1, 2, 3]) {
      if (!want('level' + level)) continue;
      page = await h.open(env, { viewport, query: 'handheld&scene=battle&set=int:Level2=' + level + '&set=int:DoKho=6' });
      if (level === 3) { await shot(page, at('level3-dialogue')); await dialogue(page); }
      const t = TURNS[level];
      const first = Math.min(t.opponent, t.player);
      await run(page, first);
      await shot(page, at('level' + level + '-' + (first === t.opponent ? 'opponent' : 'player') + '-turn'));
      await run(page, Math.max(t.opponent, t.player) - first);
      await shot(page, at('level' + level + '-' + (first === t.opponent ? 'player' : 'opponent') + '-turn'));
      await page.close();
      for (const layout of [1, 2, 3, 4]) {
        page = await h.open(env, { viewport, query: 'handheld&scene=battle&set=int:Level2=' + level +
                                                     '&set=int:DoKho=5&set=int:CaiDatDangPhim=' + layout });
        if (level === 3) await dialogue(page);
        await run(page, t.player);
        await shot(page, at('level' + level + '-layout' + layout));
        await page.close();
      }
    }
    if (want('pause')) {
      page = await h.open(env, { viewport, query: 'handheld&scene=battle&set=int:Level2=2&set=int:DoKho=5' });
      await run(page, 10);
      await h.tap(page, 'Pausebutt');
      await run(page, 0.2);
      await shot(page, at('pause'));
      await h.tap(page, 'Menu_2');
      await run(page, 0.2);
      await shot(page, at('pause-difficulty'));
      await page.close();
    }
    if (want('defeat')) {
      page = await h.open(env, { viewport, query: 'handheld&scene=battle&set=int:Level2=2&set=int:DoKho=5' });
      await run(page, 36);
      await shot(page, at('defeat'));
      await page.close();
    }
    if (want('results')) {
      page = await h.open(env, { viewport, query: 'handheld&scene=results&set=int:Level2=2&set=int:SoDiem=8550&set=int:SoMiss=3' +
                                                   '&set=int:SoCXac=96&set=int:SoSaoLV=3&set=int:DoKho=4&set=int:DiemCao=123450' });
      await run(page, 4);
      await shot(page, at('results'));
      await page.close();
    }
  }
});
