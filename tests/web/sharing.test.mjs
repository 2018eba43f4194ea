// Shared boards on a phone: a link opens its board from the page's fragment and the board is
// played for no life, a pasted code that is not one is refused on the Made panel, and the board
// editor keeps every frame's check within its slice, and every edit's redraw short, at 4x CPU
// throttling while the player makes a large board. Screenshots at 412 x 915: the editor with an
// impossible board (its culprit marked), a valid one and a large one, the share panel, a shared
// board's card.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { webDir, serve, state, until, watchProblems, stepsOf, saveScreenshot, touch, closeDailyPanel,
         skip, freshBrowser } from './harness.mjs';

// tests/levels/shared_boards/small_crossroads.json (offramp-levels share ... --maker Ada): cleared
// by car03, car01, car02 in its minimum of 3.
const kSmallCrossroads = 'ASEJfE9jiZIAAjZH_QWRhNdgFHU';

async function phone(t) {
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // A share sheet that records what it was given, as headless Chromium has none; and the
  // longest stretch the game's frame callback held the page.
  await context.addInitScript(() => {
    window.sharedTexts = [];
    navigator.share = (data) => { window.sharedTexts.push(data.text); return Promise.resolve(); };
    window.longestFrameMs = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((ts) => {
      const start = performance.now();
      cb(ts);
      window.longestFrameMs = Math.max(window.longestFrameMs, performance.now() - start);
    });
  });
  const page = context.pages()[0] || await context.newPage();
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { base, context, page, close, step: stepsOf(t), ...watchProblems(page) };
}

// Touches a free car until it sets off (a touch during the intro zoom is not taken), then waits
// for it to leave the board.
async function tapUntilGone(page, car) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await touch(page, car);
    const started = await until(page, `${car} to set off`, (d) => !d.level.cars[car].active || d.level.cars[car].isMoving, 3000)
      .then(() => true, () => false);
    if (started) break;
  }
  await until(page, `${car} to leave the board`, (d) => !d.level.cars[car].active, 20000,
              (d) => JSON.stringify(d.level.cars[car]));
}

test('a shared link opens its board on a phone: no life spent, the maker\'s card, the Made list', { skip, timeout: 300000 }, async (t) => {
  const { base, page, close, step, noProblems } = await phone(t);
  const shot = (name) => saveScreenshot(page, `web-sharing-${name}.png`);
  try {
    await step('the link opens the board after the splash', async () => {
      await page.goto(`${base}#b=${kSmallCrossroads}`);
      const dump = await until(page, 'the shared board in play', (d) => d.scene.index === 2 && d.instances.SharedRun, 40000);
      assert.equal(dump.objects.LevelNumber.text, 'Made by Ada');
      assert.equal(dump.instances.SharedRun.minimumMoves, 3);
      assert.equal(dump.instances.LivesSystem.currentLives, 5);
      assert.equal(dump.objects.skipNButton.active, false);
      noProblems('opening the link');
    });

    await step('played in its minimum, the card rates it and names its maker', async () => {
      await page.waitForTimeout(1500);  // the intro zoom
      for (const car of ['car03', 'car01', 'car02']) await tapUntilGone(page, car);
      const dump = await until(page, 'the level-complete card', (d) => d.objects.levelCompleteCanvas.activeInHierarchy &&
                               d.objects.dailyResultText.activeInHierarchy, 20000);
      assert.equal(dump.objects.levelCompleteCanvasTitle.text, 'Shared board');
      assert.equal(dump.objects.levelCompleteStats.text, 'Made by Ada  ·  3 moves');
      assert.equal(dump.objects.dailyResultText.text, 'Minimum 3  ·  you: 3');
      assert.equal(dump.instances.GameManager.levelStars, 3);
      assert.equal(dump.instances.LivesSystem.currentLives, 5);
      assert.equal(dump.prefs._ActiveLevel, undefined, 'the table\'s progress is untouched');
      await page.waitForTimeout(1500);  // the stars come in one by one
      await shot('card');
    });

    await step('Home leads to the map, whose Made panel lists the board with the best', async () => {
      await touch(page, 'NextButton');
      await until(page, 'the map', (d) => d.scene.index === 1, 30000);
      await closeDailyPanel(page);
      await touch(page, 'madeButton');
      const dump = await until(page, 'the Made panel', (d) => d.objects.madePanel.activeInHierarchy, 10000);
      assert.equal(dump.objects.madeRowText1.text, 'Ada  ·  best 3 moves, 3 stars');
      assert.match(dump.prefs.Made_1, new RegExp(`\\t3\\t3\\tAda\\t${kSmallCrossroads}$`));
    });

    await step('a pasted text that is no code is refused on the panel, the map stays', async () => {
      await touch(page, 'madeCodeInput');
      await page.keyboard.insertText('hello there');
      await page.keyboard.press('Enter');
      await touch(page, 'madeOpenButton');
      const dump = await until(page, 'the refusal', (d) => d.objects.madeMessage.text !== '', 10000);
      assert.match(dump.objects.madeMessage.text, /not a board code/);
      assert.equal(dump.scene.index, 1);
      noProblems('the Made panel');
    });
  } finally {
    await close();
  }
});

test('the board editor on a phone: its verdict, its culprit, its share sheet, and no frame held at 4x throttling', { skip, timeout: 420000 }, async (t) => {
  const { base, context, page, close, step, noProblems } = await phone(t);
  const shot = (name) => saveScreenshot(page, `web-editor-${name}.png`);
  const editor = async (what, check) => until(page, what, (d) => d.instances.BoardEditor && check(d.instances.BoardEditor, d), 30000,
                                              (d) => JSON.stringify(d.instances.BoardEditor));
  const tapCell = async (x, y) => {
    await touch(page, `Cell_${x}_${y}`);
    await page.waitForTimeout(150);
  };
  try {
    await step('Make opens the editor', async () => {
      await page.goto(base);
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await closeDailyPanel(page);
      await touch(page, 'makeButton');
      await editor('the editor', (e) => e.verdict === 'empty');
    });

    await step('three cars a tap each make a board that can be cleared', async () => {
      await touch(page, 'editorTemplate1');
      await editor('the crossroads template', (e) => e.cars === 0);
      await tapCell(0, 2);
      await tapCell(2, 0);
      await tapCell(4, 2);
      const dump = await editor('the verdict', (e) => e.cars === 3 && e.verdict === 'clear');
      assert.equal(dump.objects.editorStatus.text, 'Can be cleared in 3 moves.');
    });

    await step('a turn that makes two cars block each other marks the newer one', async () => {
      await touch(page, 'car03');
      const dump = await editor('the impossible verdict', (e) => e.verdict === 'impossible');
      assert.equal(dump.instances.BoardEditor.culprit, 'car03');
      assert.equal(dump.objects.culpritMark.active, true);
      await page.waitForTimeout(300);
      await shot('impossible');
    });

    await step('one more turn mends it; Share hands its link to the share sheet', async () => {
      await touch(page, 'car03');
      await editor('the mended verdict', (e) => e.verdict === 'clear' && e.minimumMoves === 3);
      await page.waitForTimeout(300);
      await shot('valid');
      await touch(page, 'editorShareButton');
      const dump = await until(page, 'the share panel', (d) => d.objects.editorSharePanel.activeInHierarchy, 10000);
      const code = dump.instances.BoardEditor.code;
      assert.match(code, /^[A-Za-z0-9_-]+$/);
      const shared = await page.evaluate(() => window.sharedTexts);
      assert.equal(shared.length, 1);
      assert.ok(shared[0].endsWith(`/index.html?fast-boot#b=${code}`) || shared[0].includes(`#b=${code}`), shared[0]);
      await shot('share');
      await touch(page, 'editorShareClose');
      noProblems('the editor');
    });

    await step('at 4x CPU throttling a large board\'s check and its redraws hold no frame for 50 ms', async () => {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await touch(page, 'editorTemplate4');
      await editor('the town template', (e) => e.cars === 0);
      await page.evaluate(() => { window.longestFrameMs = 0; });
      // A car on every other cell of the town's streets and avenues (a cell with no way off
      // the board is refused).
      const dump0 = await state(page);
      const cells = Object.keys(dump0.objects).filter((n) => /^Cell_\d+_\d+$/.test(n))
        .map((n) => n.split('_').slice(1).map(Number))
        .filter(([x, y]) => (x + y) % 2 === 0);
      for (const [x, y] of cells) await tapCell(x, y);
      const dump = await editor('the large board\'s verdict', (e) => e.verdict !== 'checking' && e.cars >= 20);
      const e = dump.instances.BoardEditor;
      const frame = await page.evaluate(() => window.longestFrameMs);
      // The throttler suspends the page's thread for tens of milliseconds at a time, wherever it
      // is: the control is 2 ms pieces of busy work on the same page, timed the same way.
      const control = await page.evaluate(async () => {
        let longest = 0;
        for (let i = 0; i < 60; ++i) {
          const start = performance.now();
          while (performance.now() - start < 2) { /* busy */ }
          longest = Math.max(longest, performance.now() - start);
          await new Promise((r) => setTimeout(r, 16));
        }
        return longest;
      });
      console.log(`large board: ${e.cars} cars, verdict ${e.verdict}; ${e.checkSlices} check slices, ` +
                  `${e.checkSlicesOver16} over 16 ms, longest ${e.longestCheckMs.toFixed(1)} ms (${e.longestCheckStage}); ` +
                  `${e.edits} edits, ${e.editsOver16} over 16 ms, longest ${e.longestEditMs.toFixed(1)} ms (its redraw ` +
                  `${e.longestRedrawMs.toFixed(1)} ms), the last ` +
                  `building ${e.redrawBuilt} part(s); longest frame ${frame.toFixed(1)} ms; ` +
                  `longest 2 ms control ${control.toFixed(1)} ms (4x throttling)`);
      assert.ok(e.checkSlices >= e.cars, 'the check ran in slices');
      // A slice holds the frame for its own work plus whatever pause the throttler puts in it:
      // never for 50 ms of its own.
      assert.ok(e.longestCheckMs < Math.max(50, control + 16),
                `a check slice held a frame for ${e.longestCheckMs} ms (a 2 ms control: ${control} ms)`);
      assert.ok(e.checkSlicesOver16 * 10 <= e.checkSlices, `${e.checkSlicesOver16} of ${e.checkSlices} slices over 16 ms`);
      // An edit redraws only the vehicle it placed (and its way out), the same way.
      assert.ok(e.redrawBuilt <= 2, `the last edit built ${e.redrawBuilt} parts of the picture`);
      assert.ok(e.longestEditMs < Math.max(50, control + 16),
                `an edit's redraw held a frame for ${e.longestEditMs} ms (a 2 ms control: ${control} ms)`);
      assert.ok(e.editsOver16 * 10 <= e.edits, `${e.editsOver16} of ${e.edits} edits over 16 ms`);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await page.waitForTimeout(300);
      await shot('large');
    });
  } finally {
    await close();
  }
});
