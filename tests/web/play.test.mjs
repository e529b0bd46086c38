// The web build played in a real headless Chromium as a person plays it: the
// keyboard, the on-screen buttons by touch and a gamepad, the face read back
// from the canvas at the segment seeds, the sound counted by the game's audio
// callback. Run by tools/check-web with node's test runner.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  attractAfterGame, drifting, figureAt, idle, levelBoard, onGoalBank, selfTest,
} from './boards.mjs';
import {
  counters, gameStarted, key, launchBrowser, openGame, pressFor, serveSite, sleep, waitForBoard, work,
} from './browser.mjs';

const Desktop = { width: 800, height: 600 };
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server;
let chromium;

before(async () => {
  fs.mkdirSync(work, { recursive: true });
  server = await serveSite();
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  server?.close();
});

async function waitFor(what, condition, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

test('from power-on through level 0 to a death on level 1, then Escape back to attract mode', async () => {
  const { page, errors } = await openGame(chromium.browser, server.url, Desktop);
  await waitForBoard(page, selfTest);
  await waitForBoard(page, idle);
  await waitForBoard(page, drifting);

  // Attract mode is silent: the callback runs, but every buffer it fills is 0.
  await sleep(1000);
  const attract = await counters(page);
  assert.ok(attract.buffers > 50, `the audio callback runs in attract mode (${attract.buffers} buffers)`);
  assert.equal(attract.sounding, 0, 'attract mode is silent');

  await pressFor(key(page, 'Enter'), page, levelBoard(0, 3));
  await waitFor('the start jingle', async () => (await counters(page)).sounding > 0);

  // Level 0 is all plain stations with no lanes: no step is fatal. Every step
  // key takes its turn.
  const stepKeys = ['Space', 'ControlLeft', 'AltLeft'];
  for (let s = 0; s <= 10; ++s) await pressFor(key(page, stepKeys[s % 3]), page, figureAt(s));
  await pressFor(key(page, 'Space'), page, onGoalBank);
  // After the 75-tick pause, with the cleared level's extra life.
  await waitForBoard(page, levelBoard(1, 4));

  await pressFor(key(page, 'Space'), page, figureAt(0));
  await pressFor(key(page, 'Space'), page, figureAt(1));
  await page.screenshot({ path: path.join(work, 'page.png') });
  // Station 2 of level 1 crumbles under a figure that stays half a second.
  await pressFor(key(page, 'Space'), page, figureAt(2));
  await waitForBoard(page, levelBoard(1, 3));

  // Quit on a page ends the game and its sound, and attract mode follows.
  await pressFor(key(page, 'Escape'), page, attractAfterGame);
  await sleep(300);
  const quiet = (await counters(page)).sounding;
  await sleep(500);
  assert.equal((await counters(page)).sounding, quiet, 'no sound after Escape');
  await waitForBoard(page, { ...drifting, dark: attractAfterGame.dark });

  assert.deepEqual(errors, []);
  await page.close();
});

test('the on-screen buttons play the game by touch, with sound from the first tap', async () => {
  const { page, errors } = await openGame(chromium.browser, server.url, Phone);
  await gameStarted(page);
  await waitForBoard(page, idle);
  const centre = async (id) => {
    const box = await (await page.$(`#${id}`)).boundingBox();
    assert.ok(box && box.width >= 88 && box.height >= 88, `the ${id} button is shown large`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const start = await centre('start');
  const step = await centre('step');
  assert.ok(start.x < step.x, 'Start under the left thumb, Step under the right');

  // A tap lasts a few milliseconds, less than a tick: the game must see it all
  // the same.
  await page.touchscreen.tap(start.x, start.y);
  await waitForBoard(page, levelBoard(0, 3));
  await waitFor('the start jingle', async () => (await counters(page)).sounding > 0);
  await page.touchscreen.tap(step.x, step.y);
  await waitForBoard(page, figureAt(0));
  // A finger held on Step is one step, not one a tick.
  await pressFor({ down: () => page.touchscreen.touchStart(step.x, step.y), up: () => page.touchscreen.touchEnd() },
                 page, figureAt(1));
  await sleep(200);
  await waitForBoard(page, figureAt(1));
  await page.screenshot({ path: path.join(work, 'phone.png') });

  assert.deepEqual(errors, []);
  await page.close();
});

test('a standard gamepad: Start starts, the bottom face button and the d-pad step, Select ends the game', async () => {
  // A gamepad of the standard mapping, as the browser reports one once it is
  // used: 17 buttons, set here by the test.
  const fakeGamepad = () => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const gamepad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0], buttons };
    navigator.getGamepads = () => [gamepad];
    window.holdGamepadButton = (i, down) => {
      buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      gamepad.timestamp += 1;
    };
    window.connectGamepad = () => {
      const event = new Event('gamepadconnected');
      event.gamepad = gamepad;
      window.dispatchEvent(event);
    };
  };
  const { page, errors } = await openGame(chromium.browser, server.url, Desktop, fakeGamepad);
  await gameStarted(page);
  await page.evaluate(() => window.connectGamepad());
  const button = (i) => ({
    down: () => page.evaluate((i) => window.holdGamepadButton(i, true), i),
    up: () => page.evaluate((i) => window.holdGamepadButton(i, false), i),
  });
  await waitForBoard(page, idle);
  await pressFor(button(9), page, levelBoard(0, 3));
  await pressFor(button(0), page, figureAt(0));
  await pressFor(button(12), page, figureAt(1));
  await pressFor(button(15), page, figureAt(2));
  await pressFor(button(8), page, attractAfterGame);

  assert.deepEqual(errors, []);
  await page.close();
});

test('after the page stalls for seconds the game resumes where it stood instead of catching up', async () => {
  const { page, errors } = await openGame(chromium.browser, server.url, Desktop);
  await waitForBoard(page, idle);
  await pressFor(key(page, 'Enter'), page, levelBoard(0, 3));
  await pressFor(key(page, 'Space'), page, figureAt(0));

  // The main thread blocked for three seconds gets no animation frames, as a
  // hidden tab or a sleeping machine; 150 ticks fell due meanwhile.
  const before = (await counters(page)).ticks;
  await page.evaluate(() => {
    const until = performance.now() + 3000;
    while (performance.now() < until) {}
  });
  await sleep(500);
  const ran = (await counters(page)).ticks - before;
  assert.ok(ran > 5 && ran < 60, `${ran} ticks ran in the half second after a 3 s stall`);
  await waitForBoard(page, figureAt(0));
  await pressFor(key(page, 'Space'), page, figureAt(1));

  assert.deepEqual(errors, []);
  await page.close();
});

test('the sound waits while the tab is hidden', async () => {
  const { page, errors } = await openGame(chromium.browser, server.url, Desktop);
  await waitForBoard(page, idle);
  // The browser's word that the tab is hidden or shown again, as it gives it.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

  await setHidden(true);
  await sleep(200);
  const hidden = (await counters(page)).buffers;
  await sleep(500);
  assert.equal((await counters(page)).buffers, hidden, 'no audio buffers while hidden');
  await setHidden(false);
  await waitFor('the audio to go on', async () => (await counters(page)).buffers > hidden + 20);

  assert.deepEqual(errors, []);
  await page.close();
});

// The face fills the window by the largest whole number of device pixels per
// face pixel, centred; the buttons show on touch screens beside or under it;
// nothing scrolls.
const layouts = [
  { name: 'a desktop window', viewport: { width: 800, height: 600 }, scale: 2, buttons: false },
  { name: 'a full HD screen', viewport: { width: 1920, height: 1080 }, scale: 4, buttons: false },
  { name: 'a small window', viewport: { width: 500, height: 300 }, scale: 1, buttons: false },
  { name: 'a high-density laptop', viewport: { width: 1280, height: 800, deviceScaleFactor: 1.5 }, scale: 4, buttons: false },
  { name: 'a phone upright', viewport: Phone, scale: 3, buttons: true },
  { name: 'a phone on its side', viewport: { ...Phone, width: 844, height: 390, isLandscape: true }, scale: 4, buttons: true },
  { name: 'a tablet', viewport: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scale: 4, buttons: true },
];

test('the page layout on screens of every size', async () => {
  for (const layout of layouts) {
    const { page, errors } = await openGame(chromium.browser, server.url, layout.viewport);
    await gameStarted(page);
    const seen = await page.evaluate(() => {
      const rect = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      };
      return {
        ratio: window.devicePixelRatio,
        face: rect('face'),
        stage: rect('stage'),
        start: rect('start'),
        step: rect('step'),
        help: rect('help'),
        scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
        rendering: getComputedStyle(document.getElementById('face')).imageRendering,
        background: getComputedStyle(document.body).backgroundColor,
      };
    });
    const where = layout.name;
    const devicePixels = Math.round(seen.face.width * seen.ratio);
    assert.equal(devicePixels, 320 * layout.scale, `${where}: the face is ${layout.scale} device pixels a pixel`);
    assert.equal(Math.round(seen.face.height * seen.ratio), 240 * layout.scale, `${where}: the face keeps its shape`);
    assert.ok(seen.face.left >= seen.stage.left - 0.5 && seen.face.right <= seen.stage.right + 0.5 &&
              seen.face.top >= seen.stage.top - 0.5 && seen.face.bottom <= seen.stage.bottom + 0.5, `${where}: the face fits`);
    assert.ok(Math.abs(seen.face.left - seen.stage.left - (seen.stage.right - seen.face.right)) <= 1, `${where}: centred`);
    assert.ok(['pixelated', 'crisp-edges'].includes(seen.rendering), `${where}: crisp pixels, not ${seen.rendering}`);
    assert.equal(seen.background, 'rgb(17, 17, 17)', `${where}: a dark background`);
    assert.equal(seen.scrolls, false, `${where}: nothing scrolls`);
    assert.ok(seen.help.height > 0 && seen.help.bottom <= layout.viewport.height + 0.5, `${where}: the help line shows`);
    const shown = (r) => r.width > 0 && r.height > 0;
    assert.equal(shown(seen.start) && shown(seen.step), layout.buttons, `${where}: on-screen buttons on touch screens only`);
    if (layout.buttons) {
      for (const id of ['start', 'step']) {
        const r = seen[id];
        const apart = r.right <= seen.face.left || r.left >= seen.face.right || r.bottom <= seen.face.top || r.top >= seen.face.bottom;
        assert.ok(apart, `${where}: the ${id} button leaves the face clear`);
        assert.ok(r.bottom <= layout.viewport.height && r.bottom > layout.viewport.height * 0.6, `${where}: ${id} is under a thumb`);
      }
    }
    assert.deepEqual(errors, [], where);
    await page.close();
  }
});
