// The page paints what the desktop paints: a scripted state's canvas, inside the letterboxed
// view, against the desktop's headless snapshot of the same state at the same size. Same
// painter, same software renderer, same font file: the fills, tiles, icons and bars agree pixel
// for pixel. Two things are not the same code, and the tolerance is theirs:
// - SDL's blending: the desktop's x86 SDL blends alpha with its SIMD routines, the page's with
//   SDL's plain C ones; they round apart by one or two levels on anti-aliased edges (about 0.8%
//   of the view, every difference at most 2 levels);
// - the labels: the desktop's SDL2_ttf is Debian's, which shapes text with HarfBuzz, the
//   page's is built without it (kerning from the font's own table), so glyph edges land apart
//   (about 0.5% of the view, in the labels only: the diff picture shows them).
// So: differences of more than 2 levels on at most 0.75% of the view, any at all on at most 2%.
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {PNG} from 'pngjs';

import {desktop, Game, OUT, requireTools, startBrowser, tempDir} from './lib/game.mjs';

requireTools();
mkdirSync(OUT, {recursive: true});
let browser;
before(async () => { browser = await startBrowser('snapshot'); });
after(async () => { await browser?.close(); });

const MAX_SHARE = 0.02, MAX_LARGE_SHARE = 0.0075, SMALL = 2;

const STATES = [
  {name: 'main screen', commands: [{cmd: 'frames', n: 90}]},
  {name: 'game screen after three throws',
   commands: [{cmd: 'load', scene: 'Oyun_Ekrani'}, {cmd: 'random', next: [2, 1, 0, 3, 1]},
              {cmd: 'frames', n: 2},
              ...[0.1, 0.5, 0.9].flatMap((fx) => [{cmd: 'press', x: 'X' + fx, y: 'Y0.55'},
                                                  {cmd: 'frames', n: 3}, {cmd: 'release'},
                                                  {cmd: 'frames', n: 70}])]},
];

// Press positions as shares of the view, in the view's own pixels.
function placed(commands, w, h) {
  return commands.map((c) => {
    if (typeof c.x === 'string') return {...c, x: Math.round(w * Number(c.x.slice(1))),
                                        y: Math.round(h * Number(c.y.slice(1)))};
    return c;
  });
}

for (const s of STATES) {
  test(`${s.name}: the canvas is the desktop's snapshot`, async () => {
    const game = await Game.open(browser, {db: 'snapshot-' + s.name});
    const view = await game.pagePoint(0, 0);
    const commands = placed(s.commands, view.viewW, view.viewH);
    for (const c of commands) await game.ok(c);
    await game.pump();
    const web = await game.viewPixels();
    await game.page.close();

    const png = join(tempDir('snapshot'), 'desktop.png');
    const answers = desktop([...commands, {cmd: 'snapshot', path: png}],
                            {dataDir: tempDir('snapshot'), screen: `${view.viewW}x${view.viewH}`});
    assert.ok(answers.every((a) => a.ok), JSON.stringify(answers.find((a) => !a.ok)));
    const want = PNG.sync.read(readFileSync(png));
    assert.equal(web.width, want.width);
    assert.equal(web.height, want.height);

    let differ = 0, large = 0, maxDelta = 0;
    const diff = new PNG({width: want.width, height: want.height});
    for (let i = 0; i < web.data.length; i += 4) {
      const d = Math.max(Math.abs(web.data[i] - want.data[i]), Math.abs(web.data[i + 1] - want.data[i + 1]),
                         Math.abs(web.data[i + 2] - want.data[i + 2]));
      diff.data[i] = d ? 255 : want.data[i] >> 2;
      diff.data[i + 1] = d ? 0 : want.data[i + 1] >> 2;
      diff.data[i + 2] = d ? 0 : want.data[i + 2] >> 2;
      diff.data[i + 3] = 255;
      if (d) {
        ++differ;
        if (d > SMALL) ++large;
        maxDelta = Math.max(maxDelta, d);
      }
    }
    const all = want.width * want.height;
    const share = differ / all, largeShare = large / all;
    const tag = s.name.replace(/\W+/g, '-');
    writeFileSync(join(OUT, `snapshot-${tag}-diff.png`), PNG.sync.write(diff));
    console.log(`${s.name}: ${differ} of ${all} pixels differ (${(share * 100).toFixed(3)}%), ` +
                `${large} by more than ${SMALL} levels (${(largeShare * 100).toFixed(3)}%), ` +
                `largest step ${maxDelta}`);
    assert.ok(share <= MAX_SHARE, `${(share * 100).toFixed(2)}% of the pixels differ`);
    assert.ok(largeShare <= MAX_LARGE_SHARE,
              `${(largeShare * 100).toFixed(2)}% of the pixels differ by more than ${SMALL} levels`);
  });
}
