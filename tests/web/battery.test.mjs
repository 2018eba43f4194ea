// What the page costs a phone's battery and a slow phone's patience: a still menu and a still
// board draw nothing (WebGL's draw and clear calls counted on the page), while a car driving
// draws every frame; the whole browser's CPU per second on them, measured in the same run
// beside two floors (a WebGL page that clears every frame, one that drew once and waits); and
// the start-up to the menu's first interactive frame against a bare WebGL page, each page
// loaded after about:blank, interleaved, at full speed and with the CPU throttled 4x; and the
// longest frame while the daily's board is made, at both speeds, beside a bare page's.
//
// CPU is read from /proc for the browser and every process under it (Linux), so the figures
// are reported, not asserted: the machine may be shared. The draw counts are asserted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { webDir, serve, state, until, watchProblems, stepsOf, touch, closeDailyPanel, median, skip,
         freshBrowser, setClockTo } from './harness.mjs';

// Every WebGL call that puts pixels in the drawing buffer, counted in window.offrampDraws.
const countDraws = () => {
  window.offrampDraws = 0;
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ['drawArrays', 'drawElements', 'clear']) {
      const real = proto[name];
      proto[name] = function (...args) { window.offrampDraws++; return real.apply(this, args); };
    }
  }
};

const floorPage = (everyFrame) => `<!doctype html><style>html,body{margin:0;height:100%}canvas{display:block;width:100%;height:100%}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c'), r = devicePixelRatio || 1, b = c.getBoundingClientRect();
c.width = Math.round(b.width * r); c.height = Math.round(b.height * r);
const gl = c.getContext('webgl', { alpha: false, depth: true, antialias: true, premultipliedAlpha: false });
let n = 0;
const frame = () => { gl.clearColor(0.1, 0.15, 0.2 + (n++ % 2) * 0.01, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  if (${everyFrame}) requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script>`;

// CPU seconds (user + system) of the process `root` and all its descendants so far.
function treeCpuSeconds(root) {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) { total += t; break; }
      if (!parent.has(p)) break;
    }
  }
  return total / 100;  // USER_HZ
}

function browserPid(profile) {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const args = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0');
      if (args.includes(`--user-data-dir=${profile}`) && !args.some((a) => a.startsWith('--type='))) return Number(name);
    } catch { /* gone meanwhile */ }
  }
  return null;
}

// Waits until `page` has drawn nothing for `quietMs` (at most `limitMs`); the draws seen last.
async function settle(page, quietMs, limitMs) {
  const end = Date.now() + limitMs;
  let last = await page.evaluate(() => window.offrampDraws), since = Date.now();
  while (Date.now() < end) {
    await page.waitForTimeout(100);
    const now = await page.evaluate(() => window.offrampDraws);
    if (now !== last) { last = now; since = Date.now(); } else if (Date.now() - since >= quietMs) return true;
  }
  return false;
}

test('a still menu and a still board draw nothing; what moves is drawn', { skip, timeout: 150000 }, async (t) => {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const { profile, context } = await freshBrowser({ serviceWorkers: 'block' });
  await context.addInitScript(countDraws);
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  const pid = browserPid(profile);
  // The browser's CPU per second, and the page's draws, over `ms` of what the page shows now.
  const measure = async (ms) => {
    const draws0 = await page.evaluate(() => window.offrampDraws), cpu0 = treeCpuSeconds(pid), t0 = Date.now();
    await page.waitForTimeout(ms);
    const cpu = treeCpuSeconds(pid) - cpu0, seconds = (Date.now() - t0) / 1000;
    return { cpuPerSecond: cpu / seconds, draws: await page.evaluate(() => window.offrampDraws) - draws0 };
  };
  const figures = { clearing: [], waiting: [], menu: [], board: [] };
  const floors = async () => {
    for (const [name, everyFrame] of [['clearing', true], ['waiting', false]]) {
      await page.goto('about:blank');
      await page.setContent(floorPage(everyFrame));
      await page.waitForTimeout(300);
      figures[name].push((await measure(2000)).cpuPerSecond);
    }
  };

  try {
    assert.ok(pid, 'the browser process is found');
    await step('the floors, before the game', floors);

    await step('a still menu draws nothing', async () => {
      await page.goto('about:blank');
      await page.goto(`${origin}/index.html?fast-boot`);
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await closeDailyPanel(page);
      assert.ok(await settle(page, 1000, 15000), 'the menu never stood still');
      const m = await measure(2000);
      figures.menu.push(m.cpuPerSecond);
      assert.equal(m.draws, 0, 'a still menu was drawn');
    });

    await step('a still board draws nothing and a car driving off is drawn', async () => {
      await touch(page, 'playButton');
      await until(page, 'the gameplay scene', (d) => d.scene.index === 2, 30000);
      assert.ok(await settle(page, 1000, 15000), 'the board never stood still');
      const m = await measure(2000);
      figures.board.push(m.cpuPerSecond);
      assert.equal(m.draws, 0, 'a still board was drawn');

      const dump = await state(page);
      const cars = Object.keys(dump.level.cars);
      const car = cars.find((c) => dump.level.cars[c].collider && dump.level.cars[c].collider.enabled) || cars[0];
      await touch(page, car);
      const moving = await measure(500);
      assert.ok(moving.draws >= 10, `a car driving off drew only ${moving.draws} calls in 0.5 s`);
      noProblems('play');
    });

    await step('the floors, after the game', floors);
  } finally {
    const show = (v) => v.length ? `${v.map((x) => x.toFixed(2)).join(' / ')} (median ${median(v).toFixed(2)})` : 'not measured';
    console.log('browser CPU s per s, 412 x 915 at 2.6x, SwiftShader: ' +
                `still menu ${show(figures.menu)}, still board ${show(figures.board)}; ` +
                `floors: a page clearing every frame ${show(figures.clearing)}, one waiting ${show(figures.waiting)}`);
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The daily's board on a slow phone: Sunday 2026-01-04 (its fourth seed's board: the most work a
// day asks) made at full speed and with the CPU throttled 4x, in a fresh profile each. The page
// records how long each animation-frame callback held the main thread and when each frame came;
// from the tap on Daily to the board made (the game's "opens" line) the longest of each is
// reported with the game's own count of the slices it made the board in and its longest slice,
// beside a bare WebGL page clearing every frame for as long. Figures only (the machine may be
// shared; SwiftShader draws in another process, so a frame can come late with the main thread
// idle); the board must open.
test('the daily\'s board is made without a long frame, at full speed and throttled 4x', { skip, timeout: 300000 }, async () => {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  // The longest gap between frames and the longest callback from `from` to `to`.
  const longest = (r, from, to) => {
    let gap = 0, held = 0;
    for (let i = 1; i < r.frames.length; ++i) if (r.frames[i] > from && r.frames[i - 1] < to) gap = Math.max(gap, r.frames[i] - r.frames[i - 1]);
    for (const [at, ms] of r.callbacks) if (at > from && at < to) held = Math.max(held, ms);
    return { gap, held };
  };
  const read = (page) => page.evaluate(() => ({ frames: offrampFrames.times, callbacks: offrampFrames.callbacks,
                                                 opened: offrampFrames.opened, slices: offrampFrames.slices }));
  try {
    for (const rate of [1, 4]) {
      const { profile, context } = await freshBrowser({ serviceWorkers: 'block' });
      await setClockTo(context, 2026, 1, 4);
      await context.addInitScript(() => {
        const f = window.offrampFrames = { times: [], callbacks: [], opened: null, slices: null };
        const raf = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (cb) => raf((t) => {
          const start = performance.now();
          cb(t);
          f.callbacks.push([start, performance.now() - start]);
        });
        const tick = () => { f.times.push(performance.now()); raf(tick); };
        raf(tick);
        // The game's log reaches the console: when the board is made, and its slices.
        for (const k of ['log', 'info', 'warn', 'error']) {
          const real = console[k].bind(console);
          console[k] = (...a) => {
            const line = String(a[0]);
            if (f.opened === null && line.includes('Daily #') && line.includes(') opens')) f.opened = performance.now();
            if (line.includes('Daily: the board took')) f.slices = line.slice(line.indexOf('took'));
            real(...a);
          };
        }
      });
      try {
        const page = context.pages()[0] || await context.newPage();
        const cdp = await context.newCDPSession(page);
        await page.goto(`${origin}/index.html?fast-boot`);
        await until(page, 'the menu', (d) => d.scene.index === 1, 60000);
        await closeDailyPanel(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await page.waitForTimeout(500);
        const t0 = await page.evaluate(() => performance.now());
        await touch(page, 'dailyButton');
        await until(page, 'the daily in play', (d) => d.scene.index === 2 && d.instances.DailyRun, 240000);
        const r = await read(page);
        assert.ok(r.opened, 'the game logged the daily opening');
        const making = longest(r, t0, r.opened);

        await page.goto('about:blank');
        await page.goto(`${origin}/bare-webgl.html`);
        await page.evaluate(() => {
          const gl = document.getElementById('c').getContext('webgl');
          const clear = () => { gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(clear); };
          requestAnimationFrame(clear);
        });
        await page.waitForTimeout(300);
        const b0 = await page.evaluate(() => performance.now());
        await page.waitForTimeout(Math.min(Math.max(1000, r.opened - t0), 10000));
        const bare = longest(await read(page), b0, Infinity);
        console.log(`the daily of 2026-01-04 at ${rate}x CPU: made in ${(r.opened - t0).toFixed(0)} ms (${r.slices}); ` +
                    `the longest a frame held the main thread ${making.held.toFixed(0)} ms (target at most 50 ms at 4x), ` +
                    `the longest between frames ${making.gap.toFixed(0)} ms; a bare WebGL page: ${bare.held.toFixed(0)} ms and ` +
                    `${bare.gap.toFixed(0)} ms`);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      } finally {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    server.close();
  }
});

// Start-up, figures only: each page is loaded after about:blank (so neither inherits the
// other's warm state), the two alternate, and each speed gets several rounds.
test('start-up to the menu against a bare WebGL page, at full speed and throttled 4x', { skip, timeout: 240000 }, async () => {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const { profile, context } = await freshBrowser({ serviceWorkers: 'block' });
  const spread = (v) => {
    const s = [...v].sort((a, b) => a - b);
    return `${s[0].toFixed(0)} / ${median(s).toFixed(0)} / ${s[s.length - 1].toFixed(0)}`;
  };
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    for (const [rate, rounds] of [[1, 5], [4, 3]]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const game = [], bare = [], renderer = [];
      for (let i = 0; i < rounds; ++i) {
        await page.goto('about:blank');
        await page.goto(`${origin}/bare-webgl.html`);
        bare.push(await (await page.waitForFunction(() => window.firstFrame, null, { timeout: 20000 })).jsonValue());
        await page.goto('about:blank');
        await page.goto(`${origin}/index.html?fast-boot`);
        const times = await (await page.waitForFunction(
          () => window.Module && Module.offrampTimings && Module.offrampTimings.menuInteractive && Module.offrampTimings,
          null, { timeout: 60000 })).jsonValue();
        game.push(times.menuInteractive);
        renderer.push(times.rendererReady - times.main);
      }
      const g = median(game), b = median(bare);
      console.log(`start-up at ${rate}x CPU, ${rounds} rounds from navigation (min / median / max ms): the menu's ` +
                  `first interactive frame (?fast-boot) ${spread(game)}, a bare WebGL page's first frame ${spread(bare)}: ` +
                  `${(g / b).toFixed(2)} x of the medians (target at most ${rate === 1 ? '1.3' : '1.5'} x); ` +
                  `module start to renderer ready ${spread(renderer)}`);
      assert.ok(g > 0 && b > 0);
    }
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
