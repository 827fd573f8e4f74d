// The browser build's budgets, measured in Debian's chromium (headless) on the phone-sized page
// of the browser tests (390 x 844 at a pixel ratio of 3), build/web served on 127.0.0.1:
//   transfer   everything the first visit moves over the network, gzip as a static host serves
//              it (the service worker's own fetches of the files included), against 3 MB;
//   first paint from the navigation to the first painted frame, with an empty cache (a new
//              profile each round) and from the service worker (the same profile again);
//   CPU        main-thread task time a frame (DevTools' TaskDuration over a run of frames) on the
//              game screen with a full board and nothing moving, and over a merge chain's frames
//              there, each against the bare SDL2 program (bench/bare_window.cpp built for the
//              web, redrawing 35 labelled tiles every frame) on the same canvas in the same run.
// Usage: node bench/web-budgets.mjs [--rounds N]   (after scripts/test-web or a web build and a
// debug build, whose binary prepares the saved game). Prints the figures and exits non-zero only
// when one could not be measured.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launch} from '../tests/web/lib/browser.mjs';
import {desktop, Game, prepareFolder, seedDatabase, SOURCE, tempDir} from '../tests/web/lib/game.mjs';
import {serve} from '../tests/web/lib/server.mjs';

const args = process.argv.slice(2);
const rounds = Math.max(3, Number(args[args.indexOf('--rounds') + 1]) || 5);
const WEB = join(SOURCE, 'build/web');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;

const server = await serve(WEB);
const site = server.address + 'site/';

// ---- transfer
const files = readdirSync(join(WEB, 'site')).filter((f) => statSync(join(WEB, 'site', f)).isFile());
const gz = Object.fromEntries(files.map((f) => [f, gzipSync(readFileSync(join(WEB, 'site', f)), {level: 9}).length]));
const gzSum = Object.values(gz).reduce((a, b) => a + b, 0);

async function visit(context, query = '') {
  const page = await context.newPage();
  await page.goto(site + query);
  await page.waitForFunction(() => window.upmerge && window.upmerge.firstPaint, null, {timeout: 30000});
  const first = await page.evaluate(() => window.upmerge.firstPaint);
  return {page, first};
}

async function swReady(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
}

const transfer = [];
const empty = [], fromWorker = [];
for (let r = 0; r < rounds; ++r) {
  const context = await launch(tempDir('budget'));
  const before = server.state.bytes;
  const {page, first} = await visit(context, `?db=b${r}`);
  empty.push(first);
  await swReady(page);
  // The worker's cache filled: the visit's transfer is complete.
  await page.waitForTimeout(500);
  transfer.push(server.state.bytes - before);
  await page.close();
  const again = await visit(context, `?db=b${r}`);
  fromWorker.push(again.first);
  await again.page.close();
  await context.close();
}

// ---- CPU a frame
const TAGS = ('2 4 8 16 32 64 128 256 512 1024 2048 4096 8192 16k 32k 64k 128k 256k 512k 1m 2m 4m 8m ' +
              '16m 32m 64m 128m 256m 512m 1b 2b 4b 8b 16b 32b').split(' ');
// The side-by-side's board: four columns full, the middle one six high; under the middle
// column's block far above, its steps fall by one down to the thrown block's, so one throw
// there merges up the column five times. Listed bottom row first.
function boardFor(first) {
  const tags = [], xs = [], ys = [];
  for (let r = 6; r >= 0; --r)
    for (let c = 0; c < 5; ++c) {
      if (c === 2 && r === 6) continue;
      const step = c === 2 && r > 0 ? first + (5 - r) : 20 + ((c + r) % 4);
      tags.push('obl_' + TAGS[step]); xs.push(-248 + 124 * c); ys.push(372 - 124 * r);
    }
  return {tags, xs, ys};
}
// The best so far is the board's highest block (16m, 2^24), so the restore opens no milestone;
// from 1m on the spawn range stays the stored one.
const prefs = [['ilkoyun', 'int', 1], ['kayitlioyun', 'int', 1], ['kuebsayi', 'float', 2 ** 24],
               ['elmasrak', 'float', 500], ['bloksayibas', 'int', 0], ['bloksayison', 'int', 5]];
// The current block with seed 1, then the board built on it.
const probe = prepareFolder(prefs, boardFor(0));
const firstState = desktop([{cmd: 'frames', n: 2}, {cmd: 'state', fields: ['current']}],
                           {dataDir: probe, seed: 1, scene: 'Oyun_Ekrani'}).find((a) => a.state).state;
const first = TAGS.indexOf(firstState.current.tag.slice(4));
const folder = prepareFolder(prefs, boardFor(first));

async function taskSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}
async function framesOf(page, n) {
  await page.evaluate((k) => new Promise((ok) => {
    let left = k;
    const f = () => (--left <= 0 ? ok() : requestAnimationFrame(f));
    requestAnimationFrame(f);
  }), n);
}
async function cpuPerFrame(page, cdp, n) {
  const t0 = await taskSeconds(cdp);
  await framesOf(page, n);
  return ((await taskSeconds(cdp)) - t0) * 1000 / n;
}

const idle = [], chain = [], bare = [];
let chainFrames = 0;
for (let r = 0; r < rounds; ++r) {
  const context = await launch(tempDir('cpu'));
  const holder = {context, server};
  await seedDatabase(holder, 'cpu', folder);
  const page = await context.newPage();
  await page.goto(site + '?seed=1&db=cpu&no-sw');
  await page.waitForFunction(() => window.upmerge.running);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const game = new Game(page, cdp);
  // Play, then the restored board at rest. playB is at (360, 630) of the main screen's view,
  // as the driver's tap answers.
  const view = await game.pagePoint(0, 0);
  const k = view.viewW / 720;
  const playAt = await game.pagePoint(360 * k, 630 * k);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: playAt.x, y: playAt.y, id: 1}]});
  await framesOf(page, 2);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await framesOf(page, 150);
  if (process.env.BUDGET_SHOTS) await page.screenshot({path: process.env.BUDGET_SHOTS});
  idle.push(await cpuPerFrame(page, cdp, 180));
  // The throw into the middle column, and the chain's frames: those that painted.
  const throwAt = await game.pagePoint(360 * k, 700 * k);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: throwAt.x, y: throwAt.y, id: 1}]});
  await framesOf(page, 3);
  const painted0 = await page.evaluate(() => window.upmerge.painted);
  const t0 = await taskSeconds(cdp);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  // Frames until nothing was painted for half a second.
  const frames = await page.evaluate(() => new Promise((ok) => {
    let n = 0, quiet = 0, last = window.upmerge.painted;
    const f = () => {
      ++n;
      const p = window.upmerge.painted;
      quiet = p === last ? quiet + 1 : 0;
      last = p;
      if (quiet >= 30 || n > 1200) ok(n - quiet); else requestAnimationFrame(f);
    };
    requestAnimationFrame(f);
  }));
  const spent = (await taskSeconds(cdp)) - t0;
  const painted = (await page.evaluate(() => window.upmerge.painted)) - painted0;
  chain.push(spent * 1000 / (frames + 30));
  chainFrames = Math.max(chainFrames, frames);
  if (painted < 10) throw new Error(`the throw set off no chain (${painted} frames painted)`);
  await page.close();

  const barePage = await context.newPage();
  await barePage.goto(server.address + 'bench/bare.html');
  await barePage.waitForFunction(() => window.bareFirstFrame, null, {timeout: 30000});
  const bcdp = await context.newCDPSession(barePage);
  await bcdp.send('Performance.enable');
  await framesOf(barePage, 60);
  bare.push(await cpuPerFrame(barePage, bcdp, 180));
  await barePage.close();
  await context.close();
}
await server.close();

const kb = (b) => `${(b / 1024).toFixed(0)} KiB`;
console.log(`web budgets, ${rounds} rounds`);
console.log(`transfer of the first visit: ${kb(median(transfer))} median (budget 3072 KiB); ` +
            `the site's files gzipped: ${kb(gzSum)} (${Object.entries(gz).map(([f, b]) => `${f} ${kb(b)}`).join(', ')})`);
console.log(`first painted frame: empty cache ${ms(median(empty))} median [${empty.map(ms).join(', ')}] ` +
            `(budget 1500 ms); from the service worker ${ms(median(fromWorker))} median ` +
            `[${fromWorker.map(ms).join(', ')}] (budget 500 ms)`);
const b = median(bare), i = median(idle), c = median(chain);
console.log(`CPU a frame: bare ${b.toFixed(3)} ms; full board, nothing moving ${i.toFixed(3)} ms ` +
            `= ${(i / b).toFixed(3)} x bare (budget 0.15); mid-chain ${c.toFixed(3)} ms over ` +
            `${chainFrames} frames = ${(c / b).toFixed(3)} x bare (budget 0.8)`);
