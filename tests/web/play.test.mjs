// The game on a phone-sized page (390 x 844, pixel ratio 3, touch), played by finger: a fresh
// page, the first Play through the tutorial, a chain; then a saved game taken to its first
// 1024 (a chain and the milestone with its claim), a game over and a revive. Each part is also
// played by the desktop binary through the driver's commands: the digests agree at every check.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {desktop, Game, OUT, prepareFolder, requireTools, seedDatabase, startBrowser, tempDir}
  from './lib/game.mjs';
import {desktopChecks, desktopCommands, playByTouch} from './lib/script.mjs';

requireTools();
mkdirSync(OUT, {recursive: true});
let browser;
before(async () => { browser = await startBrowser('play'); });
after(async () => { await browser?.close(); });

// Column 0 is at x 72 of the 720-pixel view, the middle column at 360; throws start low.
const COL0 = [72, 700], MIDDLE = [360, 700];

function shownPanels(state) {
  return Object.entries(state.panels || {}).filter(([, v]) => v).map(([k]) => k).sort();
}

async function compareWithDesktop(steps, checks, dataDir) {
  const answers = desktop(desktopCommands(steps), {dataDir});
  assert.ok(answers.every((a) => a.ok), 'the desktop run failed: ' +
            JSON.stringify(answers.find((a) => !a.ok)));
  const want = desktopChecks(steps, answers);
  for (const [label, {digest}] of Object.entries(checks))
    assert.deepEqual(digest, want[label].digest, `digest at "${label}"`);
}

test('a fresh page opens on the main screen; the first Play goes through the tutorial; a chain by finger', async () => {
  // 8, 4 and 2 stacked in column 0, then a 2 under the 2: 2+2, 4+4, 8+8 from one throw.
  const steps = [
    {frames: 1}, {check: 'main'},
    {tap: 'playB', after: 2}, {check: 'tutorial'},
    {random: [2, 1, 0, 0, 1, 1, 1, 1]},
    {tap: 'skipB', after: 3}, {check: 'game'},
    {throwAt: COL0}, {throwAt: COL0}, {throwAt: COL0},
    {throwAt: COL0, after: 12}, {check: 'mid-chain'},
    {frames: 120}, {check: 'chain'},
  ];
  const game = await Game.open(browser, {db: 'fresh'});
  const checks = await playByTouch(game, steps, async (label) => {
    if (label === 'main') await game.page.screenshot({path: join(OUT, 'main-screen.png')});
    if (label === 'mid-chain') await game.pump(), await game.page.screenshot({path: join(OUT, 'chain.png')});
  });
  assert.equal(checks.main.state.scene, 'Ana_Ekran');
  assert.deepEqual(shownPanels(checks.main.state), []);
  assert.equal(checks.tutorial.state.scene, 'howtoplay');
  assert.equal(checks.game.state.scene, 'Oyun_Ekrani');
  const board = checks.chain.state.board.map((b) => b.tag);
  assert.deepEqual(board, ['obl_16'], 'the chain leaves one 16 in column 0');
  assert.ok(checks.chain.state.progress.puanrak > 0, 'the merges scored');
  await game.page.close();
  await compareWithDesktop(steps, checks, tempDir('fresh'));
});

test('a saved game by finger: a chain to the first 1024, its milestone claimed, game over and a revive', async () => {
  const prefs = [['ilkoyun', 'int', 1], ['kayitlioyun', 'int', 1], ['kuebsayi', 'float', 512],
                 ['elmasrak', 'float', 500]];
  // Column 0 from the top: 512, 256, 128, 64, 32; a thrown 32 merges up it to 1024.
  const board = {tags: ['obl_32', 'obl_64', 'obl_128', 'obl_256', 'obl_512'],
                 xs: [-248, -248, -248, -248, -248], ys: [-124, 0, 124, 248, 372]};
  const steps = [
    {frames: 1}, {random: [4, 4, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1]},
    {tap: 'playB', after: 3}, {check: 'saved'},
    {throwAt: COL0, after: 200}, {check: 'milestone'},
    {tap: 'claimB', after: 120}, {check: 'claimed'},
    {tap: 'bAdContinueB', after: 60}, {tap: 'panelTapToContinue', after: 120}, {check: 'playing'},
    ...Array.from({length: 7}, () => ({throwAt: MIDDLE})), {check: 'over'},
    {tap: 'revElmasB', after: 120}, {check: 'revived'},
  ];
  const folder = prepareFolder(prefs, board);
  await seedDatabase(browser, 'saved', folder);
  const game = await Game.open(browser, {db: 'saved'});
  const checks = await playByTouch(game, steps, async (label) => {
    if (label === 'over') await game.pump(), await game.page.screenshot({path: join(OUT, 'game-over.png')});
  });
  assert.equal(checks.saved.state.board.length, 5, 'the saved board came back');
  assert.deepEqual(checks.milestone.state.board.map((b) => b.tag), ['obl_1024']);
  assert.deepEqual(shownPanels(checks.milestone.state), ['panelNewBlock']);
  assert.ok(checks.claimed.state.progress.elmasrak > 500, 'the claim paid diamonds');
  assert.deepEqual(shownPanels(checks.playing.state), []);
  assert.deepEqual(shownPanels(checks.over.state), ['panelGameOver']);
  assert.equal(checks.over.state.progress.goversayi, 1);
  assert.deepEqual(shownPanels(checks.revived.state), []);
  assert.equal(checks.revived.state.touch, true);
  assert.ok(checks.revived.state.board.every((b) => b.y > -248), 'the three lowest rows are clear');
  assert.equal(checks.revived.state.progress.elmasrak, checks.over.state.progress.elmasrak - 100);
  await game.page.close();
  // The browser played on its own copy (IndexedDB): the prepared folder is as it was made.
  await compareWithDesktop(steps, checks, folder);
});
