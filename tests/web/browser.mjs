// The browser test's machinery that no engine owns: the built site served on
// 127.0.0.1, and the face read back from the page's canvas at the segment
// seeds, as a player sees it. Pages come from engines.mjs; everything here
// works on any of them through page.evaluate.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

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

// A static file server for a site on a free port of 127.0.0.1. Every request
// it could not answer is kept in failures, whichever browser asked. pages
// holds extra pages by path ('/frame.html': html) for the tests' own use.
// close() cuts the network: the port stops answering at once; slow(ms) makes
// every answer from then on come that much later, as over a slow network.
export async function serveSite(root = site, pages = {}) {
  const failures = [];
  const sockets = new Set();
  let delay = 0;
  const server = http.createServer(async (request, response) => {
    if (delay > 0) await sleep(delay);
    const name = new URL(request.url, 'http://localhost').pathname;
    if (pages[name] !== undefined) {
      response.writeHead(200, { 'content-type': contentTypes['.html'] });
      response.end(pages[name]);
      return;
    }
    const file = path.join(root, path.normalize(decodeURIComponent(name.replace(/\/$/, '/index.html'))));
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(root)) {
        failures.push(`HTTP 404: ${name}`);
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(data);
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    failures,
    slow: (ms) => { delay = ms; },
    close: () => {
      server.close();
      for (const socket of sockets) socket.destroy();
    },
  };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(what, condition, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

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

// Counters the game keeps for its tests: the ticks run, and the
// synthesiser's buffers rendered and those that sounded, on whichever path
// the page's sound took ('worklet' or 'sdl').
export function counters(page) {
  return page.evaluate(async () => {
    const sound = await Module.soundCounters();
    return { ticks: Module._webTicksRun(), buffers: sound.buffers, sounding: sound.sounding, path: sound.path };
  });
}

export async function gameStarted(page) {
  await waitFor('the game to start', () => page.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun));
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
