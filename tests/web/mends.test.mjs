// Mended rules of play on the page, as a phone player meets them (412 x 915, touch): the map's
// road strip with its caption, and the leaderboard's name typed into the page's real text field
// (the element a phone opens its keyboard for), kept across a reload and found on the board in
// the player's own row.
//
// Environment: as harness.mjs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { webDir, serve, state, until, watchProblems, stepsOf, saveScreenshot, touch, closeDailyPanel,
         skip, freshBrowser } from './harness.mjs';

// The dump name of a label in the leaderboard row at `rank`: the rows come first in the panel
// (the container holds them), so the row of rank r holds the r-th label of that name.
const rowLabel = (label, rank) => (rank === 1 ? label : `${label}#${rank}`);

async function openLeaderboard(page) {
  await touch(page, 'leaderboardButton');
  return until(page, 'the leaderboard', (d) => d.objects.leaderboardScreen.activeInHierarchy &&
               d.objects.leaderboardScreen.LevelRace.playerRank > 0, 15000);
}

test('mended rules of play on a phone', { skip, timeout: 300000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  const entry = page.locator('#offramp-text-entry');

  try {
    await step('the menu opens', async () => {
      await page.goto(url);
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await closeDailyPanel(page);
      // The road strip over Play says what it counts, on screen.
      const dump = await state(page);
      assert.equal(dump.objects.RoadProgressText.text, 'Boss Level 10: 0/10 cleared');
      assert.ok(await page.evaluate(() => Module.offrampLocate('RoadProgressText')), 'the caption is on screen');
    });

    const name = 'Zoë Runner';  // ten characters, one of them beyond ASCII
    await step('a name typed into the page\'s text field is submitted with Enter', async () => {
      assert.equal(await entry.count(), 0, 'no text field before a screen has one');
      await openLeaderboard(page);
      // The page's input lies over the game's field, where a finger touches it.
      const field = await page.evaluate(() => Module.offrampLocate('input'));
      const box = await entry.boundingBox();
      assert.ok(box && Math.abs(box.x + box.width / 2 - field.x) < 2 && Math.abs(box.y + box.height / 2 - field.y) < 2,
                `the input ${JSON.stringify(box)} is over the game's field ${JSON.stringify(field)}`);
      assert.equal(await entry.getAttribute('enterkeyhint'), 'done');
      await entry.tap();
      await until(page, 'the game\'s field to take the focus', (d) => d.objects.input.focused === true, 5000);
      await entry.fill(name + 'xyz');  // the field takes no more than a name may hold
      await until(page, 'the typed text in the game\'s field', (d) => d.objects.input.text === name, 5000,
                  (d) => JSON.stringify(d.objects.input));
      assert.equal(await entry.inputValue(), name);
      await saveScreenshot(page, 'mends-name-typed.png');
      await entry.press('Enter');
      const dump = await until(page, 'the name stored', (d) => d.prefs.UserName === name, 5000,
                               (d) => JSON.stringify([d.prefs.UserName, d.objects.input]));
      assert.equal(dump.objects.input.text, '', 'the field is cleared');
      assert.equal(dump.objects.input.focused, false, 'Enter ends the edit');
      assert.equal(await entry.evaluate((el) => document.activeElement === el), false, 'the keyboard closes');
      assert.equal(dump.objects.playerName.text, name);
      noProblems('typing a name');
    });

    await step('after a reload the name is on the board, in the player\'s own row', async () => {
      await page.reload();
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await closeDailyPanel(page);
      const dump = await openLeaderboard(page);
      const rank = dump.objects.leaderboardScreen.LevelRace.playerRank;
      assert.equal(dump.objects[rowLabel('nameText', rank)].text, name);
      assert.equal(dump.objects[rowLabel('posText', rank)].text, rank === 6 ? '6th' : `${rank}`);
      await saveScreenshot(page, 'mends-leaderboard.png');
      await touch(page, 'leaderboardCloseButton');
      await until(page, 'the leaderboard to close', (d) => !d.objects.leaderboardScreen.activeInHierarchy, 5000);
      await page.waitForFunction(() => getComputedStyle(document.getElementById('offramp-text-entry')).display === 'none',
                                 null, { timeout: 5000 });
      noProblems('the board after a reload');
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
