// The page's font file, damaged on the way (a cut download, a proxy that changed a byte): the
// page ships no fonts to bake from, so it fetches the file once more by itself and plays, or,
// when that copy is damaged too, says so instead of drawing glyphs from wherever the damage
// points. A visit whose package arrived whole never fetches the file.
//
// Environment: as page.test.mjs (OFFRAMP_WEB_DIR, CHROMIUM, OFFRAMP_WEB_ARTIFACTS).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { webDir, serve, until, watchProblems, saveScreenshot, skip, freshBrowser } from './harness.mjs';

// Where the font file lies in the data package (the loader's own table in offramp.js), and the
// package with one bit of the font's atlas flipped.
function damagedPackage() {
  const loader = readFileSync(join(webDir, 'offramp.js'), 'utf8');
  const at = /"filename":"\/offramp-font\.bin","start":(\d+),"end":(\d+)/.exec(loader);
  assert.ok(at, 'the loader lists the font file');
  const data = Buffer.from(readFileSync(join(webDir, 'offramp.data')));
  const [start, end] = [+at[1], +at[2]];
  data[start + Math.floor((end - start) * 0.7)] ^= 0x04;
  return { data, font: data.subarray(start, end) };
}

// A page whose package arrives damaged; `refetch` answers the page's own fetch of the font.
async function visit(name, refetch) {
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?fast-boot`;
  const { profile, context } = await freshBrowser({ serviceWorkers: 'block' });
  const fetches = [];
  context.on('request', (r) => { if (r.url().endsWith('/offramp-font.bin')) fetches.push(r.url()); });
  if (refetch) {
    const { data } = damagedPackage();
    await context.route('**/offramp.data', (route) => route.fulfill({ body: data, contentType: 'application/octet-stream' }));
    if (refetch !== 'served') await context.route('**/offramp-font.bin', refetch);
  }
  const page = context.pages()[0] || await context.newPage();
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, url, fetches, close, shot: (what) => saveScreenshot(page, `web-font-${name}-${what}.png`) };
}

test('a whole package: the font file is never fetched by itself', { skip, timeout: 120000 }, async () => {
  const { page, url, fetches, close } = await visit('whole', null);
  try {
    await page.goto(url);
    await until(page, 'the menu', (d) => d.scene.index === 1, 30000);
    assert.deepEqual(fetches, []);
  } finally {
    await close();
  }
});

test('a damaged font in the package is fetched again once, and the game plays', { skip, timeout: 120000 }, async () => {
  const { page, url, fetches, close, shot } = await visit('fetched-again', 'served');
  const { noProblems } = watchProblems(page);
  try {
    await page.goto(url);
    const dump = await until(page, 'the menu', (d) => d.scene.index === 1, 30000);
    assert.equal(fetches.length, 1, 'fetched once');
    const said = dump.log.filter((l) => l.text.startsWith('Font: '));
    assert.equal(said.length, 1, JSON.stringify(said));
    assert.equal(said[0].level, 'warning');
    assert.match(said[0].text, /checksum does not match.*fetched again, it is whole/);
    await shot('menu');
    noProblems('the menu after the font was fetched again');
  } finally {
    await close();
  }
});

for (const [what, answer] of [
  ['damaged again', (route) => route.fulfill({ body: damagedPackage().font, contentType: 'application/octet-stream' })],
  ['not found', (route) => route.fulfill({ status: 404, body: 'not found' })],
]) {
  test(`a damaged font fetched again ${what}: the page says why and asks for a reload`, { skip, timeout: 120000 }, async () => {
    const { page, url, fetches, close, shot } = await visit(what.replace(' ', '-'), answer);
    try {
      await page.goto(url);
      await page.waitForSelector('#overlay.failed', { timeout: 30000 });
      const status = await page.textContent('#status');
      assert.match(status, /font arrived damaged, twice\. Check the connection and reload the page; your progress is kept\./);
      assert.match(status, what === 'not found' ? /could not be fetched again/ : /checksum does not match/);
      assert.equal(fetches.length, 1, 'fetched once, not again and again');
      assert.equal(await page.evaluate(() => Module.offrampState()), null, 'the game never started');
      await shot('refused');
    } finally {
      await close();
    }
  });
}
