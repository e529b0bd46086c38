// The three browser engines the page is played in, each from Debian's
// packages, behind one small interface so that one play test runs in all:
//   chromium  Chromium, headless, through puppeteer-core over the DevTools protocol;
//   firefox   Firefox ESR, headless, through puppeteer-core over WebDriver BiDi;
//   webkit    WebKitGTK's MiniBrowser under Xvfb, through WebKitWebDriver and
//             selenium-webdriver over W3C WebDriver (WebKit is every browser
//             on an iPhone or iPad).
// Firefox and WebKit play their sound into a PulseAudio server of the test's
// own with a null sink, since the machine may have no sound card; Chromium
// headless has its own silent output.
//
// What each driver can and cannot do is in `can`; a test that needs what an
// engine lacks says so where it skips or works around it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder } from 'selenium-webdriver';

import { sleep, waitFor } from './browser.mjs';

export const EngineNames = ['chromium', 'firefox', 'webkit'];

// The keys the tests press, by KeyboardEvent.code, as WebDriver names them:
// \uE006 is the main Return key, \uE007 the keypad's Enter.
const WebDriverKeys = {
  Space: ' ',
  ControlLeft: '\uE009',
  AltLeft: '\uE00A',
  Enter: '\uE006',
  NumpadEnter: '\uE007',
  Escape: '\uE00C',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
};

// Collects what the page reports as going wrong, for a driver that has no
// events for it; installed as soon as a page has loaded.
function collectErrors() {
  if (window.pageErrors) return;
  window.pageErrors = [];
  addEventListener('error', (event) => pageErrors.push(`page error: ${event.message}`));
  addEventListener('unhandledrejection', (event) => pageErrors.push(`page error: ${event.reason}`));
  const consoleError = console.error;
  console.error = (...parts) => {
    pageErrors.push(`console error: ${parts.join(' ')}`);
    consoleError.apply(console, parts);
  };
}

function temporaryDirectory(what) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `riverstep-${what}-`));
}

// Starts a program the test owns and stops it (and only it) at the end.
function startProgram(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  let standardError = '';
  child.stderr?.on('data', (data) => { standardError += data; });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  child.on('error', (error) => { standardError += `${error.message}\n`; });
  return {
    child,
    output: () => standardError,
    running: () => child.exitCode === null && child.signalCode === null,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await Promise.race([ended, sleep(5000)]);
    },
  };
}

// A sound server with no sound card: PulseAudio with a null sink, in a
// directory of its own, reached through PULSE_SERVER.
async function startSoundServer() {
  const home = temporaryDirectory('pulse');
  const socket = path.join(home, 'native');
  const server = startProgram('pulseaudio', [
    '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '--disable-shm=yes', '-n',
    '--load=module-null-sink sink_name=silence', `--load=module-native-protocol-unix socket=${socket}`,
  ], { env: { ...process.env, HOME: home, XDG_RUNTIME_DIR: home, XDG_CONFIG_HOME: home } });
  await waitFor('PulseAudio to listen', async () => fs.existsSync(socket) || !server.running(), 10000);
  if (!server.running()) throw new Error(`PulseAudio did not start: ${server.output()}`);
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    stop: async () => {
      await server.stop();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// An X server for the one engine that needs a display; it picks a free
// display number itself and writes it to a pipe.
async function startDisplay() {
  const server = startProgram('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                              { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let number = '';
  server.child.stdio[3].on('data', (data) => { number += data; });
  await waitFor('Xvfb to start', async () => number.includes('\n') || !server.running(), 10000);
  if (!server.running()) throw new Error(`Xvfb did not start: ${server.output()}`);
  return { display: `:${number.trim()}`, stop: server.stop };
}

async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// A page driven through puppeteer-core, in Chromium or Firefox.
function puppeteerPage(page, errors, keyName) {
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    key: (code) => ({ down: () => page.keyboard.down(keyName(code)), up: () => page.keyboard.up(keyName(code)) }),
    touch: (x, y) => ({ down: () => page.touchscreen.touchStart(x, y), up: () => page.touchscreen.touchEnd() }),
    tap: (x, y) => page.touchscreen.tap(x, y),
    pointer: (x, y) => ({
      down: async () => {
        await page.mouse.move(x, y);
        await page.mouse.down();
      },
      up: () => page.mouse.up(),
    }),
    click: (x, y) => page.mouse.click(x, y),
    screenshot: (file) => page.screenshot({ path: file }),
    reload: () => page.reload(),
    errors: async () => [...errors],
    close: () => page.close(),
    puppeteer: page,
  };
}

async function openPuppeteerPage(browser, url, { viewport, init }, keyName) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.setViewport(viewport);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url);
  return puppeteerPage(page, errors, keyName);
}

// Debian's Chromium, headless, in a profile of its own that nothing outside
// the test reaches; root needs --no-sandbox. Sound plays without a gesture so
// that attract mode's silence is measured, not the browser's.
async function launchChromium() {
  const profile = temporaryDirectory('chromium');
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    ],
  });
  return {
    name: 'chromium',
    can: {
      // Touch screens are emulated whole: touch events, a coarse pointer, maxTouchPoints.
      emulateTouch: true,
      touch: true,
      keypadEnter: true,
      // Any viewport size and device pixel ratio.
      viewport: true,
      devicePixelRatio: true,
      // Scripts run before the page's own (evaluateOnNewDocument).
      initBeforeLoad: true,
    },
    browser,
    open: (url, options) => openPuppeteerPage(browser, url, options, (code) => code),
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Debian's Firefox ESR, headless, in a fresh profile; puppeteer-core speaks
// WebDriver BiDi to it. Web Audio needs a sound server and may start without
// a gesture.
async function launchFirefox() {
  const sound = await startSoundServer();
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      headless: true,
      env: { ...process.env, ...sound.env },
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
    });
  } catch (error) {
    await sound.stop();
    throw error;
  }
  return {
    name: 'firefox',
    can: {
      // Touch actions send real touch and pointer events, but the page is not
      // a touch screen to itself: no coarse pointer, maxTouchPoints 0.
      emulateTouch: false,
      touch: true,
      keypadEnter: true,
      viewport: true,
      devicePixelRatio: true,
      initBeforeLoad: true,
    },
    browser,
    open: (url, options) => openPuppeteerPage(browser, url, options, (code) => WebDriverKeys[code]),
    close: async () => {
      await browser.close();
      await sound.stop();
    },
  };
}

// WebKitGTK's MiniBrowser under Xvfb, driven by WebKitWebDriver over W3C
// WebDriver: one window, which each page replaces.
async function launchWebKit() {
  const stops = [];
  const stopAll = async () => {
    for (const stop of stops.reverse()) await stop();
  };
  try {
    const display = await startDisplay();
    stops.push(display.stop);
    const sound = await startSoundServer();
    stops.push(sound.stop);
    const port = await freePort();
    const env = { ...process.env, DISPLAY: display.display, ...sound.env };
    const driverProgram = startProgram('WebKitWebDriver', [`--port=${port}`], { env });
    stops.push(driverProgram.stop);
    const serverUrl = `http://127.0.0.1:${port}`;
    await waitFor('WebKitWebDriver to listen', async () => {
      if (!driverProgram.running()) throw new Error(`WebKitWebDriver ended: ${driverProgram.output()}`);
      return fetch(`${serverUrl}/status`).then((response) => response.ok, () => false);
    });
    const miniBrowser = fs.readdirSync('/usr/lib', { withFileTypes: true })
      .map((entry) => path.join('/usr/lib', entry.name, 'webkit2gtk-4.1/MiniBrowser'))
      .find((file) => fs.existsSync(file));
    if (!miniBrowser) throw new Error('no MiniBrowser of WebKitGTK 4.1 under /usr/lib');
    const driver = await new Builder().usingServer(serverUrl).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--autoplay-policy=allow'] },
    }).build();
    stops.push(() => driver.quit());
    return {
      name: 'webkit',
      can: {
        // WebDriver's pointer actions here are a mouse only; the page gets no
        // touch events.
        emulateTouch: false,
        touch: false,
        // Both WebDriver Enter keys reach the page as code "Enter".
        keypadEnter: false,
        // The window is not made narrower than its toolbar (447 pixels), and
        // the device pixel ratio stays 1: the layouts are laid out in a frame.
        viewport: false,
        devicePixelRatio: false,
        // Nothing runs before the page's own scripts: set-up runs once it has loaded.
        initBeforeLoad: false,
      },
      driver,
      open: (url, options) => openWebDriverPage(driver, url, options),
      close: stopAll,
    };
  } catch (error) {
    await stopAll();
    throw error;
  }
}

async function openWebDriverPage(driver, url, { init }) {
  const evaluate = (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  const actions = () => driver.actions();
  const pointerAt = (x, y) => actions().move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  const load = async () => {
    await waitFor('the page to load', () => evaluate(() => document.readyState === 'complete').catch(() => false));
    await evaluate(collectErrors);
    if (init) await evaluate(init);
  };
  await driver.get(url);
  await load();
  return {
    evaluate,
    key: (code) => ({
      down: () => actions().keyDown(WebDriverKeys[code]).perform(),
      up: () => actions().keyUp(WebDriverKeys[code]).perform(),
    }),
    pointer: (x, y) => ({ down: () => pointerAt(x, y).press().perform(), up: () => actions().release().perform() }),
    click: (x, y) => pointerAt(x, y).press().release().perform(),
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
    reload: async () => {
      await driver.navigate().refresh();
      await load();
    },
    errors: () => evaluate(() => window.pageErrors ?? ['the page lost its error collector']),
    close: async () => {
      await driver.actions().clear();
      await driver.get('about:blank');
    },
  };
}

const Launchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

export function launchEngine(name) {
  return Launchers[name]();
}
