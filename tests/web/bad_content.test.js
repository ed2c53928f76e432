// Bad content says so on the page, never a blank one: a damaged scene file
// in the packed content, and a missing program file, each give a message
// naming what is wrong, as does the content fetched after the first
// picture missing; a missing song leaves the game running, silent
// where the song would play, with a warning.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness');
fs.mkdirSync(h.SHOTS, { recursive: true });

// Serves the site with one answer changed: `change(url, body)` returns a new
// body, or null for 404.
async function openChanged(env, change) {
  const page = await env.browser.newPage();
  await page.setBypassServiceWorker(true);  // every request reaches the changes below
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  await page.setViewport(h.PHONE);
  await page.setRequestInterception(true);
  page.on('request', (req) => {
    const name = new URL(req.url()).pathname.slice(1);
    const file = path.join(h.SITE, name || 'index.html');
    const wanted = fs.existsSync(file) && fs.statSync(file).isFile() ? fs.readFileSync(file) : null;
    const body = change(name, wanted);
    if (body === undefined) return req.continue();
    if (body === null) return req.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
    return req.respond({ status: 200, body });
  });
  await page.goto(env.base, { waitUntil: 'load' });
  return page;
}

const message = (page) => page.waitForFunction(() => {
  const m = document.getElementById('message');
  return m && !m.hidden && m.textContent.trim().length > 0 ? m.textContent : null;
}, { timeout: 30000 }).then((v) => v.jsonValue());

h.run('bad_content', async (env) => {
  // The title scene's file, damaged inside the packed content.
  const js = fs.readFileSync(path.join(h.SITE, 'quorest.js'), 'utf8');
  const at = js.match(/"filename":"\/content\/scenes\/title.json","start":(\d+),"end":(\d+)/);
  assert.ok(at, 'the package lists the title scene');
  const page = await openChanged(env, (name, body) => {
    if (name !== 'quorest.data') return undefined;
    const copy = Buffer.from(body);
    copy.write('{"objects": [ nonsense', Number(at[1]));
    return copy;
  });
  const text = await message(page);
  await page.screenshot({ path: path.join(h.SHOTS, 'bad-content.png') });
  assert.match(text, /scenes\/title\.json/, 'the message names the file: ' + text);
  await page.close();

  // The program itself missing.
  const missing = await openChanged(env, (name) => (name === 'quorest.wasm' ? null : undefined));
  const m2 = await message(missing);
  assert.match(m2, /quorest\.wasm|could not|stopped/i, m2);
  await missing.close();

  // The content that comes after the first picture missing: the title
  // shows, then the message names the file.
  const rest = await openChanged(env, (name) => (name === 'later.data' ? null : undefined));
  const m4 = await message(rest);
  assert.match(m4, /later\.data: 404/, m4);
  await rest.close();

  // A seed that is not a whole number from 0 to 2^64 - 1 is refused as the command line refuses it.
  for (const seed of ['abc', '-1', '18446744073709551616']) {
    const bad = await env.browser.newPage();
    await bad.setViewport(h.PHONE);
    await bad.goto(env.base + '?seed=' + encodeURIComponent(seed), { waitUntil: 'load' });
    const m3 = await message(bad);
    assert.ok(m3.includes('?seed= expects a whole number from 0 to 18446744073709551615, got "' + seed + '"'), m3);
    await bad.close();
  }

  // A song missing: the game starts all the same, and says which song is silent.
  const song = await openChanged(env, (name) => (name === 'songs/title_music.opus' ? null : undefined));
  await h.ready(song);
  assert.strictEqual((await h.state(song)).scene, 'title');
  assert.ok(song.logs.some((l) => /title_music/.test(l) && /silent/.test(l)), song.logs.join('\n'));
});
