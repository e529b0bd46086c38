// The web build played as a person plays it, in each of the three browser
// engines (engines.mjs): the keyboard, the on-screen buttons, a gamepad, the
// face read back from the canvas at the segment seeds, the sound counted by
// the game's audio callback; then the page around the game (layouts, full
// screen, the screen kept awake) and the site as an app (installable, offline,
// updated). Run by tools/check-web with node's test runner; one engine alone
// with --test-name-pattern (e.g. --test-name-pattern=webkit).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  attractAfterGame, drifting, figureAt, idle, levelBoard, onGoalBank, selfTest,
} from './boards.mjs';
import {
  counters, gameStarted, pressFor, serveSite, site, sleep, waitFor, waitForBoard, work,
} from './browser.mjs';
import { EngineNames, launchEngine } from './engines.mjs';

const Desktop = { width: 800, height: 600 };
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page of a given size for an engine that cannot size its own viewport:
// the site in a frame of that size.
const framePage = `<!doctype html><link rel="icon" href="icon.png"><body style="margin:0"><iframe id="game" style="border:0"></iframe><script>
  const size = new URLSearchParams(location.search);
  const frame = document.getElementById('game');
  frame.style.width = size.get('width') + 'px';
  frame.style.height = size.get('height') + 'px';
  frame.src = './';
</script>`;

// A page of the same site to leave the game for and come back from.
const awayPage = '<!doctype html><html lang="en"><title>Away</title><link rel="icon" href="icon.png"><a href="./">Back to the game</a></html>';

// axe-core, put into a page to audit it.
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let server;

before(async () => {
  fs.mkdirSync(work, { recursive: true });
  server = await serveSite(site, { '/frame.html': framePage, '/away.html': awayPage });
});

after(() => server?.close());

// Opens the site, runs the test's body, then checks that nothing went wrong
// on the page or on the way to it.
async function withPage(engine, options, body) {
  const page = await engine.open(server.url, options);
  try {
    await body(page);
    assert.deepEqual([...(await page.errors()), ...server.failures.splice(0)], []);
  } finally {
    await page.close();
  }
}

// The middle of an element of the page, in CSS pixels of the viewport.
async function centre(page, id) {
  const box = await page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  }, id);
  return { ...box, x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// The player's first click, on the face: the page makes its sound from then
// on (the worklet's context and its module are made by the first key or
// touch, never at start-up).
async function askForSound(page) {
  const face = await centre(page, 'face');
  await page.click(face.x, face.y);
  await waitFor('the sound to start', async () => (await counters(page)).buffers > 0);
}

// axe's violations on the page as it stands, one line each.
async function axeViolations(page) {
  await page.evaluate((source) => { if (!window.axe) (0, eval)(source); }, axeSource);
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

// The browser's word that the tab is hidden or shown again, as it gives it.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// A gamepad of the standard mapping, as the browser reports one once it is
// used: 17 buttons, set by the test.
function fakeGamepad() {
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
}

// A Screen Wake Lock that keeps a log, in place of the browser's (which a
// headless browser may refuse, and which no test can see hold the screen on).
function fakeWakeLock() {
  window.wakeLockLog = [];
  const wakeLock = {
    request: async (type) => {
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = async () => {
        if (lock.released) return;
        lock.released = true;
        wakeLockLog.push('release');
        lock.dispatchEvent(new Event('release'));
      };
      wakeLockLog.push(`request ${type}`);
      return lock;
    },
  };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, get: () => wakeLock });
}

// Whether the fake lock is held now: requested more often than released.
const wakeLockHeld = (page) => page.evaluate(() => {
  const requests = wakeLockLog.filter((entry) => entry.startsWith('request')).length;
  return requests > wakeLockLog.length - requests;
});

// The page's two ways to sound: the synthesiser in an audio worklet, and
// SDL's emulation where the browser has no AudioWorklet (an insecure page, an
// old browser) or the worklet cannot start.
const withoutAudioWorklet = () => {
  delete window.AudioWorkletNode;
};
const refusingAudioWorklet = () => {
  AudioWorklet.prototype.addModule = () => Promise.reject(new DOMException('refused', 'AbortError'));
};
const soundPaths = [
  { what: 'the audio worklet', path: 'worklet', init: undefined },
  { what: "SDL's emulation where the browser has no AudioWorklet", path: 'sdl', init: withoutAudioWorklet },
  { what: "SDL's emulation where the worklet's script is refused", path: 'sdl', init: refusingAudioWorklet },
];

// The touch layout, as the page picks it on a first touch, for an engine
// whose driver cannot make the page a touch screen.
const showTouchLayout = (page) => page.evaluate(() => window.dispatchEvent(new Event('touchstart')));

// The face fills the window by the largest whole number of device pixels per
// face pixel where a CSS pixel is less than two device pixels, and as far as
// it fits where it is two or more; centred either way; the buttons show on
// touch screens beside or under it; nothing scrolls. scale is device pixels
// per face pixel, at least (where the face fills) or exactly.
const layouts = [
  { name: 'a desktop window', viewport: { width: 800, height: 600 }, scale: 2, buttons: false },
  { name: 'a full HD screen', viewport: { width: 1920, height: 1080 }, scale: 4, buttons: false },
  { name: 'a small window', viewport: { width: 500, height: 300 }, scale: 1, buttons: false },
  { name: 'a high-density laptop', viewport: { width: 1280, height: 800, deviceScaleFactor: 1.5 }, scale: 4, buttons: false },
  { name: 'a phone upright', viewport: Phone, scale: 3, buttons: true },
  { name: 'a phone on its side', viewport: { ...Phone, width: 844, height: 390, isLandscape: true }, scale: 4, buttons: true },
  { name: 'a large phone upright', viewport: { ...Phone, width: 430, height: 932 }, scale: 4, buttons: true },
  { name: 'a large phone on its side', viewport: { ...Phone, width: 932, height: 430, isLandscape: true }, scale: 5, buttons: true },
  { name: 'a phone upright at one device pixel a point', viewport: { ...Phone, deviceScaleFactor: 1 }, scale: 1, buttons: true },
  { name: 'a phone on its side at one device pixel a point', viewport: { ...Phone, width: 844, height: 390, deviceScaleFactor: 1, isLandscape: true }, scale: 1, buttons: true },
  { name: 'a tablet', viewport: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scale: 4, buttons: true },
];

// What the layout test measures, in the page or in the page in a frame.
function measureLayout(inFrame) {
  const win = inFrame ? document.getElementById('game').contentWindow : window;
  const doc = win.document;
  const rect = (id) => {
    const r = doc.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  return {
    ratio: win.devicePixelRatio,
    viewport: { width: win.innerWidth, height: win.innerHeight },
    face: rect('face'),
    stage: rect('stage'),
    start: rect('start'),
    step: rect('step'),
    help: rect('help'),
    about: rect('about'),
    keys: rect('keys'),
    taps: rect('taps'),
    version: rect('version'),
    fullscreen: rect('fullscreen'),
    scrolls: doc.documentElement.scrollWidth > win.innerWidth || doc.documentElement.scrollHeight > win.innerHeight,
    rendering: win.getComputedStyle(doc.getElementById('face')).imageRendering,
    background: win.getComputedStyle(doc.body).backgroundColor,
  };
}

for (const name of EngineNames) {
  describe(name, () => {
    let engine;
    before(async () => {
      engine = await launchEngine(name);
    });
    after(async () => {
      await engine?.close();
    });

    test('from power-on through level 0 to a death on level 1, then Escape back to attract mode', async () => {
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await waitForBoard(page, selfTest);
        await waitForBoard(page, idle);
        await waitForBoard(page, drifting);

        // Nothing sounds, and no AudioContext is made, before the player
        // does something: making one holds up the page's start.
        const unasked = await counters(page);
        assert.deepEqual({ ...unasked, ticks: 0 }, { ticks: 0, buffers: 0, sounding: 0, path: 'unstarted' });
        assert.equal(await page.evaluate(() => Module.webAudio.context), null, 'no AudioContext before the first key or tap');

        // Attract mode is silent: the synthesiser runs, but every buffer it fills is 0.
        await askForSound(page);
        await sleep(1000);
        const attract = await counters(page);
        assert.ok(attract.buffers > 50, `the audio callback runs in attract mode (${attract.buffers} buffers)`);
        assert.equal(attract.sounding, 0, 'attract mode is silent');

        await pressFor(page.key('Enter'), page, levelBoard(0, 3));
        await waitFor('the start jingle', async () => (await counters(page)).sounding > 0);

        // Level 0 is all plain stations with no lanes: no step is fatal. Every
        // step key takes its turn.
        const stepKeys = ['Space', 'ControlLeft', 'AltLeft', 'ArrowUp', 'ArrowRight'];
        for (let s = 0; s <= 10; ++s) await pressFor(page.key(stepKeys[s % stepKeys.length]), page, figureAt(s));
        await pressFor(page.key('Space'), page, onGoalBank);
        // After the 75-tick pause, with the cleared level's extra life.
        await waitForBoard(page, levelBoard(1, 4));

        await pressFor(page.key('Space'), page, figureAt(0));
        await pressFor(page.key('Space'), page, figureAt(1));
        await page.screenshot(path.join(work, `${name}-page.png`));
        // Station 2 of level 1 crumbles under a figure that stays half a second.
        await pressFor(page.key('Space'), page, figureAt(2));
        await waitForBoard(page, levelBoard(1, 3));

        // Quit on a page ends the game and its sound, and attract mode follows.
        await pressFor(page.key('Escape'), page, attractAfterGame);
        await sleep(300);
        const quiet = (await counters(page)).sounding;
        await sleep(500);
        assert.equal((await counters(page)).sounding, quiet, 'no sound after Escape');
        await waitForBoard(page, { ...drifting, dark: attractAfterGame.dark });
      });
    });

    test("a game's notes sound on either path, and the worklet's go on while the page is busy", async (t) => {
      for (const row of soundPaths) {
        if (row.init && !engine.can.initBeforeLoad) {
          t.diagnostic(`${row.what}: not made here, nothing runs before the page`);
          continue;
        }
        await withPage(engine, { viewport: Desktop, init: row.init }, async (page) => {
          await waitForBoard(page, idle);
          await pressFor(page.key('Enter'), page, levelBoard(0, 3));
          await waitFor(`${row.what}: the start jingle`, async () => (await counters(page)).sounding > 0);
          const jingle = await counters(page);
          assert.equal(jingle.path, row.path, `${row.what}: the path taken`);
          if (row.path === 'worklet') {
            t.diagnostic(`the worklet's context runs at ${await page.evaluate(() => Module.webAudio.context.sampleRate)} Hz`);
            // The main thread blocked for a quarter of a second, 43 of the
            // synthesiser's buffers: the jingle plays on regardless.
            await page.evaluate(() => {
              const until = performance.now() + 250;
              while (performance.now() < until) {}
            });
            const sounded = (await counters(page)).sounding - jingle.sounding;
            assert.ok(sounded >= 20, `${row.what}: ${sounded} buffers sounded while the main thread was busy`);
          }
          // The jingle over, a level with nothing on it falls silent, and a step is heard.
          let standing;
          await waitFor(`${row.what}: silence while standing`, async () => {
            const before = (await counters(page)).sounding;
            await sleep(300);
            standing = (await counters(page)).sounding;
            return standing === before;
          });
          await pressFor(page.key('Space'), page, figureAt(0));
          await waitFor(`${row.what}: the step's note`, async () => (await counters(page)).sounding > standing);
        });
      }
    });

    test("the keypad's Enter starts a game like Return", async (t) => {
      if (!engine.can.keypadEnter) {
        t.skip("this driver's keypad Enter reaches the page as the main Return key");
        return;
      }
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await waitForBoard(page, idle);
        await pressFor(page.key('NumpadEnter'), page, levelBoard(0, 3));
        await pressFor(page.key('ArrowUp'), page, figureAt(0));
        await pressFor(page.key('Escape'), page, attractAfterGame);
      });
    });

    test('presses faster than the ticks: each press a step, each hold one', async () => {
      // Key events sent in one go, so that all of them fall between two of
      // the game's button samples, as a quick tap and a second press can.
      const rows = [
        { keys: ['down', 'up'], steps: 1, what: 'a tap within one tick is one step' },
        { keys: ['down', 'up', 'down'], steps: 2, what: 'a tap and a press within one tick are two steps' },
        { keys: ['down', 'up', 'down', 'up'], steps: 2, what: 'two taps within one tick are two steps' },
      ];
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await waitForBoard(page, idle);
        for (const row of rows) {
          await pressFor(page.key('Enter'), page, levelBoard(0, 3));
          await page.evaluate((keys) => {
            for (const key of keys) window.dispatchEvent(new KeyboardEvent(`key${key}`, { code: 'Space', key: ' ' }));
          }, row.keys);
          await waitForBoard(page, figureAt(row.steps - 1));
          await sleep(300);
          await waitForBoard(page, figureAt(row.steps - 1), 1000).catch((error) => {
            throw new Error(`${row.what}: ${error.message}`);
          });
          await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keyup', { code: 'Space', key: ' ' })));
          await pressFor(page.key('Escape'), page, attractAfterGame);
        }
      });
    });

    test('the on-screen buttons play the game, with sound from the first tap', async () => {
      // Chromium is a touch screen to the page. Firefox's driver sends real
      // touches, and the first one, on the face, shows the buttons. WebKit's
      // driver has a mouse only: the page is told of a touch, and the buttons
      // are played with the mouse's pointer events, which they take as they
      // take a finger's.
      const viewport = engine.can.viewport ? Phone : Desktop;
      await withPage(engine, { viewport }, async (page) => {
        await gameStarted(page);
        await waitForBoard(page, idle);
        if (!engine.can.emulateTouch) {
          if (engine.can.touch) {
            const face = await centre(page, 'face');
            await page.tap(face.x, face.y);
          } else {
            await showTouchLayout(page);
          }
        }
        const start = await centre(page, 'start');
        const step = await centre(page, 'step');
        for (const [button, box] of [['start', start], ['step', step]]) {
          assert.ok(box.width >= 88 && box.height >= 88, `the ${button} button is shown large`);
        }
        assert.ok(start.x < step.x, 'Start under the left thumb, Step under the right');
        const press = engine.can.touch ? page.touch : page.pointer;

        // A tap lasts a few milliseconds, less than a tick: the game must see it all the same.
        const tap = async ({ x, y }) => {
          const control = press(x, y);
          await control.down();
          await control.up();
        };
        await tap(start);
        await waitForBoard(page, levelBoard(0, 3));
        await waitFor('the start jingle', async () => (await counters(page)).sounding > 0);
        await tap(step);
        await waitForBoard(page, figureAt(0));
        // A finger held on Step is one step, not one a tick.
        await pressFor(press(step.x, step.y), page, figureAt(1));
        await sleep(200);
        await waitForBoard(page, figureAt(1));
        await page.screenshot(path.join(work, `${name}-phone.png`));
      });
    });

    test('a standard gamepad: Start starts, the bottom face button and the d-pad step, Select ends the game', async () => {
      await withPage(engine, { viewport: Desktop, init: fakeGamepad }, async (page) => {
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
      });
    });

    test('after the page stalls for seconds the game resumes where it stood instead of catching up', async () => {
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await waitForBoard(page, idle);
        await pressFor(page.key('Enter'), page, levelBoard(0, 3));
        await pressFor(page.key('Space'), page, figureAt(0));

        // The main thread blocked for three seconds runs no ticks, as a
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
        await pressFor(page.key('Space'), page, figureAt(1));
      });
    });

    test('while the tab is hidden the game and its sound wait', async () => {
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await waitForBoard(page, idle);
        await askForSound(page);
        await setHidden(page, true);
        await sleep(200);
        const { ticks, buffers, sounding } = await counters(page);
        const hidden = { ticks, buffers, sounding };
        await sleep(500);
        const now = await counters(page);
        assert.deepEqual({ ticks: now.ticks, buffers: now.buffers, sounding: now.sounding }, hidden,
                         'no ticks and no audio buffers while hidden');
        await setHidden(page, false);
        await waitFor('the game and the audio to go on', async () => {
          const now = await counters(page);
          return now.ticks > hidden.ticks + 10 && now.buffers > hidden.buffers + 20;
        });
      });
    });

    test('the screen is kept awake during a game, and let sleep in attract mode and while hidden', async () => {
      await withPage(engine, { viewport: Desktop, init: fakeWakeLock }, async (page) => {
        await waitForBoard(page, idle);
        await sleep(200);
        assert.equal(await wakeLockHeld(page), false, 'attract mode lets the screen sleep');
        await pressFor(page.key('Enter'), page, levelBoard(0, 3));
        await waitFor('the wake lock in a game', () => wakeLockHeld(page));
        assert.deepEqual(await page.evaluate(() => wakeLockLog), ['request screen']);

        await setHidden(page, true);
        await waitFor('the wake lock let go while hidden', async () => !(await wakeLockHeld(page)));
        await setHidden(page, false);
        await waitFor('the wake lock again when shown', () => wakeLockHeld(page));

        await pressFor(page.key('Escape'), page, attractAfterGame);
        await waitFor('the wake lock let go in attract mode', async () => !(await wakeLockHeld(page)));
      });
    });

    test('the full-screen button fills the screen and leaves it, and hides where the browser cannot', async (t) => {
      await withPage(engine, { viewport: Desktop }, async (page) => {
        await gameStarted(page);
        const state = () => page.evaluate(() => ({
          full: !!(document.fullscreenElement || document.webkitFullscreenElement),
          label: document.getElementById('fullscreen').textContent,
          focused: document.activeElement?.id ?? '',
        }));
        const button = await centre(page, 'fullscreen');
        assert.ok(button.width > 0, 'the button shows where the Fullscreen API exists');
        await page.click(button.x, button.y);
        await waitFor('full screen, the button saying how to leave it', async () => {
          const now = await state();
          return now.full && now.label === 'Leave full screen';
        });
        assert.notEqual((await state()).focused, 'fullscreen', 'the button leaves Space and Enter to the game');
        const again = await centre(page, 'fullscreen');
        await page.click(again.x, again.y);
        await waitFor('the window again, the button as before', async () => {
          const now = await state();
          return !now.full && now.label === 'Full screen';
        });
      });
      if (!engine.can.initBeforeLoad) {
        t.diagnostic('a browser without the Fullscreen API (an iPhone) is not made here: nothing runs before the page');
        return;
      }
      const withoutFullscreen = () => {
        for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled']) {
          Object.defineProperty(Document.prototype, name, { configurable: true, get: () => false });
        }
      };
      await withPage(engine, { viewport: Phone, init: withoutFullscreen }, async (page) => {
        await gameStarted(page);
        assert.equal((await centre(page, 'fullscreen')).width, 0, 'no button without the Fullscreen API');
      });
    });

    test('the page layout on screens of every size', async () => {
      // An engine that cannot size its viewport lays the page out in a frame
      // of each size, at one device pixel a point.
      const rows = layouts.filter((row) => engine.can.devicePixelRatio || (row.viewport.deviceScaleFactor ?? 1) === 1);
      for (const layout of rows) {
        const where = `${layout.name} (${layout.viewport.width}x${layout.viewport.height})`;
        const inFrame = !engine.can.viewport;
        const url = inFrame ? `${server.url}frame.html?width=${layout.viewport.width}&height=${layout.viewport.height}` : server.url;
        const page = await engine.open(url, { viewport: layout.viewport });
        try {
          await waitFor(`${where}: the game to start`, () => page.evaluate((inFrame) => {
            const win = inFrame ? document.getElementById('game').contentWindow : window;
            return typeof win.Module !== 'undefined' && !!win.Module.calledRun;
          }, inFrame));
          if (layout.buttons && !(engine.can.emulateTouch && layout.viewport.hasTouch)) {
            await page.evaluate((inFrame) => {
              const win = inFrame ? document.getElementById('game').contentWindow : window;
              win.dispatchEvent(new Event('touchstart'));
            }, inFrame);
          }
          const seen = await page.evaluate(measureLayout, inFrame);
          assert.deepEqual(seen.viewport, { width: layout.viewport.width, height: layout.viewport.height }, `${where}: the viewport`);
          const devicePixels = Math.round(seen.face.width * seen.ratio);
          if (seen.ratio >= 2) {
            assert.ok(Math.abs(seen.face.width - seen.stage.width) <= 1 || Math.abs(seen.face.height - seen.stage.height) <= 1,
                      `${where}: the face fills its stage's width or height`);
            assert.ok(devicePixels >= 320 * layout.scale, `${where}: the face is at least ${layout.scale} device pixels a pixel`);
          } else {
            assert.equal(devicePixels, 320 * layout.scale, `${where}: the face is ${layout.scale} device pixels a pixel`);
          }
          assert.ok(Math.abs(seen.face.height * 320 - seen.face.width * 240) <= 320, `${where}: the face keeps its shape`);
          assert.ok(seen.face.left >= seen.stage.left - 0.5 && seen.face.right <= seen.stage.right + 0.5 &&
                    seen.face.top >= seen.stage.top - 0.5 && seen.face.bottom <= seen.stage.bottom + 0.5, `${where}: the face fits`);
          assert.ok(Math.abs(seen.face.left - seen.stage.left - (seen.stage.right - seen.face.right)) <= 1, `${where}: centred`);
          assert.ok(['pixelated', 'crisp-edges'].includes(seen.rendering), `${where}: crisp pixels, not ${seen.rendering}`);
          assert.equal(seen.background, 'rgb(17, 17, 17)', `${where}: a dark background`);
          assert.equal(seen.scrolls, false, `${where}: nothing scrolls`);
          const height = layout.viewport.height;
          assert.ok(seen.help.height > 0 && seen.help.bottom <= height + 0.5, `${where}: the help line shows`);
          const controls = layout.buttons ? seen.taps : seen.keys;
          for (const [what, r] of [['the quick start', seen.about], ['the controls', controls], ['the version', seen.version]]) {
            assert.ok(r.height > 0 && r.top >= seen.face.bottom - 0.5 && r.bottom <= height + 0.5, `${where}: ${what} shows under the face`);
          }
          assert.equal((layout.buttons ? seen.keys : seen.taps).height, 0, `${where}: the controls of the device in hand only`);
          await page.screenshot(path.join(work, `${name}-layout-${layout.viewport.width}x${layout.viewport.height}x${layout.viewport.deviceScaleFactor ?? 1}.png`));
          const shown = (r) => r.width > 0 && r.height > 0;
          assert.equal(shown(seen.start) && shown(seen.step), layout.buttons, `${where}: on-screen buttons on touch screens only`);
          const apart = (a, b) => a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom;
          if (layout.buttons) {
            for (const id of ['start', 'step']) {
              const r = seen[id];
              assert.ok(apart(r, seen.face), `${where}: the ${id} button leaves the face clear`);
              assert.ok(r.bottom <= height && r.bottom > height * 0.6, `${where}: ${id} is under a thumb`);
            }
          }
          if (shown(seen.fullscreen)) {
            const r = seen.fullscreen;
            assert.ok(r.left >= 0 && r.right <= layout.viewport.width && r.bottom <= height + 0.5, `${where}: the full-screen button is on the screen`);
            for (const other of ['face', ...(layout.buttons ? ['start', 'step'] : [])]) {
              assert.ok(apart(r, seen[other]), `${where}: the full-screen button leaves the ${other} clear`);
            }
          }
          assert.deepEqual([...(await page.errors()), ...server.failures.splice(0)], [], where);
        } finally {
          await page.close();
        }
      }
    });

    test('axe finds nothing to fault, at a phone\'s size and a desktop\'s, before and after a game starts', async (t) => {
      const viewports = engine.can.viewport ? [['a phone', Phone], ['a desktop', Desktop]] : [['a desktop', Desktop]];
      if (!engine.can.viewport) t.diagnostic('a phone\'s size is not made here: the window cannot be sized');
      for (const [where, viewport] of viewports) {
        await withPage(engine, { viewport }, async (page) => {
          await gameStarted(page);
          await waitForBoard(page, idle);
          if (viewport.hasTouch && !engine.can.emulateTouch) await showTouchLayout(page);
          assert.deepEqual(await axeViolations(page), [], `${where}, before a game`);
          await pressFor(page.key('Enter'), page, levelBoard(0, 3));
          assert.deepEqual(await axeViolations(page), [], `${where}, in a game`);
        });
      }
    });

    test('after one visit the site plays with the network cut, and a new site is picked up', async () => {
      // A copy of the site on a server of its own, so that cutting it cuts
      // nothing else and the service worker is this origin's alone.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'riverstep-site-'));
      fs.cpSync(site, copy, { recursive: true });
      const own = await serveSite(copy);
      try {
        const page = await engine.open(own.url, { viewport: Desktop });
        try {
          await waitFor('the service worker to take over',
                        () => page.evaluate(() => !!navigator.serviceWorker?.controller), 15000);
          await waitForBoard(page, idle);

          // A new site: another page title and another worker version, as a
          // new build would serve. A returning player gets it without touching
          // anything: the page reloads into it once its worker takes over.
          const oldVersion = /const Version = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1];
          const html = fs.readFileSync(path.join(copy, 'index.html'), 'utf8');
          fs.writeFileSync(path.join(copy, 'index.html'), html.replace('<title>Riverstep</title>', '<title>Riverstep, new</title>'));
          const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
          fs.writeFileSync(path.join(copy, 'sw.js'), worker.replace(oldVersion, 'feedfacefeedface'));
          await page.reload();
          await waitFor('the new site', () => page.evaluate(() => document.title === 'Riverstep, new').catch(() => false), 15000);
          await gameStarted(page);
          await waitForBoard(page, idle);
          // The old site's files go once no page of it is left.
          await waitFor('the old site\'s files to go', async () => {
            const kept = (await page.evaluate(() => caches.keys())).filter((key) => key.startsWith('riverstep-'));
            return kept.length === 1 && kept[0] === 'riverstep-feedfacefeedface';
          }, 15000);

          // Offline: the server stops answering; the page reloads and plays.
          own.close();
          await page.reload();
          await gameStarted(page);
          await waitForBoard(page, idle);
          await pressFor(page.key('Enter'), page, levelBoard(0, 3));
          await pressFor(page.key('Space'), page, figureAt(0));
          assert.deepEqual([...(await page.errors()), ...own.failures], []);
        } finally {
          await page.close();
        }
      } finally {
        own.close();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });
    test('a page keeps its own version\'s files for its whole life when a new site takes over during it', async (t) => {
      if (!engine.can.initBeforeLoad) {
        t.skip('the page\'s controller changes are not watched here: nothing runs before the page');
        return;
      }
      // The player comes back over a slow network to a site that has changed
      // since, and plays at once: the old page (the worker's cache) plays,
      // while the new worker's files come in slowly; the new worker takes
      // over during the game, and the page's first key asks for its sound
      // files only then. Every file the page asks for must still be its own
      // version's: the new site's worklet here does not even load.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'riverstep-site-'));
      fs.cpSync(site, copy, { recursive: true });
      const own = await serveSite(copy);
      const watchController = () => {
        window.controllerChanges = 0;
        navigator.serviceWorker?.addEventListener('controllerchange', () => { ++window.controllerChanges; });
      };
      const digest = (data) => crypto.createHash('sha256').update(data).digest('hex');
      const probed = ['index.html', 'riverstep.js', 'riverstep.wasm', 'synth-worklet.js', 'synth.wasm'];
      const oldDigests = Object.fromEntries(probed.map((file) => [file, digest(fs.readFileSync(path.join(copy, file)))]));
      try {
        const page = await engine.open(own.url, { viewport: Desktop, init: watchController });
        try {
          await waitFor('the service worker to take over',
                        () => page.evaluate(() => !!navigator.serviceWorker?.controller), 15000);
          await page.reload();
          await gameStarted(page);
          await waitForBoard(page, idle);

          const oldVersion = /const Version = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1];
          const edit = (file, change) => fs.writeFileSync(path.join(copy, file), change(fs.readFileSync(path.join(copy, file), 'utf8')));
          edit('index.html', (html) => html.replace('<title>Riverstep</title>', '<title>Riverstep, new</title>'));
          edit('riverstep.js', (js) => `${js}\n// the new site\n`);
          edit('synth-worklet.js', (js) => `throw new Error('the new site\\'s worklet');\n${js}`);
          edit('sw.js', (js) => js.replace(oldVersion, 'feedfacefeedface'));
          own.slow(2000);

          await page.reload();
          await gameStarted(page);
          assert.equal(await page.evaluate(() => document.title), 'Riverstep', 'the old site, from the worker');
          // Touched before the new worker takes over, with no key yet: a
          // pointer went down on the page, away from the game.
          await page.evaluate(() => window.dispatchEvent(new Event('pointerdown')));
          await waitFor('the new worker to take over', () => page.evaluate(() => window.controllerChanges === 1), 30000);
          assert.equal(await page.evaluate(() => document.title), 'Riverstep', 'the touched page stays');

          await pressFor(page.key('Enter'), page, levelBoard(0, 3));
          await waitFor('the start jingle, from the page\'s own worklet', async () => (await counters(page)).sounding > 0, 20000);
          assert.equal((await counters(page)).path, 'worklet');
          const fetched = await page.evaluate(async (files) => {
            const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
            const digests = {};
            for (const file of files) digests[file] = hex(await crypto.subtle.digest('SHA-256', await (await fetch(file)).arrayBuffer()));
            return digests;
          }, probed);
          assert.deepEqual(fetched, oldDigests, 'the page\'s late requests get its own version\'s files');
          await pressFor(page.key('Space'), page, figureAt(0));

          // The next load is the new site, and the old site's files go.
          own.slow(0);
          await page.reload();
          await waitFor('the new site', () => page.evaluate(() => document.title === 'Riverstep, new').catch(() => false), 15000);
          await waitFor('the old site\'s files to go', async () => {
            const kept = (await page.evaluate(() => caches.keys())).filter((key) => key.startsWith('riverstep-'));
            return kept.length === 1 && kept[0] === 'riverstep-feedfacefeedface';
          }, 15000);
          // The new site's worklet does not load: its page falls back to SDL's path, by design of this copy.
          const errors = (await page.errors()).filter((error) => !error.includes('the new site'));
          assert.deepEqual([...errors, ...own.failures], []);
        } finally {
          await page.close();
        }
      } finally {
        own.close();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });
  });
}

describe('chromium as an app', () => {
  let engine;
  before(async () => {
    engine = await launchEngine('chromium');
  });
  after(async () => {
    await engine?.close();
  });

  test('back and forward: the page comes back from the back/forward cache with its game where it was', async () => {
    const watchShows = () => {
      window.shows = [];
      addEventListener('pageshow', (event) => window.shows.push({ persisted: event.persisted, ticks: window.Module?.calledRun ? Module._webTicksRun() : 0 }));
    };
    await withPage(engine, { viewport: Desktop, init: watchShows }, async (page) => {
      const devtools = await page.puppeteer.createCDPSession();
      await devtools.send('Page.enable');
      const notRestored = [];
      devtools.on('Page.backForwardCacheNotUsed', (event) => notRestored.push(event.notRestoredExplanations.map((e) => e.reason)));
      await gameStarted(page);
      await waitForBoard(page, idle);
      await pressFor(page.key('Enter'), page, levelBoard(0, 3));
      await pressFor(page.key('Space'), page, figureAt(0));
      await pressFor(page.key('Space'), page, figureAt(1));
      await askForSound(page);

      await page.puppeteer.goto(`${server.url}away.html`);
      await sleep(2000);
      await page.puppeteer.goBack();
      assert.deepEqual(notRestored, [], 'the back/forward cache kept the page');
      const shows = await page.evaluate(() => window.shows);
      assert.deepEqual(shows.map((show) => show.persisted), [false, true], 'shown again from the cache');
      // Away for two seconds, a hundred ticks: the game paused, as while hidden, and resumes where it stood.
      await sleep(500);
      const ran = (await counters(page)).ticks - shows[1].ticks;
      assert.ok(ran > 5 && ran < 60, `${ran} ticks ran in the half second after coming back`);
      await waitForBoard(page, figureAt(1));
      const heard = (await counters(page)).sounding;
      await pressFor(page.key('Space'), page, figureAt(2));
      await waitFor('the step\'s note', async () => (await counters(page)).sounding > heard);
    });
  });

  test('the manifest has no installability errors and crisp icons of 192 and 512 pixels', async () => {
    await withPage(engine, { viewport: Phone }, async (page) => {
      await gameStarted(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const devtools = await page.puppeteer.createCDPSession();
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await devtools.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const fields = JSON.parse(manifest.data);
      assert.ok(['fullscreen', 'standalone'].includes(fields.display), `display ${fields.display}`);
      assert.equal(fields.theme_color, '#60c070', 'the theme colour is the face\'s bank');
      assert.equal(fields.background_color, '#e0f0d0', 'the background colour is the face\'s water');

      // Each icon at its size, every face pixel a square block of one colour.
      const icons = await page.evaluate(async (icons) => Promise.all(icons.map(async ({ src, sizes }) => {
        const image = await createImageBitmap(await (await fetch(src)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = new Uint32Array(context.getImageData(0, 0, image.width, image.height).data.buffer);
        const block = image.width / 64;
        let blurred = 0;
        for (let y = 0; y < image.height; ++y) {
          for (let x = 0; x < image.width; ++x) {
            if (pixels[y * image.width + x] !== pixels[(y - (y % block)) * image.width + (x - (x % block))]) ++blurred;
          }
        }
        return { sizes, width: image.width, height: image.height, blurred };
      })), fields.icons);
      assert.deepEqual(icons, [
        { sizes: '192x192', width: 192, height: 192, blurred: 0 },
        { sizes: '512x512', width: 512, height: 512, blurred: 0 },
      ]);
      const head = await page.evaluate(() => ({
        touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
        capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
        title: document.querySelector('meta[name="apple-mobile-web-app-title"]')?.content,
      }));
      assert.deepEqual(head, { touchIcon: 'icon-192.png', capable: 'yes', title: 'Riverstep' }, 'the tags iOS reads');
    });
  });
});
