// The page for a screen reader and the keyboard, in a real Chromium as a phone: the mirror
// beside the canvas (web/access.js) arrives after the menu's first frame; its buttons and its
// list of cars are found by their roles and accessible names, as a screen reader finds them,
// and level 1 is played through them alone; the live region says what happened. Then the
// game's own keys on the page: Escape pauses, Tab walks the panel, Enter presses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { webDir, serve, state, until, watchProblems, stepsOf, saveScreenshot, skip, freshBrowser } from './harness.mjs';

test('level 1 played through the screen-reader mirror, then the keys', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const { profile, context } = await freshBrowser();
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  const buttons = page.getByRole('group', { name: 'Buttons' });
  const cars = page.getByRole('list', { name: 'Cars' });
  // A button activated as a screen reader's user does it: focused, then Enter.
  const activate = async (b) => {
    await b.focus();
    await page.keyboard.press('Enter');
  };
  // The mirror's button for a control the game lists, by the label a screen reader reads.
  const press = async (id) => {
    const dump = await state(page);
    const c = dump.access.mirror.controls.find((x) => x.id === id);
    assert.ok(c, `${id} is among the controls: ${JSON.stringify(dump.access.mirror.controls)}`);
    await activate(buttons.getByRole('button', { name: c.label, exact: true }).first());
  };

  try {
    await step('the mirror arrives after the menu', async () => {
      await page.goto(url);
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await page.waitForSelector('#mirror', { state: 'attached', timeout: 10000 });
      const timings = await page.evaluate(() => Module.offrampTimings);
      const fetched = await page.evaluate(() => performance.getEntriesByName(new URL('access.js', location).href)[0]);
      assert.ok(fetched && fetched.startTime >= timings.menuInteractive - 1,
                'access.js is fetched once the menu can be played');
    });

    await step('the menu\'s buttons open level 1', async () => {
      // A first day may open the daily panel over the menu: closed by its own button.
      let dump = await state(page);
      for (let i = 0; i < 20 && dump.access.mirror.panel === null; ++i) {
        await page.waitForTimeout(100);
        dump = await state(page);
      }
      if (dump.access.mirror.panel) {
        await press('dailyCloseButton');
        await until(page, 'the daily panel to close', (d) => d.access.mirror.panel === null, 15000);
      }
      await until(page, 'the play button', (d) => d.objects.playButton.interactable === true, 15000);
      await press('playButton');
      await until(page, 'level 1', (d) => d.scene.index === 2, 30000);
    });

    await step('level 1 is played through the list of cars', async () => {
      let dump = await state(page);
      const total = Object.keys(dump.level.cars).length;
      for (let round = 0; round < total; ++round) {
        // Taps count once the intro zoom lets them and no car drives; the last car's leaving
        // ends the level instead.
        dump = await until(page, 'taps to count', (d) => d.objects.levelCompleteCanvas.activeInHierarchy ||
                           (d.instances.GameManager.noCarMove === false &&
                            !Object.values(d.level.cars).some((c) => c.active && (c.isMoving || c.isReturning))), 20000,
                           (d) => JSON.stringify([d.instances.GameManager.noCarMove, d.level.cars, d.access.mirror]));
        if (dump.objects.levelCompleteCanvas.activeInHierarchy) break;
        // The board as the screen reader has it: a car whose way is clear.
        const free = cars.getByRole('button', { name: /, free$/ });
        await free.first().waitFor({ timeout: 20000 });
        const words = await free.first().textContent();
        const before = dump.level.cars;
        await activate(free.first());
        await until(page, `a car to leave after "${words}"`,
                    (d) => Object.keys(d.level.cars).filter((c) => !d.level.cars[c].active).length >
                           Object.keys(before).filter((c) => !before[c].active).length, 20000,
                    (d) => JSON.stringify(d.access.mirror));
        // The live region says it.
        await page.locator('#mirror [role=status]').filter({ hasText: /car left\. (\d+ moves? left|No moves left)\./ })
          .waitFor({ state: 'attached', timeout: 5000 });
      }
      dump = await until(page, 'the level-complete screen', (d) => d.objects.levelCompleteCanvas.activeInHierarchy, 20000);
      assert.equal(dump.prefs._ActiveLevel, 1);
      await until(page, 'the panel in words', (d) => d.access.mirror.title === 'Level Complete!', 5000,
                  (d) => JSON.stringify(d.access.mirror));
      await saveScreenshot(page, 'web-access-level1-passed.png');
      noProblems('level 1 by the mirror');
    });

    await step('the game\'s keys on the page', async () => {
      await press('NextButton');
      await until(page, 'level 2', (d) => d.scene.index === 2 && d.objects.LevelNumber.text === 'Level 2', 30000);
      await page.locator('body').focus();
      await page.waitForTimeout(1500);  // the intro zoom
      await page.keyboard.press('ArrowUp');
      await until(page, 'a car in focus', (d) => d.access.car !== null, 5000, (d) => JSON.stringify(d.access));
      await page.keyboard.press('Escape');
      await until(page, 'the pause panel', (d) => d.objects.settingsPanel.active === true, 5000);
      await page.keyboard.press('Tab');
      await until(page, 'the first switch focused', (d) => d.access.focus === 'soundButton', 5000,
                  (d) => JSON.stringify(d.access));
      await page.keyboard.press('Escape');
      await until(page, 'the game again', (d) => d.objects.settingsPanel.active === false, 5000);
      noProblems('keys');
    });
  } finally {
    await context.close();
    server.close();
  }
});
