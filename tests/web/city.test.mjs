// The city's feedback on the page, as a phone shows it (412 x 915, touch): level 1 passed by
// touch, then on level 2 a car touched whose way is blocked. The crash marks the car that was
// in the way and makes the phone buzz through navigator.vibrate (stubbed here: headless
// Chromium has no motor, and the stub records what the page asked for). Screenshots of the
// marked blocker and of the level-complete card while its stars arrive go to the artifacts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { webDir, serve, until, watchProblems, stepsOf, saveScreenshot, touch, closeDailyPanel,
         passLevel, skip, freshBrowser } from './harness.mjs';

// Records every navigator.vibrate call the page makes, before any of its scripts run.
function stubVibration() {
  window.offrampVibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value(pattern) {
      window.offrampVibrations.push(Array.isArray(pattern) ? [...pattern] : [pattern]);
      return true;
    },
  });
}

test('a crash on the page marks its blocker and vibrates the phone', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser();
  await context.addInitScript(stubVibration);
  const page = context.pages()[0] || await context.newPage();
  const { noProblems } = watchProblems(page);
  const step = stepsOf(t);
  const vibrations = () => page.evaluate(() => window.offrampVibrations);

  try {
    await step('level 1 passes by touch, and the pass buzzes', async () => {
      await page.goto(url);
      await until(page, 'the menu', (d) => d.scene.index === 1, 40000);
      await closeDailyPanel(page);
      await touch(page, 'playButton');
      const start = await until(page, 'the gameplay scene', (d) => d.scene.index === 2, 30000);
      await until(page, 'the intro zoom to end', (d) => d.time.realtime > start.time.realtime + 1.3, 15000);
      assert.deepEqual(await vibrations(), [], 'nothing buzzed before play');
      await passLevel(page);
      // The card's stars arrive one at a time: the picture is taken while they do.
      await saveScreenshot(page, 'city-level-complete.png');
      const dump = await until(page, 'the pass to buzz', (d) => d.haptics.some((h) => h.cue === 'pass'), 10000);
      const pass = dump.haptics.find((h) => h.cue === 'pass');
      assert.deepEqual((await vibrations()).at(-1), pass.pattern, 'the page vibrated the pass\'s pattern');
      noProblems('level 1');
    });

    await step('on level 2 a blocked car crashes, its blocker is marked and the phone buzzes', async () => {
      await touch(page, 'NextButton');
      let dump = await until(page, 'level 2', (d) => d.scene.index === 2 && d.level && d.level.layout === 'Level 01', 30000);
      const start = dump.time.realtime;
      dump = await until(page, 'the intro zoom to end', (d) => d.time.realtime > start + 1.3, 15000);
      const cars = dump.level.cars;
      const driver = Object.keys(cars).find((c) => cars[c].active && cars[c].carsList.length > 0 &&
                                                   (!cars[c].collider || cars[c].collider.enabled));
      assert.ok(driver, 'level 2 has a car whose way is blocked');
      const before = (await vibrations()).length;
      await touch(page, driver);
      dump = await until(page, 'a blocker to be marked', (d) => Object.keys(d.level.cars).some(
        (c) => d.objects[c] && d.objects[c].CrashMark && d.objects[c].CrashMark.marked), 10000);
      const blocker = Object.keys(dump.level.cars).find((c) => dump.objects[c].CrashMark.marked);
      assert.ok(cars[driver].carsList.includes(blocker), `the marked car ${blocker} stood in ${driver}'s way`);
      await saveScreenshot(page, 'city-crash-blocker.png');
      const crash = dump.haptics.filter((h) => h.cue === 'crash').at(-1);
      assert.ok(crash, 'the crash is in the haptics record');
      const calls = await vibrations();
      assert.ok(calls.length > before, 'navigator.vibrate was called on the crash');
      assert.deepEqual(calls.at(-1), crash.pattern, 'with the crash\'s pattern');
      // The mark goes again by itself.
      await until(page, 'the mark to end', (d) => !d.objects[blocker].CrashMark.marked, 10000);
      noProblems('crash');
    });
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
