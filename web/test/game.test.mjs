// End to end in the browser: the built page in Chromium as a 360x640 phone at 2x with touch.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, describe, test} from 'node:test';

import {hook, launch, phone, startServer, touchDrag, waitFor} from './browser.mjs';
import {decodePng, distinctColours} from './png.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Opens the page and collects what it reports as errors.
async function open(context, query = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e.stack || e)));
  await page.goto(server.url + query);
  return {page, errors};
}

// Keeps a finger down and circles it around (cx, cy) for `seconds`, so the creature keeps walking.
async function steer(page, cx, cy, seconds, until) {
  const client = await touchDrag(page, cx, cy, cx, cy - 60, {steps: 6, stepMs: 40, hold: true});
  const end = Date.now() + seconds * 1000;
  let angle = 0;
  while (Date.now() < end && !(until && (await until()))) {
    angle += 0.25;
    const x = cx + 70 * Math.sin(angle), y = cy - 70 * Math.cos(angle);
    await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x, y, id: 1}]});
    await new Promise((r) => setTimeout(r, 100));
  }
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

describe('the game in a phone browser', () => {
  test('loads without a console error and draws a first frame that is not flat', async () => {
    const context = await phone(browser);
    const {page, errors} = await open(context);
    await waitFor(page, () => window.tendrils.frames > 10, null, 60000);
    const state = await hook(page);
    assert.equal(state.storage, 'indexeddb', 'progress goes to the browser storage');
    assert.ok(state.firstFrameMs > 0, 'the page noted its first frame');
    const image = decodePng(await page.screenshot());
    assert.equal(image.width, 720, 'drawn at the device pixel ratio');
    assert.ok(distinctColours(image) > 40, `a real picture, not a flat fill (${distinctColours(image)} colours)`);
    assert.deepEqual(errors, []);
    assert.deepEqual(state.errors, []);
    await context.close();
  });

  test('a touch drag starts level 1, a kill follows within 20 s, and sound starts with the first touch', async () => {
    const context = await phone(browser);
    const {page, errors} = await open(context);
    await waitFor(page, () => window.tendrils.frames > 10 && window.tendrils.countdown > 0, null, 60000);
    const audioBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state);
    const before = await hook(page);
    await steer(page, 180, 420, 2);
    const started = await hook(page);
    assert.ok(started.countdown < before.countdown, `the countdown runs (${before.countdown} -> ${started.countdown})`);
    const audioAfter = await page.evaluate(() => Module.SDL2?.audioContext?.state);
    // Headless Chromium runs audio contexts without a gesture, so only the state after the touch says something.
    assert.equal(audioAfter, 'running', `the first touch started the sound (before it: ${audioBefore})`);
    const playStart = (await hook(page)).gameTime;
    await steer(page, 180, 420, 60, async () => {
      const s = await hook(page);
      return s.kills > 0 || s.gameTime - playStart > 20;
    });
    const played = await hook(page);
    assert.ok(played.kills > 0, `a kill within 20 s of play (game time ${played.gameTime - playStart} s)`);
    assert.ok(played.gameTime - playStart <= 20.5);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a hidden page stops the countdown and the game clock, and they go on when it is shown', async () => {
    const context = await phone(browser);
    const {page, errors} = await open(context);
    await waitFor(page, () => window.tendrils.frames > 10 && window.tendrils.countdown > 0, null, 60000);
    await steer(page, 180, 420, 2);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await waitFor(page, () => window.tendrils.paused);
    const hidden = await hook(page);
    await new Promise((r) => setTimeout(r, 3000));
    const later = await hook(page);
    assert.ok(later.frames > hidden.frames, 'frames still run (headless pages keep their animation frames)');
    assert.equal(later.countdown, hidden.countdown, 'the countdown stood still');
    assert.equal(later.gameTime, hidden.gameTime, 'game time stood still');
    const syncsBefore = later.syncs;
    assert.ok(syncsBefore >= 1, 'hiding the page wrote the progress out');
    await setHidden(false);
    await waitFor(page, (t) => !window.tendrils.paused && window.tendrils.gameTime > t + 1, hidden.gameTime);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the coin total survives a page reload', {timeout: 600000}, async () => {
    const context = await phone(browser);
    // The game plays a level by itself (through the same pointer input) until the result pays out.
    const {page, errors} = await open(context, '?autoplay&levels=1&seed=5');
    await waitFor(page, () => window.tendrils.money > 0, null, 480000);
    await waitFor(page, () => window.tendrils.syncs > 0);
    await new Promise((r) => setTimeout(r, 1500));  // the last batch's copy to storage
    const earned = (await hook(page)).money;
    await page.goto(server.url);
    await waitFor(page, () => window.tendrils.frames > 5, null, 60000);
    const reloaded = await hook(page);
    assert.equal(reloaded.storage, 'indexeddb');
    assert.equal(reloaded.money, earned, 'the coins were kept');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a browser that refuses storage plays on in memory and says so', async () => {
    const context = await phone(browser);
    // As in a private window that has no IndexedDB for the page.
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', {value: undefined}));
    const {page, errors} = await open(context);
    await waitFor(page, () => window.tendrils.frames > 10, null, 60000);
    const state = await hook(page);
    assert.equal(state.storage, 'memory');
    assert.match(state.storageProblem, /storage/);
    assert.ok(state.countdown > 0, 'the level is there to play');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('every demo scene opens from the query string', async () => {
    const game = process.env.TENDRILS_NODE_GAME;
    const listed = game ? execFileSync('node', ['--no-experimental-fetch', game, '--list-scenes'], {encoding: 'utf8'}) : '2 WidgetDemo\n';
    const demos = listed.trim().split('\n').map((l) => l.split(' ')[1]).filter((n) => n.endsWith('Demo'));
    assert.ok(demos.length > 0);
    const context = await phone(browser);
    for (const name of demos) {
      const {page, errors} = await open(context, `?scene=${name}&seed=5`);
      await waitFor(page, () => window.tendrils.frames > 5, null, 60000);
      const state = await hook(page);
      assert.equal(state.scene, name);
      assert.ok(distinctColours(decodePng(await page.screenshot())) > 3, `${name} draws something`);
      assert.deepEqual(errors, [], name);
      await page.close();
    }
    await context.close();
  });
});
