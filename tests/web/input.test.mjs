// The page's input is the window's: one finger (a second is ignored), the mouse, Escape and
// the browser's back gesture as the back key; and sound, which browsers start only at a gesture,
// starts at the first tap.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {desktop, Game, requireTools, startBrowser, tempDir} from './lib/game.mjs';

requireTools();
let browser;
before(async () => { browser = await startBrowser('input'); });
after(async () => { await browser?.close(); });

const audioState = (game) => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                        Module.SDL2.audioContext.state);

// Headless chromium lets a page's audio run without a gesture, whatever --autoplay-policy says;
// a browser that holds it back leaves the context suspended, which is made so here by hand.
test('sound starts at the first tap', async () => {
  const game = await Game.open(browser, {db: 'sound'});
  await game.frames(2);
  await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(game), 'suspended', 'no sound before a gesture');
  // A tap on the title, which takes no press.
  const at = await game.pagePoint(360 * 1170 / 720, 200 * 1170 / 720);
  await game.touch('touchStart', at);
  await game.touch('touchEnd', at);
  await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null,
                                  {timeout: 5000});
  await game.page.close();
});

test('a second finger is ignored, as on the desktop', async () => {
  const game = await Game.open(browser, {db: 'fingers'});
  const view = await game.pagePoint(0, 0);
  const k = view.viewW / 720;
  const start = [{cmd: 'load', scene: 'Oyun_Ekrani'}, {cmd: 'random', next: [0, 1, 0, 1]},
                 {cmd: 'frames', n: 2}];
  for (const c of start) await game.ok(c);
  const first = await game.pagePoint(72 * k, 700 * k), second = await game.pagePoint(648 * k, 700 * k);
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart',
                                                   touchPoints: [{x: first.x, y: first.y, id: 1}]});
  await game.pump();
  await game.frames(1);
  // The second finger comes down on the far column while the first is held, and lifts first.
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [
    {x: first.x, y: first.y, id: 1}, {x: second.x, y: second.y, id: 2}]});
  await game.pump();
  await game.frames(1);
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd',
                                                   touchPoints: [{x: first.x, y: first.y, id: 1}]});
  await game.pump();
  await game.frames(1);
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await game.pump();
  await game.frames(60);
  const digest = await game.digest();
  const board = (await game.state(['board'])).board;
  await game.page.close();
  assert.deepEqual(board.map((b) => [b.tag, b.x]), [['obl_2', -248]], 'one throw, into column 0');
  const want = desktop([...start, {cmd: 'press', x: Math.round(72 * k), y: Math.round(700 * k)},
                        {cmd: 'frames', n: 3}, {cmd: 'release'}, {cmd: 'frames', n: 60},
                        {cmd: 'digest'}],
                       {dataDir: tempDir('fingers'), screen: `${view.viewW}x${view.viewH}`});
  assert.deepEqual(digest, want.at(-1).digest);
});

test('the mouse is the finger', async () => {
  const game = await Game.open(browser, {db: 'mouse'});
  await game.frames(2);
  const at = await game.objectPoint('playB');
  await game.page.mouse.move(at.x, at.y);
  await game.page.mouse.down();
  await game.pump();
  await game.frames(1);
  await game.page.mouse.up();
  await game.pump();
  await game.frames(2);
  assert.equal((await game.state(['scene'])).scene, 'howtoplay');
  await game.page.close();
});

test('the back gesture and Escape are the back key', async () => {
  const game = await Game.open(browser, {db: 'back'});
  await game.frames(2);
  const panels = async () => (await game.state(['panels'])).panels;
  await game.page.goBack();
  await game.page.waitForTimeout(100);
  await game.pump();
  await game.frames(1);
  await game.pump();
  await game.frames(1);
  const afterBack = await panels();
  // A key is held for a while, as a finger holds it: down over a frame, then up.
  await game.page.keyboard.down('Escape');
  await game.pump();
  await game.frames(1);
  await game.page.keyboard.up('Escape');
  await game.pump();
  await game.frames(1);
  const afterEscape = await panels();
  assert.equal(await game.page.evaluate(() => window.upmerge.running), true, 'the page stayed');
  await game.page.close();

  const escape = [{cmd: 'key', name: 'escape', down: true}, {cmd: 'frames', n: 1},
                  {cmd: 'key', name: 'escape', down: false}, {cmd: 'frames', n: 1}];
  const want = desktop([{cmd: 'frames', n: 2}, ...escape, {cmd: 'state'}, ...escape, {cmd: 'state'}],
                       {dataDir: tempDir('back')}).filter((a) => a.state).map((a) => a.state.panels);
  assert.equal(afterBack.panelExit, true, 'the back gesture asks whether to leave');
  assert.deepEqual(afterBack, want[0]);
  assert.deepEqual(afterEscape, want[1], 'Escape answered it as the back key does');
});
