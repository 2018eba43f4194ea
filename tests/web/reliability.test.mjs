// The page's reliability in a real Chromium: two tabs of the game playing side by side lose
// neither one's writes, and the page's clock past 2038 (where a 32-bit time_t wraps to 1901)
// still offers the daily, refills lives and pays the daily reward.
//
// Environment: as page.test.mjs (OFFRAMP_WEB_DIR, OFFRAMP_LEVELS, CHROMIUM, OFFRAMP_WEB_ARTIFACTS).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { dailySkip, toolsDaily, freshBrowser, setClockTo } from './harness.mjs';
import { webDir, serve, state, until, watchProblems, stepsOf, saveScreenshot, touch, closeDailyPanel,
         passLevel, skip } from './harness.mjs';

// The preference store's text form (platform/prefs/prefs_format.h), to start a page on a store.
function crc32(text) {
  let c = 0xFFFFFFFF;
  for (const byte of Buffer.from(text, 'utf8')) {
    c ^= byte;
    for (let k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return ((c ^ 0xFFFFFFFF) >>> 0).toString(16).padStart(8, '0');
}
function storeText(entries) {
  let out = 'offramp-prefs 1\n';
  const keys = Object.keys(entries).sort((a, b) => (Buffer.from(a) < Buffer.from(b) ? -1 : 1));
  for (const key of keys) {
    const [kind, value] = entries[key];
    const line = `${kind}\t${key}\t${value}`;
    out += `${line}\t${crc32(line)}\n`;
  }
  return out + `end\t${keys.length}\t${crc32(out)}\n`;
}
function readStore(text) {
  const out = {};
  for (const line of text.split('\n')) {
    const f = line.split('\t');
    if (f.length === 4) out[f[1]] = f[0] === 'int' ? Number(f[2]) : f[2];
  }
  return out;
}


const pad = (n) => String(n).padStart(2, '0');
// Days from 2025-12-31 (puzzle #1 is 2026-01-01), as the game numbers its dailies.
const puzzleNumber = (y, m, d) => Math.round((Date.UTC(y, m - 1, d) - Date.UTC(2025, 11, 31)) / 86400000);

for (const [y, m, d] of [[2038, 2, 1], [2100, 3, 1]]) {
  const date = `${y}-${pad(m)}-${pad(d)}`;
  test(`the page's clock at ${date} 10:00: a refill, the daily reward and the daily`, { skip: dailySkip, timeout: 300000 }, async (t) => {
    const expected = toolsDaily(date);
    const server = await serve(webDir);
    const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
    const { profile, context } = await freshBrowser();
    // Two lives, the next one due at 09:15: by 10:00 two are due and the third at 10:15.
    const start = storeText({ currentLives: ['int', 2], nextLifeTimeIso: ['text', `${date}T09:15:00.000`],
                              _Coins: ['int', 100] });
    await setClockTo(context, y, m, d);
    await context.addInitScript((text) => {
      if (!localStorage.getItem('offramp-prefs')) localStorage.setItem('offramp-prefs', text);
    }, start);
    const page = context.pages()[0] || await context.newPage();
    const { noProblems } = watchProblems(page);
    const step = stepsOf(t);
    try {
      await step('the lives the clock earned are granted, the next due 30 minutes after the last', async () => {
        await page.goto(url);
        const dump = await until(page, 'the menu', (s) => s.scene.index === 1 && s.instances.LivesSystem, 30000);
        assert.equal(dump.instances.LivesSystem.currentLives, 4);
        assert.equal(dump.instances.LivesSystem.nextLifeTime, `${date}T10:15:00.000`);
      });
      await step('the day\'s reward is offered and paid', async () => {
        await until(page, 'the daily reward panel', (s) => s.objects.dailyRewards && s.objects.dailyRewards.activeInHierarchy, 15000);
        await touch(page, 'claimButton');
        const dump = await until(page, 'the prize', (s) => s.prefs._Coins === 150, 10000, (s) => JSON.stringify(s.prefs));
        assert.ok(dump.prefs.DailyCalendar_LastClaim.startsWith(`${date}T10:0`), dump.prefs.DailyCalendar_LastClaim);
        await touch(page, 'prizeOkButton');
        await closeDailyPanel(page);
      });
      await step('the map offers the day\'s daily, and its board is the tools\' and passes', async () => {
        const map = await until(page, 'the Daily button', (s) => s.objects.dailyButton && s.objects.dailyButton.activeInHierarchy, 30000);
        assert.equal(map.objects.dailyButtonDetail.text, 'New!');
        await touch(page, 'dailyButton');
        const dump = await until(page, 'the daily in play', (s) => s.scene.index === 2 && s.instances.DailyRun, 30000);
        assert.equal(dump.objects.LevelNumber.text, `Daily ${date}`);
        assert.equal(dump.instances.DailyRun.number, puzzleNumber(y, m, d));
        assert.deepEqual(Object.keys(dump.level.cars).sort(), expected.board.cars.map((c) => c.id).sort());
        await until(page, 'the intro zoom to end', (s) => s.time.realtime > dump.time.realtime + 1.3, 20000);
        for (const car of expected.order) {
          await touch(page, car);
          await until(page, `car ${car} to leave the board`, (s) => !s.level.cars[car].active, 20000);
        }
        const done = await until(page, 'the result card', (s) => s.objects.levelCompleteCanvas.activeInHierarchy, 20000);
        assert.equal(done.prefs.Daily_LastSolved, date);
        assert.equal(done.prefs.Daily_Streak, 1);
        await saveScreenshot(page, `reliability-clock-${date}.png`);
        noProblems(date);
      });
    } finally {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

test('two tabs: a pass in one and the daily reward claimed in the other both last', { skip, timeout: 300000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  const tabB = context.pages()[0] || await context.newPage();
  const step = stepsOf(t);
  try {
    let passed;
    await step('tab B opens first and waits on the daily reward', async () => {
      await tabB.goto(url);
      await until(tabB, 'the reward panel in tab B', (s) => s.scene.index === 1 && s.objects.dailyRewards &&
                  s.objects.dailyRewards.activeInHierarchy, 30000);
    });
    const tabA = await context.newPage();
    await step('tab A passes level 1', async () => {
      await tabA.bringToFront();
      await tabA.goto(url);
      await until(tabA, 'the menu in tab A', (s) => s.scene.index === 1, 30000);
      await closeDailyPanel(tabA);
      await touch(tabA, 'playButton');
      const start = await until(tabA, 'level 1 in tab A', (s) => s.scene.index === 2 && s.level, 30000);
      await until(tabA, 'the intro zoom to end', (s) => s.time.realtime > start.time.realtime + 1.3, 20000);
      await passLevel(tabA);
      await tabA.waitForTimeout(1500);  // the pass is one write, flushed within a second
      passed = readStore(await tabA.evaluate(() => localStorage.getItem('offramp-prefs')));
      assert.equal(passed._ActiveLevel, 1, 'tab A\'s pass is stored');
    });
    await step('tab B claims the reward, and the stored store keeps the pass', async () => {
      await tabB.bringToFront();
      await touch(tabB, 'claimButton');
      await until(tabB, 'the prize in tab B', (s) => s.prefs.DailyCalendar_LastIndex === 0, 10000, (s) => JSON.stringify(s.prefs));
      await tabB.waitForTimeout(1500);
      const stored = readStore(await tabB.evaluate(() => localStorage.getItem('offramp-prefs')));
      assert.equal(stored.DailyCalendar_LastIndex, 0, 'the claim is stored');
      for (const key of ['_ActiveLevel', '_CurrentUserLevel', 'Random_Level', '_PlayerScore'])
        assert.equal(stored[key], passed[key], `${key} of tab A's pass is not written over`);
      assert.equal(stored._Coins, passed._Coins + 50, 'the prize is added to the coins of the pass');
      const inB = await state(tabB);
      assert.equal(inB.prefs._ActiveLevel, 1, 'tab B sees the pass');
    });
    await step('tab A, reloaded, finds both', async () => {
      await tabA.bringToFront();
      await tabA.reload();
      const dump = await until(tabA, 'the menu after the reload', (s) => s.scene.index === 1, 30000);
      assert.equal(dump.prefs._ActiveLevel, 1);
      assert.equal(dump.prefs.DailyCalendar_LastIndex, 0);
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
