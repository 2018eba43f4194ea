// Sharing on a phone: a text counts as shared only once the browser's share sheet says it was.
// The sheet answers when the player is done with it, frames after the tap; a closed sheet is
// the player's no, and a sheet that cannot open hands the text to the clipboard instead.
//
// Environment: as page.test.mjs (OFFRAMP_WEB_DIR, OFFRAMP_LEVELS, CHROMIUM, OFFRAMP_WEB_ARTIFACTS).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { webDir, serve, state, until, watchProblems, stepsOf, touch, closeDailyPanel, dailySkip,
         toolsDaily, freshBrowser, setClockTo } from './harness.mjs';

const logged = (dump, start) => dump.log.filter((l) => l.text.startsWith(start)).map((l) => l.text);

test('a daily\'s result is logged as shared only when the share sheet says so', { skip: dailySkip, timeout: 300000 }, async (t) => {
  const expected = toolsDaily('2026-01-05');
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // The day of the daily; a share sheet the test answers: each call waits until the test
  // resolves or rejects it (window.answerSheet), as a phone's sheet waits for the player.
  await setClockTo(context, 2026, 1, 5);
  await context.addInitScript(() => {
    window.sheets = [];
    navigator.share = (data) => new Promise((resolve, reject) => window.sheets.push({ text: data.text, resolve, reject }));
    window.answerSheet = (how) => {
      const sheet = window.sheets[window.sheets.length - 1];
      if (how === 'share') sheet.resolve();
      else sheet.reject(new DOMException('the sheet: ' + how, how));
    };
  });
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  // Touches Share and waits for the sheet to be asked.
  const openSheet = async (count) => {
    await touch(page, 'ShareButton');
    await page.waitForFunction((n) => window.sheets.length === n, count, { timeout: 10000 });
  };

  try {
    await step('the day\'s daily, solved', async () => {
      await page.goto(url);
      await until(page, 'the menu', (d) => d.scene.index === 1, 30000);
      await closeDailyPanel(page);
      await until(page, 'the Daily button', (d) => d.objects.dailyButton && d.objects.dailyButton.activeInHierarchy, 30000);
      await touch(page, 'dailyButton');
      const dump = await until(page, 'the daily in play', (d) => d.scene.index === 2 && d.instances.DailyRun, 30000);
      await until(page, 'the intro zoom to end', (d) => d.time.realtime > dump.time.realtime + 1.3, 20000,
                  (d) => JSON.stringify(d.time));
      for (const car of expected.order) {
        await touch(page, car);
        await until(page, `car ${car} to leave the board`, (d) => !d.level.cars[car].active, 20000,
                    (d) => JSON.stringify(d.level.cars[car]));
      }
      await until(page, 'the result card', (d) => d.objects.dailyResultText.activeInHierarchy, 20000);
      await page.waitForTimeout(800);  // the card's entrance
    });

    await step('an open sheet is not a share; the player\'s share is', async () => {
      await openSheet(1);
      // Frames go by with the sheet open: nothing is shared yet.
      const open = await state(page);
      await until(page, 'a few frames', (d) => d.time.frame > open.time.frame + 10, 5000, (d) => JSON.stringify(d.time));
      assert.deepEqual(logged(await state(page), 'Daily: '), []);
      await page.evaluate(() => window.answerSheet('share'));
      const dump = await until(page, 'the share logged', (d) => logged(d, 'Daily: ').length === 1, 5000,
                               (d) => JSON.stringify(logged(d, 'Daily: ')));
      assert.match(logged(dump, 'Daily: ')[0], /^Daily: shared Offramp Daily #5 /);
      assert.equal(dump.objects.copiedNotice.active, false, 'the share sheet answers for itself');
    });

    await step('a sheet the player closes shares nothing and says nothing of a copy', async () => {
      await openSheet(2);
      await page.evaluate(() => window.answerSheet('AbortError'));
      const dump = await until(page, 'the closed sheet logged', (d) => logged(d, 'Share: ').length === 1, 5000,
                               (d) => JSON.stringify(d.log.slice(-5)));
      assert.equal(logged(dump, 'Share: ')[0], 'Share: the share sheet was closed without sharing');
      assert.equal(logged(dump, 'Daily: ').length, 1, 'still the one share');
      assert.equal(dump.objects.copiedNotice.active, false);
    });

    await step('a sheet the browser refuses to open copies instead, and says "Copied"', async () => {
      await openSheet(3);
      await page.evaluate(() => window.answerSheet('NotAllowedError'));
      const dump = await until(page, 'the copy', (d) => logged(d, 'Daily: ').length === 2, 5000,
                               (d) => JSON.stringify(d.log.slice(-5)));
      assert.match(logged(dump, 'Daily: ')[1], /^Daily: copied Offramp Daily #5 /);
      assert.equal(dump.objects.copiedNotice.active, true);
      const text = await page.evaluate(() => window.sheets[2].text);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text);
      assert.equal(logged(dump, 'Daily: shared').length, 1, 'a copy is no share');
      noProblems('share');
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
