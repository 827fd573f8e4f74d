// The game in a browser tab, as the tests drive it: the page opened with its test flag (frames
// advance only through the headless driver's commands, so every run is frame-exact), real
// touches through the DevTools protocol, and the desktop binary beside it for comparison.
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {findChromium, launch} from './browser.mjs';
import {serve} from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SOURCE = resolve(here, '../../..');
export const SITE = process.env.UPMERGE_SITE || join(SOURCE, 'build/web/site');
export const DESKTOP = process.env.UPMERGE_BINARY || join(SOURCE, 'build/debug/upmerge');
export const OUT = process.env.UPMERGE_WEB_OUT || join(SOURCE, 'build/web/test-output');

// Skips the file (exit 77, ctest's SKIP_RETURN_CODE) when a tool is missing, outside CI; in CI a
// missing tool fails.
export function requireTools() {
  const missing = [];
  if (!findChromium()) missing.push('chromium (scripts/setup-web installs it)');
  if (!existsSync(join(SITE, 'upmerge.wasm'))) missing.push(`the web build in ${SITE} (cmake --build --preset web)`);
  if (!existsSync(DESKTOP)) missing.push(`the desktop binary ${DESKTOP}`);
  if (missing.length === 0) return;
  const message = 'browser tests: missing ' + missing.join('; ');
  if (process.env.CI) {
    console.error(message);
    process.exit(1);
  }
  console.log(message + ': skipped');
  process.exit(77);
}

export function tempDir(name) {
  return mkdtempSync(join(tmpdir(), `upmerge-web-${name}-`));
}

// One browser (a profile of its own) and the site's server, for one test file.
export async function startBrowser(name, args = []) {
  const server = await serve(SITE);
  const profile = tempDir(name);
  const context = await launch(profile, args);
  return {
    server, context,
    async close() {
      await context.close();
      await server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

export class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  // Opens the page; `query` adds to the address's query (test, seed, db, …).
  static async open(browser, query = {}, {page = null, waitRunning = true} = {}) {
    const p = page || (await browser.context.newPage());
    p.on('pageerror', (e) => console.log('page error: ' + e.message));
    const params = new URLSearchParams({test: '', seed: '7', ...query});
    await p.goto(browser.server.address + '?' + params.toString().replace('test=&', 'test&'));
    if (waitRunning)
      await p.waitForFunction(() => window.upmerge && (window.upmerge.running || window.upmerge.error),
                              null, {timeout: 20000});
    const game = new Game(p, await p.context().newCDPSession(p));
    return game;
  }

  async command(cmd) {
    const line = typeof cmd === 'string' ? cmd : JSON.stringify(cmd);
    const answer = await this.page.evaluate((l) => window.upmerge.command(l), line);
    return answer ? JSON.parse(answer) : null;
  }

  async ok(cmd) {
    const a = await this.command(cmd);
    if (!a || !a.ok) throw new Error(`${JSON.stringify(cmd)} answered ${JSON.stringify(a)}`);
    return a;
  }

  frames(n) { return this.ok({cmd: 'frames', n}); }
  async state(fields) { return (await this.ok(fields ? {cmd: 'state', fields} : {cmd: 'state'})).state; }
  async digest() { return (await this.ok({cmd: 'digest'})).digest; }
  pump() { return this.page.evaluate(() => window.upmerge.pump()); }
  store() { return this.page.evaluate(() => ({...window.upmerge.store, db: !!window.upmerge.store.db})); }

  // Waits until IndexedDB holds what the last frame wrote.
  async durable() {
    await this.page.waitForFunction(() => {
      const s = window.upmerge.store;
      return s && !s.dirty && s.durable === s.written;
    }, null, {timeout: 10000});
  }

  // Where a point of the view (the driver's pixels, origin top left) is on the page, in CSS
  // pixels: the letterboxed view inside the canvas at the device's pixel ratio.
  async pagePoint(viewX, viewY) {
    return this.page.evaluate(([vx, vy]) => {
      const c = document.getElementById('canvas');
      const ratio = c.width / c.getBoundingClientRect().width;
      const s = Math.min(c.width / 720, c.height / 1280);
      const w = Math.round(720 * s), h = Math.round(1280 * s);
      const x0 = Math.floor((c.width - w) / 2), y0 = Math.floor((c.height - h) / 2);
      return {x: (x0 + vx) / ratio, y: (y0 + vy) / ratio, viewW: w, viewH: h, x0, y0, ratio};
    }, [viewX, viewY]);
  }

  // An object's centre on the page.
  async objectPoint(name) {
    const o = (await this.ok({cmd: 'object', name})).object;
    const p = await this.pagePoint(0, 0);
    const s = p.viewW / 720;
    return this.pagePoint(p.viewW / 2 + o.world[0] * s, p.viewH / 2 - o.world[1] * s);
  }

  async touch(type, at) {
    const touchPoints = type === 'touchEnd' ? [] : [{x: at.x, y: at.y, id: 1}];
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
    await this.pump();
  }

  // A finger on the point for one frame, lifted for the next: the driver's tap.
  async tapObject(name, after = 1) {
    const at = await this.objectPoint(name);
    await this.touch('touchStart', at);
    await this.frames(1);
    await this.touch('touchEnd', at);
    await this.frames(after);
  }

  // A throw by finger: down at a point of the view, held for `hold` frames, lifted.
  async throwAt(viewX, viewY, hold = 3, after = 60) {
    const at = await this.pagePoint(viewX, viewY);
    await this.touch('touchStart', at);
    await this.frames(hold);
    await this.touch('touchEnd', at);
    await this.frames(after);
  }

  // The canvas's pixels inside the view, RGBA, as the page shows them.
  async viewPixels() {
    const r = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const s = Math.min(c.width / 720, c.height / 1280);
      const w = Math.round(720 * s), h = Math.round(1280 * s);
      const x0 = Math.floor((c.width - w) / 2), y0 = Math.floor((c.height - h) / 2);
      const data = c.getContext('2d').getImageData(x0, y0, w, h).data;
      let bin = '';
      for (let i = 0; i < data.length; i += 0x8000)
        bin += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return {w, h, b64: btoa(bin)};
    });
    return {width: r.w, height: r.h, data: Buffer.from(r.b64, 'base64')};
  }
}

// The desktop binary headless on `dataDir`: the commands' answers, one per line.
export function desktop(commands, {dataDir, seed = 7, screen = null, scene = null} = {}) {
  const args = ['--headless', '--data-dir', dataDir, '--seed', String(seed)];
  if (screen) args.push('--screen', screen);
  if (scene) args.push('--scene', scene);
  const input = commands.map((c) => (typeof c === 'string' ? c : JSON.stringify(c))).join('\n') + '\n';
  const p = spawnSync(DESKTOP, args, {input, encoding: 'utf8', maxBuffer: 256 << 20,
                                      env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
  if (p.error) throw p.error;
  return p.stdout.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// A data folder the desktop binary prepares: stored keys, and a board file from JSON.
export function prepareFolder(prefs, board) {
  const dir = tempDir('data');
  const cmds = prefs.map(([key, type, value]) => ({cmd: 'set_pref', key, type, value}));
  desktop([...cmds, {cmd: 'frames', n: 1}], {dataDir: dir});
  if (board)
    execFileSync(DESKTOP, ['save', 'write', join(dir, 'player.bin')], {input: JSON.stringify(board)});
  // The desktop keeps its store in WAL mode, which the browser's SQLite (no shared memory
  // there) cannot open; the same database in rollback-journal mode reads alike on both.
  execFileSync('python3', ['-c', 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); ' +
                           'c.execute("PRAGMA journal_mode=DELETE"); c.close()', join(dir, 'prefs.sqlite3')]);
  return dir;
}

// Puts a data folder's files into the page's IndexedDB for `db`, before the game opens there:
// the page is opened on the same origin with no game (db of its own), and writes the store.
export async function seedDatabase(browser, db, dir) {
  const files = {};
  for (const name of readdirSync(dir)) files[name] = [...readFileSync(join(dir, name))];
  const page = await browser.context.newPage();
  await page.goto(browser.server.address + 'manifest.webmanifest');
  await page.evaluate(async ([name, all]) => {
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open(name, 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    await new Promise((ok, fail) => {
      const tx = db.transaction('files', 'readwrite');
      for (const [key, bytes] of Object.entries(all)) tx.objectStore('files').put(new Uint8Array(bytes), key);
      tx.oncomplete = ok;
      tx.onabort = () => fail(tx.error);
    });
    db.close();
  }, [db, files]);
  await page.close();
}

// What the page's IndexedDB holds for `db`: file name -> bytes (as arrays).
export async function databaseFiles(page, db) {
  return page.evaluate(async (name) => {
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open(name, 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const out = {};
    await new Promise((ok) => {
      const tx = db.transaction('files', 'readonly');
      const c = tx.objectStore('files').openCursor();
      c.onsuccess = () => {
        if (!c.result) return;
        out[c.result.key] = Array.from(new Uint8Array(c.result.value));
        c.result.continue();
      };
      tx.oncomplete = ok;
    });
    db.close();
    return out;
  }, db);
}
