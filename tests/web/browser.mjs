// The browser test's machinery: the built site served on 127.0.0.1, Debian's
// Chromium started headless through puppeteer-core, and the face read back
// from the page's canvas at the segment seeds, as a player sees it.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Where tools/build-web puts what the test needs.
const build = new URL('../../build/web/', import.meta.url).pathname;
export const site = path.join(build, 'site');
export const work = path.join(build, 'tests/web/work');
export const seeds = JSON.parse(fs.readFileSync(path.join(build, 'tests/web/segments.json'), 'utf8'));

const BoardTimeout = 10000;

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static file server for the site on a free port of 127.0.0.1.
export async function serveSite(root = site) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
    const file = path.join(root, path.normalize(decodeURIComponent(name)));
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(root)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Debian's Chromium, headless, in a profile of its own that nothing outside
// the test reaches; root needs --no-sandbox. Sound plays without a gesture so
// that attract mode's silence is measured, not the browser's.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'riverstep-chromium-'));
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
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the site, with every error it reports collected in errors.
export async function openGame(browser, url, viewport, beforeLoad) {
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
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  return { page, errors };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The 156 segments as '1' (lit: the canvas is black at the seed) and '0'.
export function readSegments(page) {
  return page.evaluate((seeds) => {
    const canvas = document.getElementById('face');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return seeds.map(([x, y]) => {
      const i = (y * canvas.width + x) * 4;
      return pixels[i] === 0 && pixels[i + 1] === 0 && pixels[i + 2] === 0 ? '1' : '0';
    }).join('');
  }, seeds);
}

// Counters the game keeps for its tests.
export function counters(page) {
  return page.evaluate(() => ({
    ticks: Module._webTicksRun(),
    buffers: Module._webSoundBuffers(),
    sounding: Module._webSoundingBuffers(),
  }));
}

export async function gameStarted(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: BoardTimeout });
}

function describe(states) {
  return 'lit: ' + [...states].flatMap((s, i) => (s === '1' ? [i] : [])).join(' ');
}

// Reads the canvas until it shows the board, so that a slow machine only
// takes longer. A board: what, lit, dark, and someLit (at least one of them).
export async function waitForBoard(page, board, timeout = BoardTimeout) {
  const deadline = Date.now() + timeout;
  let last = '';
  do {
    const states = await readSegments(page);
    const lit = (i) => states[i] === '1';
    if (board.lit.every(lit) && !board.dark.some(lit) && (board.someLit.length === 0 || board.someLit.some(lit))) {
      return;
    }
    last = states;
    await sleep(15);
  } while (Date.now() < deadline);
  throw new Error(`never saw ${board.what}; last canvas ${describe(last)}`);
}

// Holds a control until the board shows, so that even a game that stalls
// samples it, then lets go and leaves the release as long to be sampled.
export async function pressFor(control, page, board) {
  await control.down();
  try {
    await waitForBoard(page, board);
  } finally {
    await control.up();
    await sleep(60);
  }
}

export const key = (page, code) => ({ down: () => page.keyboard.down(code), up: () => page.keyboard.up(code) });
