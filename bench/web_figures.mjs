// Figures of pegwick's page (make bench-web), not a test:
//   node web_figures.mjs <web build folder>
// - transfer size: index.html, .js, .wasm and .data, each gzip -9 (KB = 1024 bytes)
// - median time from navigation to the first ranks line, headless Chromium
// - frames drawn per second: the recording's frames over measured seconds
// - idle cost: the share of 10 s the page's main thread spent in tasks and in
//   script (DevTools Performance.getMetrics), left alone after the first ranks
//   line and with the left button held; median of IDLE_RUNS pages
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve } from '../tests/web/browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
const runs = Number(process.env.RUNS || 7);
const idleRuns = Number(process.env.IDLE_RUNS || 5);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const kb = (bytes) => (bytes / 1024).toFixed(1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percent = (share) => (share * 100).toFixed(1);

let total = 0;
for (const file of ['index.html', 'pegwick.js', 'pegwick.wasm', 'pegwick.data']) {
  const raw = readFileSync(join(webDir, 'pegwick', file));
  const packed = gzipSync(raw, { level: 9 }).length;
  total += packed;
  console.log(`${file}: ${kb(raw.length)} KB, gzip -9 ${kb(packed)} KB`);
}
console.log(`transfer size: ${kb(total)} KB (goal 350 KB)`);

const { server, origin } = await serve(webDir);
const browser = await launch();
const work = mkdtempSync(join(tmpdir(), 'lumo-web-figures-'));

// Pegwick in a fresh context, once it printed its first ranks line: the
// page's time of that line in window.firstRanks, the lines so far in
// window.ranksLines.
async function openPegwick() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const log = console.log.bind(console);
    window.ranksLines = 0;
    console.log = (...args) => {
      if (String(args[0]).startsWith('@[') && ++window.ranksLines === 1) window.firstRanks = performance.now();
      log(...args);
    };
  });
  await page.goto(`${origin}/pegwick/`);
  await page.waitForFunction(() => window.firstRanks !== undefined, { timeout: 30000 });
  return { context, page };
}

// The shares of wall time the page's main thread spent in tasks and in
// script over `seconds`.
async function busy(cdp, seconds) {
  const metrics = async () =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const from = await metrics();
  await sleep(seconds * 1000);
  const to = await metrics();
  const wall = to.Timestamp - from.Timestamp;
  return { task: (to.TaskDuration - from.TaskDuration) / wall, script: (to.ScriptDuration - from.ScriptDuration) / wall };
}

function reportBusy(what, shares) {
  const task = shares.map((s) => s.task);
  const script = shares.map((s) => s.script);
  console.log(`${what}: main thread busy median ${percent(median(task))} %, in script ${percent(median(script))} % ` +
    `over ${shares.length} pages (busy ${task.map(percent).join(', ')}; script ${script.map(percent).join(', ')})`);
}

try {
  // The page's own clock: navigation starts at its time 0.
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await openPegwick();
    times.push(await page.evaluate(() => window.firstRanks));
    await context.close();
  }
  console.log(`navigation to first ranks line: median ${median(times).toFixed(0)} ms over ${runs} loads ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')}) (goal 1000 ms)`);

  // Frames drawn: F8 starts the recording afresh, F9 saves it.
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
  await page.goto(`${origin}/pegwick/`);
  await page.focus('#canvas');
  await sleep(1000);
  await page.keyboard.press('F8');
  const from = await page.evaluate(() => performance.now());
  await sleep(5000);
  const to = await page.evaluate(() => performance.now());
  await page.keyboard.press('F9');
  let gif;
  for (let i = 0; i < 100 && !gif; ++i) {
    await sleep(100);
    gif = readdirSync(work).find((n) => n.endsWith('.gif'));
  }
  const frames = (execFileSync('giftext', [join(work, gif)], { encoding: 'utf8' }).match(/^Image #/gm) || []).length;
  const animationFrames = await page.evaluate(
    () =>
      new Promise((done) => {
        let count = 0;
        const start = performance.now();
        const tick = (now) => (now - start < 2000 ? (++count, requestAnimationFrame(tick)) : done(count / ((now - start) / 1000)));
        requestAnimationFrame(tick);
      }),
  );
  console.log(`frames drawn: ${(frames / ((to - from) / 1000)).toFixed(1)} per second ` +
    `(${frames} in ${((to - from) / 1000).toFixed(2)} s; the browser's animation frames: ${animationFrames.toFixed(1)} per second) (goal 58)`);
  await page.close();

  // Idle cost: focused and left alone, then with the left button held over
  // the table (a new hand every 0.2 s).
  const idle = [];
  const held = [];
  const dealt = [];
  for (let i = 0; i < idleRuns; ++i) {
    const { context, page } = await openPegwick();
    const pageCdp = await page.createCDPSession();
    await pageCdp.send('Performance.enable');
    await page.focus('#canvas');
    idle.push(await busy(pageCdp, 10));
    const box = await (await page.$('#canvas')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const before = await page.evaluate(() => window.ranksLines);
    await page.mouse.down();
    held.push(await busy(pageCdp, 10));
    await page.mouse.up();
    dealt.push((await page.evaluate(() => window.ranksLines)) - before);
    await context.close();
  }
  reportBusy('idle cost, left alone 10 s', idle);
  reportBusy(`left button held 10 s (${dealt.join(', ')} hands)`, held);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
