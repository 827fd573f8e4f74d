// The page's lifecycle is the app's: a reload mid-game and a tab killed mid-chain come back as
// a relaunched and a killed desktop process come back (the same digests as the desktop binary
// for the same steps), and hiding the page pauses the game as the app's pause does.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {cpSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import {after, before, test} from 'node:test';

import {databaseFiles, desktop, DESKTOP, Game, prepareFolder, requireTools, seedDatabase, startBrowser,
        tempDir} from './lib/game.mjs';

requireTools();
let browser;
before(async () => { browser = await startBrowser('lifecycle'); });
after(async () => { await browser?.close(); });

const COL = (c) => 72 + 144 * c;

// The game screen with three blocks down (2, 4 and 8 in columns 0, 1 and 2), in view pixels of
// a view `w` wide.
function threeThrows(w) {
  const k = w / 720;
  const out = [{cmd: 'load', scene: 'Oyun_Ekrani'}, {cmd: 'random', next: [0, 1, 2, 0, 1, 1, 3]},
               {cmd: 'frames', n: 2}];
  for (const c of [0, 1, 2])
    out.push({cmd: 'press', x: Math.round(COL(c) * k), y: Math.round(700 * k)}, {cmd: 'frames', n: 3},
             {cmd: 'release'}, {cmd: 'frames', n: 60});
  return out;
}

// A saved game whose first throw sets off a chain up column 0 (32 onto 32, 64, 128, 256 and
// 512: the first 1024), played from the main screen and stopped `mid` frames after the throw.
const SAVED_PREFS = [['ilkoyun', 'int', 1], ['kayitlioyun', 'int', 1], ['kuebsayi', 'float', 512],
                     ['elmasrak', 'float', 500]];
const SAVED_BOARD = {tags: ['obl_32', 'obl_64', 'obl_128', 'obl_256', 'obl_512'],
                     xs: [-248, -248, -248, -248, -248], ys: [-124, 0, 124, 248, 372]};
function chainUntil(w, mid) {
  const k = w / 720;
  return [{cmd: 'frames', n: 1}, {cmd: 'random', next: [4, 4, 0, 1, 0, 1]},
          {cmd: 'tap', object: 'playB'}, {cmd: 'frames', n: 4},
          {cmd: 'press', x: Math.round(COL(0) * k), y: Math.round(700 * k)}, {cmd: 'frames', n: 3},
          {cmd: 'release'}, {cmd: 'frames', n: mid}];
}

const RESUME = [{cmd: 'frames', n: 2}, {cmd: 'tap', object: 'playB'}, {cmd: 'frames', n: 200},
                {cmd: 'digest'}, {cmd: 'state'}];

async function run(game, commands) {
  const out = [];
  for (const c of commands) out.push(await game.ok(c));
  return out;
}

test('a reload mid-game comes back as a relaunched desktop game does', async () => {
  const game = await Game.open(browser, {db: 'reload'});
  const view = await game.pagePoint(0, 0);
  const before = await run(game, [...threeThrows(view.viewW), {cmd: 'digest'}]);
  await game.durable();
  await game.page.reload();
  await game.page.waitForFunction(() => window.upmerge.running);
  const afterReload = await run(game, RESUME);
  await game.page.close();
  assert.equal(afterReload.at(-1).state.scene, 'Oyun_Ekrani');
  assert.equal(afterReload.at(-1).state.board.length, 3, 'the three blocks came back');
  assert.equal(afterReload.at(-2).digest.board, before.at(-1).digest.board);

  // The desktop: the same steps, the app's quit (leaving the page is the app's quit, heard in
  // one more frame), and a new process on the same folder.
  const dir = tempDir('reload');
  const screen = `${view.viewW}x${view.viewH}`;
  desktop([...threeThrows(view.viewW), {cmd: 'app', event: 'quit'}, {cmd: 'frames', n: 1}],
          {dataDir: dir, screen});
  const want = desktop(RESUME, {dataDir: dir, screen});
  assert.deepEqual(afterReload.at(-2).digest, want.at(-2).digest);
});

// Runs the desktop binary on `commands` and kills it (SIGKILL) once the last one is answered.
function desktopKilledAfter(commands, dir, screen) {
  return new Promise((ok, fail) => {
    const p = spawn(DESKTOP, ['--headless', '--data-dir', dir, '--seed', '7', '--screen', screen],
                    {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
    let answered = 0;
    createInterface({input: p.stdout}).on('line', (line) => {
      if (!line.trim()) return;
      if (!JSON.parse(line).ok) fail(new Error('desktop: ' + line));
      if (++answered === commands.length) p.kill('SIGKILL');
    });
    p.on('exit', () => ok());
    p.on('error', fail);
    for (const c of commands) p.stdin.write(JSON.stringify(c) + '\n');
  });
}

// Killed as it is (nothing after the last save survives, on the desktop as here), and killed
// after the page was hidden, as a phone hides a tab before it ends it: the pause saved the chain
// cut short, and the next visit plays it out.
test('a tab killed mid-chain comes back as a killed desktop game does', async () => {
  const folder = prepareFolder(SAVED_PREFS, SAVED_BOARD);
  for (const hiddenFirst of [false, true]) {
    for (const mid of [6, 14]) {
      const db = `killed-${mid}-${hiddenFirst}`;
      await seedDatabase(browser, db, folder);
      const game = await Game.open(browser, {db});
      const view = await game.pagePoint(0, 0);
      const screen = `${view.viewW}x${view.viewH}`;
      const steps = chainUntil(view.viewW, mid);
      await run(game, steps);
      const pause = hiddenFirst ? [{cmd: 'app', event: 'pause'}, {cmd: 'frames', n: 1}] : [];
      if (hiddenFirst) {
        await hide(game, true);
        await game.frames(1);
      }
      await game.durable();
      // The renderer dies: no unload, no last frame.
      const crashed = new Promise((ok) => game.page.once('crash', ok));
      game.cdp.send('Page.crash').catch(() => {});
      await crashed;
      await game.page.close().catch(() => {});
      const again = await Game.open(browser, {db});
      const resumed = await run(again, RESUME);
      await again.page.close();
      const board = resumed.at(-1).state.board.map((b) => b.tag);
      if (hiddenFirst)
        assert.deepEqual(board, ['obl_1024'], `hidden ${mid} frames into the chain: it played out`);
      else
        assert.deepEqual(board, SAVED_BOARD.tags, `killed ${mid} frames in: the saved board`);

      const dir = tempDir('killed');
      cpSync(folder, dir, {recursive: true});
      await desktopKilledAfter([...steps, ...pause], dir, screen);
      const want = desktop(RESUME, {dataDir: dir, screen});
      assert.deepEqual(resumed.at(-2).digest, want.at(-2).digest, `killed ${mid} frames in`);
    }
  }
});

test('a reload mid-chain plays the chain out, as a relaunched desktop game does', async () => {
  const folder = prepareFolder(SAVED_PREFS, SAVED_BOARD);
  await seedDatabase(browser, 'reload-chain', folder);
  const game = await Game.open(browser, {db: 'reload-chain'});
  const view = await game.pagePoint(0, 0);
  const screen = `${view.viewW}x${view.viewH}`;
  const steps = chainUntil(view.viewW, 10);
  await run(game, steps);
  await game.page.reload();
  await game.page.waitForFunction(() => window.upmerge.running);
  const resumed = await run(game, RESUME);
  await game.page.close();
  assert.deepEqual(resumed.at(-1).state.board.map((b) => b.tag), ['obl_1024']);
  const dir = tempDir('reload-chain');
  cpSync(folder, dir, {recursive: true});
  desktop([...steps, {cmd: 'app', event: 'quit'}, {cmd: 'frames', n: 1}], {dataDir: dir, screen});
  const want = desktop(RESUME, {dataDir: dir, screen});
  assert.deepEqual(resumed.at(-2).digest, want.at(-2).digest);
});

// The page's visibility, as the browser reports it when a tab is switched away or a phone
// locks: the property and the event, set here by hand since a headless page is always shown.
function hide(game, hidden) {
  return game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('hiding the page is the app\'s pause (the board saved), showing it the resume', async () => {
  const game = await Game.open(browser, {db: 'hidden'});
  const view = await game.pagePoint(0, 0);
  await run(game, threeThrows(view.viewW));
  const before = await databaseFiles(game.page, 'hidden');
  await hide(game, true);
  await game.frames(2);
  await game.durable();
  const paused = await game.state();
  const saved = await databaseFiles(game.page, 'hidden');
  await hide(game, false);
  await game.frames(30);
  const resumed = await game.state();
  await game.page.close();

  const dir = tempDir('hidden');
  const screen = `${view.viewW}x${view.viewH}`;
  const want = desktop([...threeThrows(view.viewW), {cmd: 'app', event: 'pause'}, {cmd: 'frames', n: 2},
                        {cmd: 'state'}, {cmd: 'app', event: 'resume'}, {cmd: 'frames', n: 30},
                        {cmd: 'state'}], {dataDir: dir, screen});
  const wantBoardFile = [...readFileSync(join(dir, 'player.bin'))];
  assert.notDeepEqual(before['player.bin'], wantBoardFile, 'the throws alone saved nothing');
  assert.deepEqual(saved['player.bin'], wantBoardFile, 'hiding the page saved the board');
  const [wantPaused, wantResumed] = want.filter((a) => a.state).map((a) => a.state);
  for (const field of ['panels', 'music', 'board', 'progress', 'touch']) {
    assert.deepEqual(paused[field], wantPaused[field], `${field} while hidden`);
    assert.deepEqual(resumed[field], wantResumed[field], `${field} once shown`);
  }
  assert.equal(resumed.touch, true);
});
