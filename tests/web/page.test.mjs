// The web page in a real Chromium, emulating a phone (portrait 412 x 915 CSS pixels, touch,
// device scale factor 2.6): boot through the splash to the menu, a touch on play, level 1 played
// by touching its cars, the progress kept across a reload, and the start-up time measured;
// a day's daily puzzle played from the map against the board the native tool makes; the page
// as an installed app (manifest, service worker, the first visit's download, a level played with
// the network cut, on two phone sizes); then the page's messages for what can go wrong.
//
// The game is read through the page's test hooks (app/web/hooks.js): Module.offrampState()
// is the state dump the headless runner prints, Module.offrampLocate(name) is where an object
// is on the page. Every touch goes through Chromium's touch input, the way a finger would.
//
// Environment: OFFRAMP_WEB_DIR (the built page, build/web/app/web), OFFRAMP_WEB_ARTIFACTS (where
// the screenshots go), CHROMIUM (the browser; default: chromium on PATH), OFFRAMP_LEVELS (the
// native offramp-levels, for the daily's board and its solution).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants as zlibConstants } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { webDir, serve, state, until, coversTheViewport, watchProblems, stepsOf, saveScreenshot,
         touch, closeDailyPanel, passLevel, browserOptions, skip, dailySkip, toolsDaily, freshBrowser,
         setClockTo } from './harness.mjs';


test('the page plays level 1 on a phone and keeps the progress across a reload', { skip, timeout: 180000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const { profile, context } = await freshBrowser();
  const page = context.pages()[0] || await context.newPage();
  const { problems, noProblems } = watchProblems(page);
  const step = stepsOf(t);

  try {
    await step('boots through the splash to the menu', async () => {
      await page.goto(url);
      let dump = await until(page, 'the splash scene', (d) => d.scene.index === 0, 20000);
      assert.equal(dump.scene.name, 'SplashScene');
      // Headless Chromium may allow autoplay whatever the policy flag says; the hook puts sound
      // back to suspended, as a phone's browser starts it, so the first touch must unlock it.
      const sound = await page.evaluate(() => Module.offrampAudioState());
      assert.ok(['running', 'suspended'].includes(sound), `the sound device exists (${sound})`);
      await page.evaluate(() => Module.offrampSuspendAudioForTest());
      await page.waitForFunction(() => Module.offrampAudioState() === 'suspended', null, { timeout: 3000 });
      // The splash is timed for about 8.5 s.
      dump = await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      assert.equal(dump.scene.name, 'MainMenuScene');
      assert.ok(dump.time.realtime >= 8, `the menu came after ${dump.time.realtime} s of splash`);
      noProblems('boot');
    });

    let coinsBefore, levelStart;
    await step('a touch on play opens level 1', async () => {
      await closeDailyPanel(page);
      let dump;

      // The privacy policy opens in a new tab that cannot reach back into the game's page.
      await context.route('https://offramp.example/**', (r) => r.fulfill({ status: 200, body: 'policy' }));
      const [tab] = await Promise.all([context.waitForEvent('page', { timeout: 5000 }),
                                       touch(page, 'privacyPolicyButton')]);
      await tab.waitForLoadState();
      assert.equal(tab.url(), 'https://offramp.example/privacy');
      assert.equal(await tab.evaluate(() => window.opener), null, 'the tab has no opener');
      await tab.close();

      await touch(page, 'playButton');
      assert.equal(await page.evaluate(() => Module.offrampAudioState()), 'running', 'the first touch unlocks sound');
      // The game's mix streams through one OpenAL source whose queue the frames keep topped up
      // (Emscripten's OpenAL keeps its state in the page's AL object): it plays, and what it
      // has played is replaced, not left to run dry.
      await page.waitForFunction(() => {
        const sources = Object.values(Object.values(AL.contexts)[0].sources);
        return sources.length === 1 && sources[0].state === 0x1012 /* AL_PLAYING */ &&
               sources[0].bufQueue.length >= 6;
      }, null, { timeout: 5000 });
      dump = await until(page, 'the gameplay scene', (d) => d.scene.index === 2, 30000);
      assert.equal(dump.level.layout, 'Level 00');
      assert.equal(dump.objects.LevelNumber.text, 'Level 1');
      coinsBefore = dump.prefs._Coins ?? 0;
      levelStart = dump.time.realtime;
      noProblems('launch');
    });

    await step('touches on the cars pass the level', async () => {
      // The intro zoom holds taps for 1 s.
      let dump = await until(page, 'the intro zoom to end', (d) => d.time.realtime > levelStart + 1.3, 15000,
                             (d) => JSON.stringify(d.time));
      await saveScreenshot(page, 'web-level1.png');
      await coversTheViewport(page, 412, 915);
      dump = await passLevel(page);
      assert.equal(dump.prefs._ActiveLevel, 1);
      assert.ok(dump.prefs._Coins > coinsBefore, `coins rose from ${coinsBefore} to ${dump.prefs._Coins}`);
      noProblems('level');
    });

    await step('the test ad covers the game and pays out when watched to the end', async () => {
      let dump = await state(page);
      const coins = dump.prefs._Coins, levelCoins = dump.instances.GameManager.countGameCoins;
      await touch(page, 'DoubleCoinsButton');
      dump = await until(page, 'the rewarded test ad', (d) => d.ads && d.ads.showing === 'rewarded', 10000,
                         (d) => JSON.stringify(d.ads));
      // The overlay's "Watch to the end" control (platform/render/test_ad_overlay.cpp,
      // AdFinish): on the 1080 x 1920 card, centred on the screen the game lays out.
      const lift = (dump.screen.height - 1920) / 2;
      const at = await page.evaluate((y) => Module.offrampReferenceToPage(540, y), 445 + lift);
      await page.touchscreen.tap(at.x, at.y);
      dump = await until(page, 'the reward', (d) => d.ads.showing === null && d.prefs._Coins > coins, 10000,
                         (d) => JSON.stringify([d.ads, d.prefs._Coins]));
      assert.equal(dump.prefs._Coins - coins, 2 * levelCoins,
                   'the level\'s coins were doubled');
      noProblems('ad');
    });

    await step('a reload keeps the progress and the menu shows the next level', async () => {
      const before = await state(page);
      await page.goto(`${url}?fast-boot`);
      const dump = await until(page, 'the menu after the reload', (d) => d.scene.index === 1, 40000);
      assert.equal(dump.prefs._ActiveLevel, before.prefs._ActiveLevel);
      assert.equal(dump.prefs._Coins, before.prefs._Coins);
      assert.equal(dump.instances.CameraMove.temp, 1, 'the map centres on the second level');
      await until(page, 'the second level marked as the current one',
                  (d) => d.objects.Marker1Current.active && d.objects.Marker0Done.active, 10000,
                  (d) => JSON.stringify([d.objects.Marker0Done, d.objects.Marker1Current]));
      noProblems('reload');
    });

    await step('start-up to the menu with the splash waits skipped', async () => {
      await page.goto(`${url}?fast-boot`);
      await page.waitForFunction(() => window.Module && Module.offrampTimings && Module.offrampTimings.menuInteractive,
                                 null, { timeout: 15000 });
      const times = await page.evaluate(() => Module.offrampTimings);
      const nav = await page.evaluate(() => performance.getEntriesByType('navigation')[0].toJSON());
      const ms = (k) => `${times[k].toFixed(0)} ms`;
      console.log(`start-up, from navigation: the menu's first interactive frame at ${ms('menuInteractive')} ` +
                  `(target under 1000 ms); module downloaded and compiled ${ms('main')}, renderer ready ` +
                  `${ms('rendererReady')}, splash scene built ${ms('started')}, splash waits done ` +
                  `${ms('splashDone')}; page load event ${nav.loadEventEnd.toFixed(0)} ms`);
      assert.equal((await state(page)).scene.index, 1);
      noProblems('fast boot');
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The daily puzzle on a phone, on Monday 2026-01-05 of the page's clock: the board the page makes
// must be the board `offramp-levels daily` makes on this machine (a 32-bit WebAssembly build
// against the native one), so the solver's order for the tool's board passes it in the fewest
// moves. The result is stored, the share sheet (or, without one, the clipboard) gets the text,
// and the map shows the day as done. Screenshots of each stage go to the artifacts.

test('the daily puzzle on a phone: the tools\' board, solved, stored and shared', { skip: dailySkip, timeout: 300000 }, async (t) => {
  const expected = toolsDaily('2026-01-05');
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // The wall clock moved to 10:00 local on the day (the game reads the date through Date.now);
  // a share sheet that records what it was given, as headless Chromium has none.
  await setClockTo(context, 2026, 1, 5);
  await context.addInitScript(() => {
    window.sharedTexts = [];
    navigator.share = (data) => { window.sharedTexts.push(data.text); return Promise.resolve(); };
  });
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  const shot = (name) => saveScreenshot(page, `web-daily-${name}.png`);

  try {
    let before;
    await step('the map offers a new daily', async () => {
      await page.goto(url);
      await until(page, 'the menu', (d) => d.scene.index === 1, 30000);
      await closeDailyPanel(page);
      before = await until(page, 'the Daily button', (d) => d.objects.dailyButton && d.objects.dailyButton.activeInHierarchy, 30000);
      assert.equal(before.objects.dailyButtonDetail.text, 'New!');
      assert.equal(before.objects.dailyDoneMark.active, false);
      await shot('map-before');
      noProblems('menu');
    });

    await step('a touch on Daily opens the day\'s board, the one the tools make', async () => {
      await touch(page, 'dailyButton');
      const dump = await until(page, 'the daily in play', (d) => d.scene.index === 2 && d.instances.DailyRun, 30000);
      assert.equal(dump.objects.LevelNumber.text, 'Daily 2026-01-05');
      assert.equal(dump.instances.DailyRun.number, 5);
      assert.equal(dump.instances.DailyRun.minimumMoves, expected.minimum);
      assert.deepEqual(Object.keys(dump.level.cars).sort(), expected.board.cars.map((c) => c.id).sort(),
                       'the page\'s cars are the tool\'s');
      assert.equal(dump.instances.LivesSystem.currentLives, before.instances.LivesSystem.currentLives, 'no life spent');
      // The intro zoom holds taps for 1 s of the game's time (slower than the wall's on a
      // loaded machine).
      await until(page, 'the intro zoom to end', (d) => d.time.realtime > dump.time.realtime + 1.3, 20000,
                  (d) => JSON.stringify(d.time));
      await coversTheViewport(page, 412, 915);
      await shot('in-play');
      noProblems('daily start');
    });

    await step('the solver\'s order passes it in the fewest moves, and the result is kept', async () => {
      for (const car of expected.order) {
        await touch(page, car);
        await until(page, `car ${car} to leave the board`, (d) => !d.level.cars[car].active, 20000,
                    (d) => JSON.stringify(d.level.cars[car]));
      }
      const dump = await until(page, 'the result card', (d) => d.objects.levelCompleteCanvas.activeInHierarchy &&
                               d.objects.dailyResultText.activeInHierarchy, 20000);
      assert.equal(dump.instances.GameManager.levelStars, 3);
      assert.equal(dump.objects.dailyResultText.text, `Minimum ${expected.minimum}  ·  streak 1`);
      assert.equal(dump.prefs.Daily_Best, `2026-01-05 ${expected.minimum} 3`);
      assert.equal(dump.prefs.Daily_Streak, 1);
      for (const key of ['_ActiveLevel', '_CurrentUserLevel'])
        assert.equal(dump.prefs[key], before.prefs[key], `${key} is the table's and stays`);
      await page.waitForTimeout(800);  // the card's entrance
      await shot('result');
      noProblems('daily pass');
    });

    await step('Share hands the text to the share sheet, or to the clipboard without one', async () => {
      // The text ends with the game's link: the page's own address, without the visit's query.
      const text = `Offramp Daily #5 ★★★ ${expected.minimum}/${expected.minimum} moves, streak 1\n` +
                   `http://127.0.0.1:${server.address().port}/index.html`;
      await touch(page, 'ShareButton');
      await page.waitForFunction(() => window.sharedTexts.length === 1, null, { timeout: 10000 });
      assert.deepEqual(await page.evaluate(() => window.sharedTexts), [text]);
      assert.equal((await state(page)).objects.copiedNotice.active, false, 'the share sheet answers for itself');
      await page.evaluate(() => { delete navigator.share; });
      await touch(page, 'ShareButton');
      await page.waitForFunction((s) => navigator.clipboard.readText().then((c) => c === s), text, { timeout: 10000 });
      // A quiet copy says "Copied" for a moment.
      await until(page, 'the copy confirmed', (d) => d.objects.copiedNotice.active === true, 2000);
      await saveScreenshot(page, 'mends-share-copied.png');
      noProblems('share');
    });

    await step('Home leads to the map, which shows the day as done', async () => {
      await touch(page, 'NextButton');
      const dump = await until(page, 'the map', (d) => d.scene.index === 1 && d.objects.dailyButtonDetail, 30000);
      await until(page, 'the day marked done', (d) => d.objects.dailyDoneMark.active === true, 30000);
      assert.equal(dump.objects.dailyButtonDetail.text, '3 stars');
      await closeDailyPanel(page);  // the unclaimed reward comes back with the map
      assert.equal(dump.instances.LivesSystem.currentLives, before.instances.LivesSystem.currentLives);
      await shot('map-after');
      noProblems('back on the map');
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The start-up against its floor, both loaded from the network in the same browser (no service
// worker, so nothing comes from a cache): the game's first interactive menu frame with
// ?fast-boot, and a bare WebGL page's first frame. Reported, not asserted: a timing on a shared
// machine is a figure, not a verdict.
// The page as an installed app on two phone sizes: the first visit's download, the manifest,
// the service worker and its cache, then a level played with the network cut and the
// progress kept. The server answers as a host of the app should (no-cache with ETags).
const swVersion = () => /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(join(webDir, 'sw.js'), 'utf8'))[1];
const swFiles = () => JSON.parse(/const FILES = (\[[^\]]*\])/.exec(readFileSync(join(webDir, 'sw.js'), 'utf8'))[1].replace(/'/g, '"'));
for (const phone of [{ width: 412, height: 915, scale: 2.6 }, { width: 360, height: 800, scale: 3 }]) {
  test(`on a ${phone.width} x ${phone.height} phone the page installs as an app and plays offline`,
       { skip: skip || (!existsSync(join(webDir || '', 'sw.js')) && 'the web build has no service worker'), timeout: 180000 }, async (t) => {
    const server = await serve(webDir, { cacheable: true });
    const origin = `http://127.0.0.1:${server.address().port}`;
    const url = `${origin}/index.html?fast-boot`;
    const profile = mkdtempSync(join(tmpdir(), 'offramp-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
      ...browserOptions, viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale });
    const page = context.pages()[0] || await context.newPage();
    const { problems, noProblems } = watchProblems(page);
    const step = stepsOf(t);
    const version = swVersion();
    try {
      await step('the first visit downloads under 600 KB and the service worker keeps this build', async () => {
        // A cache an older build left behind: the new worker must drop it, not mix it in.
        await page.goto(`${origin}/blank.html`);
        await page.evaluate(() => caches.open('offramp-0000000000000000').then((c) => c.put('/index.html', new Response('old'))));
        server.served.length = 0;
        await page.goto(url);
        await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
        await page.waitForFunction(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          return r && r.active && r.active.state === 'activated';
        }, null, { timeout: 15000, polling: 100 });
        assert.deepEqual(await page.evaluate(() => caches.keys()), [`offramp-${version}`],
                         'one cache, named by this build; the old one is gone');
        const kept = await page.evaluate((v) => caches.open(`offramp-${v}`).then((c) => c.keys())
          .then((k) => k.map((r) => new URL(r.url).pathname.slice(1)).sort()), version);
        assert.deepEqual(kept, [...swFiles()].sort());
        // Everything the visit fetched, once per file, as a server's gzip and brotli send it.
        const files = new Map();
        for (const { path, body } of server.served) if (path !== '/blank.html') files.set(path, body);
        let raw = 0, gz = 0, br = 0;
        const rows = [];
        for (const [path, body] of files) {
          const g = gzipSync(body, { level: 9 }).length;
          const b = brotliCompressSync(body, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11 } }).length;
          raw += body.length; gz += g; br += b;
          rows.push(`${path} ${body.length}/${g}/${b}`);
        }
        console.log(`first visit (${phone.width} x ${phone.height}): ${files.size} files, ${raw} bytes raw, ` +
                    `${gz} gzip, ${br} brotli (target under 600000 gzip); raw/gzip/brotli: ${rows.join(', ')}`);
        // The baked font travels inside the data package, and no font file does.
        const packaged = [...readFileSync(join(webDir, 'offramp.js'), 'utf8').matchAll(/"filename":"([^"]+)"/g)]
          .map((m) => m[1]);
        assert.ok(packaged.includes('/offramp-font.bin'), `the data package holds the baked font: ${packaged.length} files`);
        assert.deepEqual(packaged.filter((f) => /\.(ttf|otf)$/i.test(f)), [], 'no font file ships');
        assert.ok(gz < 600000, `the first visit is ${gz} bytes gzip`);
        noProblems('first visit');
      });

      await step('the manifest is found and valid, and the page is installable', async () => {
        const cdp = await context.newCDPSession(page);
        const manifest = await cdp.send('Page.getAppManifest');
        assert.equal(manifest.url, `${origin}/manifest.webmanifest`);
        assert.deepEqual(manifest.errors, []);
        const m = JSON.parse(manifest.data);
        assert.equal(m.name, 'Offramp');
        assert.equal(m.short_name, 'Offramp');
        assert.equal(m.display, 'standalone');
        assert.equal(m.orientation, 'portrait');
        assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
        assert.match(m.background_color, /^#[0-9a-f]{6}$/i);
        for (const size of [192, 512]) {
          const icon = m.icons.find((i) => i.sizes === `${size}x${size}`);
          assert.ok(icon, `an icon of ${size} px`);
          const drawn = await page.evaluate((src) => fetch(src).then((r) => r.blob()).then(createImageBitmap)
            .then((b) => ({ w: b.width, h: b.height })), icon.src);
          assert.deepEqual(drawn, { w: size, h: size }, `${icon.src} is ${size} x ${size}`);
        }
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'Chromium would offer to install the page');
        await cdp.detach();
      });

      await step('with the network cut the page reloads and plays level 1', async () => {
        await context.setOffline(true);
        await page.goto(url);
        await until(page, 'the menu, offline', (d) => d.scene.index === 1, 40000);
        assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker serves the page');
        assert.equal(await page.evaluate(() => fetch('/blank.html').then(() => 'online', () => 'offline')), 'offline');
        // The probe's own failure is the only one expected.
        const probe = problems.findIndex((p) => /ERR_INTERNET_DISCONNECTED.*blank\.html/.test(p));
        if (probe >= 0) problems.splice(probe, 1);
        await closeDailyPanel(page);
        await touch(page, 'playButton');
        const start = await until(page, 'level 1', (d) => d.scene.index === 2, 30000);
        await until(page, 'the intro zoom to end', (d) => d.time.realtime > start.time.realtime + 1.3, 15000);
        await coversTheViewport(page, phone.width, phone.height);
        await saveScreenshot(page, `web-level1-${phone.width}x${phone.height}.png`);
        const dump = await passLevel(page);
        assert.equal(dump.prefs._ActiveLevel, 1);
        noProblems('offline level');
      });

      await step('the progress survives an offline reload', async () => {
        await page.goto(url);
        const dump = await until(page, 'the menu after the reload', (d) => d.scene.index === 1, 40000);
        assert.equal(dump.prefs._ActiveLevel, 1);
        assert.equal(dump.instances.CameraMove.temp, 1, 'the map centres on the second level');
        noProblems('offline reload');
      });
    } finally {
      await context.setOffline(false).catch(() => {});
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

// What a player sees when something is wrong: a message on the page, never a blank one, and a
// damaged store that costs the progress in it but not the game.
test('the page explains what went wrong instead of going blank', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const cases = [
    { name: 'no WebGL', title: 'WebGL is not available', text: /hardware acceleration/,
      // What a browser with WebGL switched off answers.
      prepare: (page) => page.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
        };
      }) },
    { name: 'the module does not arrive', title: 'Offramp could not load', text: /HTTP 404/,
      prepare: (page) => page.route('**/offramp.wasm', (r) => r.fulfill({ status: 404, body: 'gone' })) },
    { name: 'the data package does not arrive', title: 'Offramp could not load', text: /offramp\.data/,
      prepare: (page) => page.route('**/offramp.data', (r) => r.fulfill({ status: 404, body: 'gone' })) },
    { name: 'the browser has no WebAssembly', title: 'This browser is too old for Offramp', text: /Update the browser/,
      prepare: (page) => page.addInitScript(() => { delete window.WebAssembly; }) },
  ];
  const profile = mkdtempSync(join(tmpdir(), 'offramp-chromium-'));
  // A German phone, for the culture taken from the browser's language. No service worker: the
  // cases fake missing files, which a worker's cache would otherwise serve.
  const context = await chromium.launchPersistentContext(profile, { ...browserOptions, locale: 'de-DE',
                                                                    serviceWorkers: 'block' });
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        const page = await context.newPage();
        const uncaught = [];
        page.on('pageerror', (e) => uncaught.push(e.message));
        await c.prepare(page);
        await page.goto(url);
        const title = page.locator('#overlay h1');
        await title.filter({ hasText: c.title }).waitFor({ timeout: 15000 });
        assert.ok(await page.locator('#overlay').isVisible(), 'the message covers the canvas');
        assert.match(await page.locator('#status').innerText(), c.text);
        assert.ok(await page.locator('#overlay button').isVisible(), 'a way to try again is offered');
        await page.close();
      });
    }

    await t.test('a damaged store is kept aside and play goes on', async () => {
      const page = await context.newPage();
      // A page of the same origin that runs no game, so nothing flushes over the planted store.
      await page.goto(url.replace('index.html', 'blank.html'));
      await page.evaluate(() => localStorage.setItem('offramp-prefs', 'offramp-prefs 1\nint\t_Coins\t99\tdeadbeef\n'));
      const { noProblems } = watchProblems(page);
      await page.goto(`${url}?fast-boot`);
      const dump = await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      const aside = await page.evaluate(() => localStorage.getItem('offramp-prefs.damaged-1'));
      assert.match(aside || '', /_Coins\t99\tdeadbeef/, 'the damaged store is kept as it was');
      assert.ok(dump.log.some((l) => /damaged/.test(l.text) && /local storage/.test(l.text)),
                'the log names the damaged store and where it lives');
      assert.notEqual(dump.prefs._Coins, 99, 'the line that failed its checksum is not believed');
      noProblems('a damaged store');
      await page.close();
    });

    await t.test('the culture follows the browser\'s language, and a mouse presses buttons', async () => {
      const page = await context.newPage();
      await page.goto(`${url}?fast-boot`);
      let dump = await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      assert.ok(dump.log.some((l) => /^Culture: de-DE /.test(l.text)),
                `the log names the culture: ${dump.log.filter((l) => /Culture/.test(l.text)).map((l) => l.text)}`);
      // A fresh profile gets the daily reward on its first day; a click closes it.
      dump = await until(page, 'the daily reward panel', (d) => d.objects.dailyRewards.activeInHierarchy, 15000);
      const at = await page.evaluate(() => Module.offrampLocate('dailyCloseButton'));
      await page.mouse.click(at.x, at.y);
      await until(page, 'the panel to close after the click', (d) => !d.objects.dailyRewards.activeInHierarchy, 15000);
      await page.close();
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
