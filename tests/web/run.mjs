// The web build in headless Chromium (make test-web):
//   node run.mjs <web build folder> <table_expect>
// Each check prints "ok: …" or ends the run with "FAIL: …" and status 1.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, serve } from './browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
const tableExpect = resolve(process.argv[3] || 'build/table_expect');
const sourceDir = resolve(new URL('../..', import.meta.url).pathname);
const work = mkdtempSync(join(tmpdir(), 'lumo-web-test-'));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const background = [5, 5, 10];

class Failure extends Error {}
function fail(message) {
  throw new Failure(message);
}
function check(condition, message) {
  if (!condition) fail(message);
}

// A page of the build with everything it writes to the console and every
// uncaught error kept, in order.
async function openPage(browser, path, { before } = {}) {
  const page = await browser.newPage();
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') log.errors.push(text);
    else log.lines.push(text);
  });
  page.on('pageerror', (error) => log.errors.push(`uncaught: ${error.message}`));
  if (before) await before(page);
  page.log = log;
  if (path !== null) await page.goto(origin + path, { waitUntil: 'load' });
  return page;
}

// Waits until a console line passes `test`; returns it.
async function waitForLine(page, test, seconds = 20, what = String(test)) {
  for (let i = 0; i < seconds * 20; ++i) {
    const matches = typeof test === 'string' ? (l) => l.includes(test) : typeof test === 'function' ? test : (l) => test.test(l);
    const line = page.log.lines.find(matches);
    if (line !== undefined) return line;
    if (page.log.errors.length) fail(`console error while waiting for ${what}: ${page.log.errors.join(' | ')}`);
    await sleep(50);
  }
  fail(`no console line ${what} within ${seconds} s; lines:\n${page.log.lines.join('\n')}`);
}

const ranksLines = (page) => page.log.lines.filter((l) => l.startsWith('@[')).length;
const statusText = (page) => page.$eval('#status', (e) => e.textContent);

async function waitForStatus(page, test, seconds = 20) {
  for (let i = 0; i < seconds * 20; ++i) {
    const text = await statusText(page);
    if (test.test(text)) return text;
    await sleep(50);
  }
  fail(`the page's status is '${await statusText(page)}', expected ${test}`);
}

// Where the screen's picture is on the page: the canvas's place plus the
// padding the scaling computation logged ("add padding, w, h, x, y").
async function picture(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  const paddings = page.log.lines.filter((l) => l.startsWith('add padding, '));
  check(paddings.length > 0, 'no "add padding" line');
  const [w, h, x, y] = paddings.at(-1).split(', ').slice(1).map(Number);
  check(w === Math.floor(box.width) && h === Math.floor(box.height), `canvas ${box.width} x ${box.height}, scaled for ${w} x ${h}`);
  const scale = Number(/^resize event: scale: ([0-9.]+):/.exec(page.log.lines.findLast((l) => l.startsWith('resize event: scale: ')))[1]);
  return { box, x: box.x + x, y: box.y + y, scale };
}

function magick(...args) {
  return execFileSync(args[0], args.slice(1), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
}
// Number of differing pixels; ImageMagick's compare says so on stderr.
function differing(a, b) {
  try {
    execFileSync('compare', ['-metric', 'AE', a, b, 'null:'], { stdio: ['ignore', 'pipe', 'pipe'] });
    return 0;
  } catch (error) {
    const count = Number(String(error.stderr).trim());
    return Number.isNaN(count) ? Infinity : count;
  }
}
function pixel(file, x, y) {
  return magick('convert', file, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:');
}

async function waitForDownload(folder, pattern, seconds = 15) {
  for (let i = 0; i < seconds * 10; ++i) {
    const names = readdirSync(folder).filter((n) => pattern.test(n));
    if (names.length) return join(folder, names[0]);
    await sleep(100);
  }
  fail(`no download matching ${pattern} in ${seconds} s: ${readdirSync(folder).join(' ') || 'none'}`);
}

// 1 to 4: pegwick's page.
async function pegwick(browser) {
  const firstSecond = Math.floor(Date.now() / 1000);
  const page = await openPage(browser, '/pegwick/');
  await waitForLine(page, (l) => l.startsWith('@['), 20, 'with the ranks of the first hand');
  const lastSecond = Math.floor(Date.now() / 1000);
  await sleep(500);
  check(ranksLines(page) === 1, `${ranksLines(page)} ranks lines at start`);
  check(page.log.errors.length === 0, `console errors: ${page.log.errors.join(' | ')}`);
  console.log('ok: pegwick starts and prints one ranks line');

  // The table, magnified by a whole number and centred in the canvas, with
  // the pointer at screen pixel (50, 60).
  const at = await picture(page);
  check(at.scale === 4, `scale ${at.scale} for a ${at.box.width} x ${at.box.height} canvas`);
  await page.mouse.move(at.x + 4 * 50 + 2, at.y + 4 * 60 + 2);
  const expected = join(work, 'expected');
  execFileSync('mkdir', ['-p', expected]);
  execFileSync(tableExpect, [join(sourceDir, 'assets'), String(firstSecond), String(lastSecond), '50', '60', expected], {
    stdio: 'ignore',
  });
  const shot = join(work, 'canvas.png');
  const shown = join(work, 'picture.png');
  let matching = '';
  for (let attempt = 0; attempt < 20 && !matching; ++attempt) {
    await sleep(100);
    await page.screenshot({ path: shot, clip: at.box });
    await page.screenshot({ path: shown, clip: { x: at.x, y: at.y, width: 512, height: 512 } });
    for (const name of readdirSync(expected)) {
      magick('convert', join(expected, name), '-scale', '400%', join(work, 'expected-4x.png'));
      if (differing(shown, join(work, 'expected-4x.png')) === 0) matching = name;
    }
  }
  check(matching, `the canvas shows no expected table (canvas in ${shot})`);
  const corners = [[0, 0], [at.box.width - 1, at.box.height - 1]].map(([x, y]) => pixel(shot, x, y));
  check(corners.every((c) => c === background.join(',')), `the canvas's corners are ${corners.join(' and ')}`);
  console.log(`ok: the canvas shows the first deal's table (${matching}) at 4x on the background`);

  // The click that gives the canvas focus may deal a hand.
  await page.mouse.click(at.x + 200, at.y + 240);
  await sleep(400);
  let before = ranksLines(page);
  await page.mouse.down();
  await sleep(1000);
  await page.mouse.up();
  await sleep(300);
  const added = ranksLines(page) - before;
  check(added >= 3 && added <= 7, `holding the left button for a second dealt ${added} hands`);
  before = ranksLines(page);
  for (let i = 0; i < 10; ++i) {
    await page.mouse.click(at.x + 200, at.y + 240, { button: 'right', delay: 30 });
  }
  await sleep(300);
  check(ranksLines(page) === before, 'right clicks dealt');
  console.log(`ok: a held left button dealt ${added} hands, right clicks none`);

  // F10 and F9: downloads under the desktop's file names.
  const downloads = join(work, 'downloads');
  execFileSync('mkdir', ['-p', downloads]);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.keyboard.press('F10');
  const saved = await waitForLine(page, 'saved screenshot to: ');
  const png = await waitForDownload(downloads, /^screenshot-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$/);
  check(saved.endsWith('/' + png.split('/').pop()), `downloaded ${png}, saved ${saved}`);
  check(magick('identify', '-format', '%m %w %h', png) === 'PNG 128 128', `the screenshot is ${magick('identify', png)}`);
  await page.screenshot({ path: shown, clip: { x: at.x, y: at.y, width: 512, height: 512 } });
  magick('convert', png, '-scale', '400%', join(work, 'png-4x.png'));
  check(differing(shown, join(work, 'png-4x.png')) === 0, 'the screenshot differs from the screen');
  console.log('ok: F10 downloads a 128 x 128 PNG equal to the screen');

  await page.keyboard.press('F8');
  await waitForLine(page, 'saved screenshot to: ');
  const recordingFrom = Date.now();
  await sleep(2000);
  await page.keyboard.press('F9');
  const recordingTo = Date.now();
  await waitForLine(page, 'created gif');
  const gif = await waitForDownload(downloads, /^video-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.gif$/);
  const text = magick('giftext', gif);
  check(/GIF file terminated normally/.test(text), `giflib does not read the recording: ${text.slice(-200)}`);
  check(/Screen Size - Width = 256, Height = 256/.test(text), 'the recording is not 256 x 256');
  const frames = (text.match(/^Image #\d+:/gm) || []).length;
  const delays = [...text.matchAll(/DelayTime: (\d+)/g)].map((m) => Number(m[1]));
  const seconds = (recordingTo - recordingFrom) / 1000;
  check(frames >= seconds * 60 * 0.6 && frames <= (seconds + 0.5) * 60, `${frames} frames in ${seconds} s`);
  check(delays.length === frames && delays.every((d) => d === 2), `delays ${[...new Set(delays)]} for ${frames} frames`);
  console.log(`ok: F9 downloads a GIF giflib reads: ${frames} frames of 2/100 s for ${seconds.toFixed(2)} s`);

  // A larger page: the same scaling computation, a whole number again.
  await page.setViewport({ width: 1000, height: 760, deviceScaleFactor: 1 });
  await waitForLine(page, 'resize event: scale: 5.0: 640 x 640 ( 128 x 128 )');
  await sleep(300);
  const larger = await picture(page);
  check(larger.scale === 5 && larger.box.width === 1000, `scale ${larger.scale} in a ${larger.box.width} wide canvas`);
  await page.screenshot({ path: shot, clip: larger.box });
  const bands = [[0, 0], [larger.x - larger.box.x - 1, 300], [larger.x - larger.box.x + 640, 300]].map(([x, y]) => pixel(shot, x, y));
  check(bands.every((c) => c === background.join(',')), `beside the picture: ${bands.join(' and ')}`);
  console.log('ok: a larger window magnifies by 5, centred on the background');

  await page.keyboard.press('F11');
  await waitForLine(page, 'the write folder cannot be opened in a browser');
  await page.keyboard.down('Control');
  await page.keyboard.press('q');
  await page.keyboard.up('Control');
  await waitForStatus(page, /The game has stopped/);
  check(page.log.errors.length === 0, `console errors: ${page.log.errors.join(' | ')}`);
  console.log('ok: F11 says the folder cannot be opened; Ctrl+Q stops the game and the page says so');
  await page.close();
}

// 5: the write folder survives a reload.
async function storage(browser) {
  const page = await openPage(browser, '/cmake/test-pages/config-writer/');
  await waitForLine(page, 'starts: 1');
  // Reload once the browser's storage holds the file.
  for (let i = 0; ; ++i) {
    const kept = await page.evaluate(
      () =>
        new Promise((done) => {
          const request = indexedDB.open('/libsdl');
          request.onerror = () => done(false);
          request.onsuccess = () => {
            const db = request.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) return done(false);
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/libsdl/brindle/config-writer/config.ini');
            get.onsuccess = () => done(Boolean(get.result));
            get.onerror = () => done(false);
          };
        }),
    );
    if (kept) break;
    check(i < 100, 'config.ini never reached the browser\'s storage');
    await sleep(50);
  }
  page.log.lines.length = 0;
  await page.reload({ waitUntil: 'load' });
  await waitForLine(page, /^loaded config from /);
  await waitForLine(page, 'starts: 2');
  check(page.log.errors.length === 0, `console errors: ${page.log.errors.join(' | ')}`);
  console.log('ok: config.ini written by a program survives a page reload');
  await page.close();
}

// 6: every example for 30 frames.
async function examples(browser) {
  for (const name of ['gallery', 'input', 'palettes', 'tilemap']) {
    const page = await openPage(browser, `/${name}/?arg=--frames&arg=30`);
    await waitForStatus(page, /The game has stopped/, 30);
    check(page.log.errors.length === 0, `${name}: console errors: ${page.log.errors.join(' | ')}`);
    await page.close();
    console.log(`ok: the ${name} example ran 30 frames without an error`);
  }
}

// Bad input: no server, a missing asset, storage refused.
async function badInput(browser) {
  let page = await openPage(browser, null);
  await page.goto(pathToFileURL(join(webDir, 'pegwick', 'index.html')).href);
  await waitForStatus(page, /must be served over HTTP/, 5);
  await page.close();
  console.log('ok: from file:// the page says it must be served');

  // The packed data without sprites.png: its name is taken out of the
  // package's list of files as the script arrives.
  page = await openPage(browser, null, {
    before: async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (request) => {
        if (!request.url().endsWith('/pegwick/pegwick.js')) return request.continue();
        const script = readFileSync(join(webDir, 'pegwick', 'pegwick.js'), 'utf8');
        check(script.includes('"/assets/sprites.png"'), 'the package lists no /assets/sprites.png');
        request.respond({ status: 200, contentType: 'text/javascript', body: script.replace('"/assets/sprites.png"', '"/assets/sprites.gone"') });
      });
    },
  });
  await page.goto(origin + '/pegwick/');
  const line = 'Error: unhandled exception: Unable to load surface: //assets/sprites.png [IOError]';
  const shown = await waitForStatus(page, /unhandled exception/);
  check(shown === line, `the page shows '${shown}'`);
  check(page.log.errors.includes(line), `console errors: ${page.log.errors.join(' | ')}`);
  await page.close();
  console.log('ok: a missing asset ends the program with the desktop\'s error line, shown on the page');

  page = await openPage(browser, null, {
    before: (p) =>
      p.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      }),
  });
  await page.goto(origin + '/pegwick/');
  await waitForLine(page, /^browser storage refused, files written last until the page closes: /);
  await waitForLine(page, (l) => l.startsWith('@['));
  await page.click('#canvas');
  await page.keyboard.press('F10');
  await waitForLine(page, 'saved screenshot to: ');
  check(page.log.errors.length === 0, `console errors: ${page.log.errors.join(' | ')}`);
  await page.close();
  console.log('ok: storage the browser refuses leaves the game playable and says so');
}

let origin = '';
let server;
let browser;
let status = 0;
try {
  for (const name of ['pegwick', 'gallery', 'input', 'palettes', 'tilemap']) {
    for (const file of ['index.html', `${name}.js`, `${name}.wasm`, `${name}.data`]) {
      check(existsSync(join(webDir, name, file)), `the build has no ${name}/${file}`);
    }
  }
  ({ server, origin } = await serve(webDir));
  browser = await launch();
  await pegwick(browser);
  await storage(browser);
  await examples(browser);
  await badInput(browser);
  console.log('test-web: all passed');
} catch (error) {
  console.error(error instanceof Failure ? `FAIL: ${error.message}` : error);
  status = 1;
} finally {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(status);
