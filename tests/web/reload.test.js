// Progress outlives the page: a level played to its results is in the store
// after a reload (kept in the browser's IndexedDB), and a damaged store is
// kept aside with its good lines used, as on the desktop.
'use strict';
const assert = require('assert');
const h = require('./harness');

h.run('reload', async (env) => {
  // Level 1 in Spectator Mode (the game plays the player's side) to its results.
  const page = await h.open(env, { query: 'scene=battle&set=int:Level2=1&set=int:DoKho=6' });
  const s = await h.stepUntil(page, (x) => x.scene === 'results', 'the results', { maxFrames: 3000, chunk: 50, delta: 0.05 });
  assert.strictEqual(s.store.Level2, 2, 'level 2 opened');
  await page.waitForFunction(() => QW.store.writes() > 0);
  const files = await h.storedFiles(page);
  assert.ok(files['/store/settings'] && files['/store/settings'].startsWith('quorest-settings 1\n'), JSON.stringify(files));

  // A fresh page (no arguments) starts from what the browser kept.
  await h.open(env, { page });
  const again = await h.state(page);
  assert.strictEqual(again.scene, 'title');
  for (const key of ['Level2', 'SoDiem', 'SoMiss', 'DoKho'])
    assert.strictEqual(again.store[key], s.store[key], key);

  // A damaged store: its bad line is reported, the file kept aside, the good lines used.
  await page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('quorest', 1);
    req.onsuccess = () => {
      const tx = req.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(new TextEncoder().encode('quorest-settings 1\nint Level2 3\nnot a line at all\n').buffer,
                                  '/store/settings');
      tx.oncomplete = resolve;
    };
  }));
  await h.open(env, { page });
  const damaged = await h.state(page);
  assert.strictEqual(damaged.scene, 'title', 'a damaged store never stops the game');
  assert.strictEqual(damaged.store.Level2, 3, 'its good lines are used');
  assert.ok(page.logs.some((l) => /settings.*3/.test(l) && /warning/i.test(l)), 'the bad line is reported: ' + page.logs.join('\n'));
  await page.waitForFunction(() => QW.store.writes() > 0);
  const after = await h.storedFiles(page);
  const aside = Object.keys(after).filter((k) => k.startsWith('/store/settings.damaged'));
  assert.strictEqual(aside.length, 1, 'kept aside: ' + Object.keys(after).join(', '));
  assert.ok(after[aside[0]].includes('not a line at all'));
});
