// The site after its first visit: the service worker has every file, so the second visit plays
// with the network off; and one tab a data folder: a second tab says the game is open elsewhere
// and touches nothing.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {databaseFiles, Game, requireTools, startBrowser} from './lib/game.mjs';

requireTools();
let browser;
before(async () => { browser = await startBrowser('offline'); });
after(async () => { await browser?.close(); });

test('the second visit plays with the network off', async () => {
  const first = await Game.open(browser, {db: 'offline'});
  // The worker installed with every file in its cache.
  const cached = await first.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((n) => n.startsWith('upmerge-'));
    const cache = await caches.open(names[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  });
  for (const f of ['/', '/index.html', '/page.js', '/upmerge.js', '/upmerge.wasm', '/upmerge.data',
                   '/manifest.webmanifest', '/icon-192.png', '/icon-512.png'])
    assert.ok(cached.includes(f), `${f} is cached (${cached.join(' ')})`);
  await first.page.close();

  browser.server.state.offline = true;
  await browser.context.setOffline(true);
  const served = browser.server.state.requests.length;
  try {
    const second = await Game.open(browser, {db: 'offline'});
    await second.frames(2);
    await second.tapObject('playB', 2);
    const state = await second.state(['scene']);
    assert.equal(state.scene, 'howtoplay', 'the first Play opened the tutorial, offline');
    await second.pump();
    assert.ok(await second.page.evaluate(() => window.upmerge.painted > 0), 'it painted');
    assert.equal(browser.server.state.requests.length, served, 'nothing reached the server');
    await second.page.close();
  } finally {
    browser.server.state.offline = false;
    await browser.context.setOffline(false);
  }
});

test('a second tab of the game says it is open elsewhere and touches nothing', async () => {
  const first = await Game.open(browser, {db: 'two'});
  await first.frames(2);
  await first.tapObject('playB', 2);
  await first.durable();
  const stored = await databaseFiles(first.page, 'two');

  const second = await Game.open(browser, {db: 'two'}, {waitRunning: false});
  await second.page.waitForFunction(() => window.upmerge.blocked, null, {timeout: 10000});
  const seen = await second.page.evaluate(() => ({
    started: window.upmerge.started, text: document.getElementById('status').textContent,
    module: typeof window.Module,
  }));
  assert.equal(seen.started, false, 'the second tab did not start the game');
  assert.equal(seen.module, 'undefined', 'nor load it');
  assert.match(seen.text, /open in another tab/);
  assert.deepEqual(await databaseFiles(second.page, 'two'), stored, 'the stored folder is untouched');

  // The first tab plays on; once it is closed, the other one starts, on what it left.
  assert.equal((await first.state(['scene'])).scene, 'howtoplay');
  await first.page.close();
  await second.page.waitForFunction(() => window.upmerge.running, null, {timeout: 20000});
  await second.frames(2);
  assert.equal((await second.state(['scene'])).scene, 'Ana_Ekran');
  await second.page.close();
});
