// What the browser tests and the web figures share: the static server and
// Debian's Chromium, headless, driven by puppeteer-core.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export { serve } from '../../scripts/web-serve.mjs';

export const chromiumPath = process.env.CHROMIUM || '/usr/lib/chromium/chromium';

// Headless Chromium with a fresh profile and nothing that talks to the
// outside: connections to other hosts would pile up and fail.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'lumo-chromium-'));
  const args = [
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--disable-extensions', '--no-default-browser-check',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args,
    defaultViewport: { width: 800, height: 640, deviceScaleFactor: 1 },
  });
  // The profile goes with the browser; Chromium may still be writing to it.
  browser.on('disconnected', () => {
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // left in the temporary folder
    }
  });
  return browser;
}
