// The same game in both builds: each driver scenario of tests/scenarios is fed, line by line,
// to the page and to the desktop binary (headless, on a view of the page's size), and every
// answer must be the same: the states, the digests, the expectations. Only the log (the
// frontends' own lines) and PNG snapshots (files the page does not write) are left out.
import assert from 'node:assert/strict';
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {desktop, Game, requireTools, SOURCE, startBrowser, tempDir} from './lib/game.mjs';

requireTools();
let browser;
before(async () => { browser = await startBrowser('digest'); });
after(async () => { await browser?.close(); });

const dir = join(SOURCE, 'tests/scenarios');
const scenarios = readdirSync(dir).filter((f) => f.endsWith('.jsonl')).sort();

function commandsOf(file) {
  return readFileSync(join(dir, file), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.trim().startsWith('#'))
    .filter((l) => JSON.parse(l).cmd !== 'snapshot');
}

function comparable(answer) {
  const a = structuredClone(answer);
  if (a?.state) delete a.state.log;
  return a;
}

for (const file of scenarios) {
  test(`scenario ${file.replace('.jsonl', '')}: the page answers as the desktop does`, async () => {
    const commands = [...commandsOf(file), '{"cmd":"digest"}'];
    const game = await Game.open(browser, {db: 'digest-' + file});
    const view = await game.pagePoint(0, 0);
    const web = [];
    for (const line of commands) {
      if (game.page.isClosed() || (await game.page.evaluate(() => window.upmerge.closed))) break;
      web.push(await game.command(line));
    }
    const want = desktop(commands, {dataDir: tempDir('digest'), screen: `${view.viewW}x${view.viewH}`});
    assert.equal(web.length, want.length, 'both ran every command');
    for (let i = 0; i < web.length; ++i)
      assert.deepEqual(comparable(web[i]), comparable(want[i]), `answer to ${commands[i]}`);
    await game.page.close();
  });
}
