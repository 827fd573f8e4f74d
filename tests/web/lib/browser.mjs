// Debian's chromium, headless, through playwright-core: found on PATH (or UPMERGE_CHROMIUM),
// started with no network of its own beyond the pages it is sent to.
import {execFileSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {chromium} from 'playwright-core';

export function findChromium() {
  if (process.env.UPMERGE_CHROMIUM) return process.env.UPMERGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const path = execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
      if (path && existsSync(path)) return path;
    } catch {}
  }
  return '';
}

// The phone of the tests: 390 x 844 points at a pixel ratio of 3, touch.
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
                      isMobile: true};

export async function launch(userDataDir, extra = []) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                ...extra];
  const options = {executablePath: findChromium(), headless: true, args};
  // A persistent profile, so a second visit finds the service worker and IndexedDB.
  return chromium.launchPersistentContext(userDataDir, {...options, ...PHONE});
}
