// Saves no tab can lose: two tabs each record a result and both survive; a
// full quota shows its notice, keeps the result and stores it once space
// returns; damaged stored entries are kept aside and the game plays.
'use strict';
const assert = require('assert');
const h = require('./harness');

// Stores entries as given: { text } and { bytes } become ArrayBuffers in the page, anything else stays as it is.
const put = (page, entries) => page.evaluate((list) => new Promise((resolve) => {
  const req = indexedDB.open('quorest', 1);
  req.onupgradeneeded = () => req.result.createObjectStore('files');
  req.onsuccess = () => {
    const tx = req.result.transaction('files', 'readwrite');
    for (const [key, v] of list) {
      const value = v && v.text !== undefined ? new TextEncoder().encode(v.text).buffer
                  : v && v.bytes ? new Uint8Array(v.bytes).buffer : v;
      tx.objectStore('files').put(value, key);
    }
    tx.oncomplete = () => { req.result.close(); resolve(); };
  };
}), entries);
const key = (text, k) => (text.match(new RegExp('^(?:int|float) ' + k + ' (\\S+)$', 'm')) || [])[1];
const toResults = (page) => h.stepUntil(page, (x) => x.scene === 'results', 'the results', { maxFrames: 3000, chunk: 50, delta: 0.05 });
const LEVEL1 = 'scene=battle&set=int:Level2=1&set=int:DoKho=6';

h.run('stores', async (env) => {
  // Two tabs: A opens the menu with a level-3 result of its own (set when it
  // starts, saved by the menu's first save); B plays level 1 to its results
  // and saves; then A saves. Both results are kept.
  const a = await h.open(env, { query: 'scene=menu&set=int:SoSaoLv3=2&set=float:DiemPlayerLv3=4000' });
  const b = await h.open(env, { query: LEVEL1 });
  await b.bringToFront();
  await toResults(b);
  await b.waitForFunction(() => QW.store.writes() > 0 && QW.store.pending() === 0, { polling: 100 });
  // A is told of B's save: its copy of the file has B's result.
  await a.bringToFront();
  await a.waitForFunction(() => QW.store.refreshes() > 0, { timeout: 15000, polling: 100 });
  assert.ok(/SoSaoLv1/.test(await a.evaluate(() => new TextDecoder().decode(FS.readFile('/store/settings')))));
  await h.step(a, 5);
  await a.waitForFunction(() => QW.store.writes() > 0 && QW.store.pending() === 0, { polling: 100 });
  const both = (await h.storedFiles(a))['/store/settings'];
  assert.strictEqual(key(both, 'SoSaoLv3'), '2', 'A\'s result: ' + both);
  assert.strictEqual(Number(key(both, 'DiemPlayerLv3')), 4000);
  assert.strictEqual(key(both, 'SoSaoLv1'), '4', 'B\'s level-1 result (spectator): ' + both);
  assert.strictEqual(key(both, 'Level2'), '2');
  await b.close();
  const fresh = await h.open(env, { page: a });
  const s = await h.state(fresh);
  assert.strictEqual(s.store.SoSaoLv3, 2);
  assert.strictEqual(s.store.SoSaoLv1, 4);

  // A full quota: the result is shown, the notice says the progress is not
  // saved, nothing stored changes; once space returns the result is stored,
  // once. The page's store refuses its saves as a full quota does on asking
  // (Chromium's quota override lets IndexedDB's writes through).
  const page = fresh;
  await put(page, [['/store/settings', { text: 'quorest-settings 1\nint SoSaoLv3 2\n' }]]);
  await h.open(env, { page, query: LEVEL1 });
  // The keys set at the start are saved first; then the quota is full.
  await page.waitForFunction(() => QW.store.writes() > 0 && QW.store.pending() === 0, { polling: 100 });
  const before = (await h.storedFiles(page))['/store/settings'];
  assert.strictEqual(key(before, 'SoSaoLv3'), '2', before);
  await page.evaluate(() => QW.store.simulateFullQuota(true));
  const r = await toResults(page);
  assert.strictEqual(r.store.SoSaoLv1, 4, 'the results screen has the result');
  await page.waitForFunction(() => !document.getElementById('store-notice').hidden, { timeout: 20000, polling: 100 });
  const said = await page.evaluate(() => document.getElementById('store-notice').textContent);
  assert.match(said, /not saved/);
  assert.ok(await page.evaluate(() => QW.store.pending() > 0 && QW.store.failures() > 0), 'the keys wait in the page');
  assert.ok(page.logs.some((l) => /could not be kept: QuotaExceededError/.test(l)), page.logs.join('\n'));
  const full = (await h.storedFiles(page))['/store/settings'];
  assert.strictEqual(full, before, 'nothing half-written');
  const writesBefore = await page.evaluate(() => QW.store.writes());
  await page.evaluate(() => QW.store.simulateFullQuota(false));  // space again
  await page.waitForFunction(() => QW.store.pending() === 0 && document.getElementById('store-notice').hidden,
                             { timeout: 30000, polling: 100 }).catch(async (e) => {
    throw new Error(e.message + '; the store: ' + JSON.stringify(await page.evaluate(() =>
      [QW.store.writes(), QW.store.pending(), QW.store.failures()])) + '\n' + page.logs.join('\n'));
  });
  assert.strictEqual(await page.evaluate(() => QW.store.writes()), writesBefore + 1, 'one save once space returns');
  const after = (await h.storedFiles(page))['/store/settings'];
  assert.strictEqual(after.match(/^int SoSaoLv1 /mg).length, 1, after);
  assert.strictEqual(key(after, 'SoSaoLv1'), '4', 'the result is stored once space returns: ' + after);
  assert.strictEqual(key(after, 'SoSaoLv3'), '2', 'and what was stored stays: ' + after);

  // Damaged entries: a number for the file, names that are no file of the
  // folder. Each is kept aside, and the game starts and plays.
  await put(page, [['/store/settings', 1e10], ['/store/sub/dir/settings', { bytes: [1, 2] }],
                   ['/store/', { bytes: [3] }], ['/store/settings.bak', 'text, not bytes']]);
  await h.open(env, { page, query: LEVEL1 });
  const d = await h.state(page);
  assert.strictEqual(d.scene, 'battle', 'the game starts');
  assert.ok(page.logs.filter((l) => /kept aside/.test(l)).length >= 4, page.logs.join('\n'));
  await h.step(page, 120, 0.05);
  assert.ok((await h.state(page)).gameTime > 5, 'and plays');
  const files = await h.storedFiles(page);
  const aside = Object.keys(files).filter((k) => k.startsWith('aside/'));
  assert.strictEqual(aside.length, 4, 'kept aside: ' + Object.keys(files).join(', '));
  assert.ok(aside.some((k) => JSON.parse(files[k]).value === 1e10));
  for (const bad of ['/store/sub/dir/settings', '/store/'])
    assert.ok(!(bad in files), bad + ' is no longer where the game reads');
  assert.ok(!/text, not bytes/.test(files['/store/settings.bak'] || ''), 'the backup is the game\'s own again');
});
