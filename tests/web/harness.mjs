// What every browser test of the page shares: the page served on localhost, Chromium as a
// phone, the state dump read through the page's test hooks (app/web/hooks.js), waits that
// allow for a loaded machine, touches at the spot the page reports, and screenshots into the
// artifacts folder. Each `*.test.mjs` beside it is one ctest case (web/<name>).
//
// Environment: OFFRAMP_WEB_DIR (the built page, build/web/app/web), OFFRAMP_WEB_ARTIFACTS (where
// the screenshots go), CHROMIUM (the browser; default: chromium on PATH).
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, mkdirSync, existsSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, extname, normalize, sep } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
export const webDir = process.env.OFFRAMP_WEB_DIR;
export const artifacts = process.env.OFFRAMP_WEB_ARTIFACTS || join(tmpdir(), 'offramp-web-artifacts');

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  return null;
}

// The floor of the start-up figure: a WebGL page that makes a context as the game's page does
// (the same drawing buffer and attributes), clears it and marks its first frame on screen.
export const bareWebGLPage = `<!doctype html><title>bare WebGL</title><link rel="icon" href="data:,">
<style>html,body{margin:0;height:100%;background:#10151f}canvas{display:block;width:100%;height:100%}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c'), r = Math.min(Math.max(devicePixelRatio || 1, 0.5), 4), b = c.getBoundingClientRect();
c.width = Math.round(b.width * r); c.height = Math.round(b.height * r);
const gl = c.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: true, premultipliedAlpha: false });
// Marked in the frame that draws, as the game marks its menu's first frame.
requestAnimationFrame(() => { gl.clearColor(0.1, 0.15, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  window.firstFrame = performance.now(); });
</script>`;

// A static server for the page on a free localhost port. By default no-store, so every load
// downloads the module again and the measured start-up includes it. `cacheable` serves as a
// host should for the installed app: no-cache with an ETag, so the service worker's copies
// are revalidations; `served` then lists every full response (path and body) for the
// download's size.
export function serve(root, { cacheable = false } = {}) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                  '.png': 'image/png' };
  const served = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (path === '/blank.html') {  // a page of the game's origin that runs no game
      res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return;
    }
    if (path === '/bare-webgl.html') {
      res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' }).end(bareWebGLPage);
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const body = readFileSync(file);
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream' };
    if (cacheable) {
      const etag = '"' + createHash('sha256').update(body).digest('hex').slice(0, 20) + '"';
      headers['Cache-Control'] = 'no-cache';
      headers.ETag = etag;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
    } else {
      headers['Cache-Control'] = 'no-store';
    }
    served.push({ path, body });
    res.writeHead(200, headers);
    res.end(body);
  });
  server.served = served;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export const state = (page) => page.evaluate(() => Module.offrampState());

// Waits until `check(dump)` holds, polling the state dump; fails with the last dump's `show`.
// The timeouts are wall-clock time with room to spare: the game's time runs slower than the
// wall's when a loaded machine (a CI runner, ctest's other jobs) cannot keep the frame rate.
export async function until(page, what, check, timeoutMs, show = (d) => JSON.stringify(d.scene)) {
  const end = Date.now() + timeoutMs;
  let dump = null;
  while (Date.now() < end) {
    dump = await page.evaluate(() => (window.Module && Module.offrampState) ? Module.offrampState() : null);
    if (dump && check(dump)) return dump;
    await page.waitForTimeout(50);
  }
  assert.fail(`timed out after ${timeoutMs} ms waiting for ${what}; last state: ${dump ? show(dump) : 'no module yet'}`);
}

// The canvas covers the whole viewport (a phone's safe-area insets are 0 in emulation), and
// the game lays its screen out for the viewport's shape: 1080 reference pixels across and as
// tall as the viewport's proportion makes them, so nothing is letterboxed.
export async function coversTheViewport(page, width, height) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
  });
  assert.deepEqual([box.vw, box.vh], [width, height], 'the viewport is the phone\'s');
  assert.deepEqual([box.x, box.y, box.w, box.h], [0, 0, width, height],
                   `the canvas covers the viewport: ${JSON.stringify(box)}`);
  const dump = await state(page);
  assert.equal(dump.screen.width, 1080);
  assert.ok(Math.abs(dump.screen.height - 1080 * height / width) <= 1,
            `the game lays out a ${dump.screen.width} x ${dump.screen.height} screen for ${width} x ${height}`);
  // The HUD sits at the very top of the page, the first row of its bar at the top edge.
  const top = await page.evaluate(() => Module.offrampLocate('TopBar'));
  assert.ok(top && top.y < 0.08 * height, `the top bar is at the top of the page (${JSON.stringify(top)})`);
}

// The page's console errors and uncaught exceptions, and a check that there were none.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()} (${m.location().url})`); });
  page.on('pageerror', (e) => problems.push(`uncaught exception: ${e.message}`));
  const noProblems = (what) => assert.deepEqual(problems, [], `${what}: the page reported problems`);
  return { problems, noProblems };
}

// The steps of one test, each needing the one before it: after a failure the rest would only
// repeat it, so they are skipped with the step they need.
export function stepsOf(t) {
  let broken = null;
  return (name, fn) => t.test(name, { skip: broken ? `needs "${broken}"` : false }, async () => {
    try {
      await fn();
    } catch (e) {
      broken = name;
      throw e;
    }
  });
}

// A picture of the page as it is now, into the artifacts folder (named in the test's output).
export async function saveScreenshot(page, name) {
  mkdirSync(artifacts, { recursive: true });
  const file = join(artifacts, name);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

// A finger touch on the named object, at the spot the page says it is.
export async function touch(page, name) {
  const at = await page.evaluate((n) => Module.offrampLocate(n), name);
  assert.ok(at, `'${name}' is not on screen`);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// A fresh profile is on its first day of daily rewards: the panel may open over the menu
// shortly after it shows. Gives it a moment, closes it when it comes, and waits for play.
export async function closeDailyPanel(page) {
  let dump = await state(page);
  for (let i = 0; i < 20 && !(dump.objects.dailyRewards && dump.objects.dailyRewards.activeInHierarchy); ++i) {
    await page.waitForTimeout(100);
    dump = await state(page);
  }
  if (dump.objects.dailyRewards && dump.objects.dailyRewards.activeInHierarchy) {
    // After a claim the panel closes by itself; its close button is then already on its way out.
    if (await page.evaluate(() => Module.offrampLocate('dailyCloseButton'))) await touch(page, 'dailyCloseButton');
    await until(page, 'the daily panel to close', (d) => !d.objects.dailyRewards.activeInHierarchy, 15000);
  }
  await until(page, 'the play button', (d) => d.objects.playButton.interactable === true, 15000);
}

// Touches the cars of the level in play (past its intro zoom), one at a time as the tutorial
// allows, until the level-complete screen opens; returns the dump then.
export async function passLevel(page) {
  let dump = await state(page);
  const cars = Object.keys(dump.level.cars);
  assert.ok(cars.length > 0, 'the level has cars');
  for (let round = 0; round < cars.length; ++round) {
    dump = await state(page);
    const left = cars.filter((c) => dump.level.cars[c].active);
    if (left.length === 0) break;
    // The tutorial lets one car at a time be touched: the one whose collider is on.
    const next = left.find((c) => dump.level.cars[c].collider && dump.level.cars[c].collider.enabled) || left[0];
    await touch(page, next);
    await until(page, `car ${next} to leave the board`, (d) => !d.level.cars[next].active, 20000,
                (d) => JSON.stringify(d.level.cars[next]));
  }
  return until(page, 'the level-complete screen', (d) => d.objects.levelCompleteCanvas.activeInHierarchy, 20000);
}

export const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

export const chromiumPath = findChromium();
// Chromium as a phone: a fresh profile each time (a new user-data-dir), no network of its own.
export const browserOptions = {
  executablePath: chromiumPath,
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
         '--autoplay-policy=user-gesture-required',
         // No GPU here: WebGL on the software rasteriser.
         '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.6,
  isMobile: true,
  hasTouch: true,
};
// A browser of its own: a fresh profile (a first visit: no storage, no service worker yet) with
// the phone's options, `options` added or replacing. The caller removes the profile when done.
export async function freshBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'offramp-chromium-'));
  const context = await chromium.launchPersistentContext(profile, { ...browserOptions, ...options });
  return { profile, context };
}

// The page's wall clock (Date.now, which the game reads) moved to HOUR:00 local time of a day
// before any script of the page runs, and running on from there. Month 1 is January.
export function setClockTo(context, year, month, day, hour = 10) {
  return context.addInitScript(([y, m, d, h]) => {
    const shift = new Date(y, m - 1, d, h, 0, 0).getTime() - Date.now();
    const realNow = Date.now.bind(Date);
    Date.now = () => realNow() + shift;
  }, [year, month, day, hour]);
}

export const skip = !webDir || !existsSync(join(webDir || '', 'offramp.js'))
  ? 'the web build is missing (build it with: cmake --preset web && cmake --build build/web)'
  : !chromiumPath ? 'chromium is not installed (scripts/setup installs it)' : false;

// The native level tool (OFFRAMP_LEVELS, set by ctest) and a date's daily as it makes and solves
// it: the board, the solver's order and its minimum, for the page's own board to be checked against.
export const levelsTool = process.env.OFFRAMP_LEVELS;
export const dailySkip = skip || (!levelsTool || !existsSync(levelsTool)
  ? 'offramp-levels is not built (OFFRAMP_LEVELS names it; ctest of the native build sets it)' : false);

export function toolsDaily(date) {
  const dir = mkdtempSync(join(tmpdir(), 'offramp-daily-'));
  try {
    const file = join(dir, 'daily.json');
    execFileSync(levelsTool, ['daily', '--date', date, '--out', file], { stdio: 'pipe' });
    const solved = execFileSync(levelsTool, ['solve', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    const order = /order: (.*)/.exec(solved);
    const minimum = /minimum (\d+)/.exec(solved);
    assert.ok(order && minimum, `the solver's report names an order and a minimum:\n${solved}`);
    return { board: JSON.parse(readFileSync(file, 'utf8')), order: order[1].trim().split(/\s+/), minimum: +minimum[1] };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
