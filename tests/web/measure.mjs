// Measures the site as a player's browser gets it, by hand after
// tools/build-web, in headless Chromium without a GPU: the size of every file
// of the site and their gzip sizes, the page's wake-ups a second, and the CPU
// time of the page's main thread per second of wall time, in attract mode
// and in a game left standing on level 0; then, in headless Chromium and
// Firefox, how long a step's note takes from its key to the speaker as the
// page itself reckons it. Prints; asserts nothing.
//   node tests/web/measure.mjs [SITE_DIR] [RUNS] [PRESSES]
// The CPU time is read from Linux's /proc for the renderer's main thread, so
// other work on the machine does not inflate it; the browser's own task time
// (TaskDuration, wall time) is printed beside it.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { figureAt, idle, levelBoard } from './boards.mjs';
import { pressFor, serveSite, site, sleep, waitForBoard } from './browser.mjs';
import { launchEngine } from './engines.mjs';

const root = path.resolve(process.argv[2] ?? site);
const runs = Number(process.argv[3] ?? 3);
const presses = Number(process.argv[4] ?? 30);
const Seconds = 20;

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
let game = 0;
let whole = 0;
for (const name of fs.readdirSync(root).sort()) {
  const bytes = fs.readFileSync(path.join(root, name));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  whole += gzipped;
  if (/^riverstep\.(js|wasm)$/.test(name)) game += gzipped;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(7)} bytes, ${String(gzipped).padStart(6)} gzipped`);
}
console.log(`.js + .wasm gzipped: ${game} bytes (${kib(game)}); the whole site gzipped: ${whole} bytes (${kib(whole)})`);

// The CPU time (ms) of each renderer's main thread, by process id.
function rendererMainThreads() {
  const times = new Map();
  for (const pid of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const fields = fs.readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      times.set(pid, ((Number(fields[11]) + Number(fields[12])) * 1000) / 100);  // utime + stime, at 100 ticks a second
    } catch {
      // A process that ended meanwhile.
    }
  }
  return times;
}

// Wake-ups: timer and animation-frame callbacks the page runs, counted by
// wrapping the two before the game's script loads.
function countWakeUps() {
  window.wakeUps = 0;
  for (const name of ['setTimeout', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      return original.call(this, function (...args) {
        ++window.wakeUps;
        return callback.apply(this, args);
      }, ...rest);
    };
  }
}

async function measure(engine, url, what, toGame) {
  const page = await engine.open(url, { viewport: { width: 800, height: 600 } });
  try {
    await waitForBoard(page, idle);
    if (toGame) await pressFor(page.key('Enter'), page, levelBoard(0, 3));
    await sleep(2000);
    const before = rendererMainThreads();
    const tasksBefore = (await page.puppeteer.metrics()).TaskDuration;
    const ticksBefore = await page.evaluate(() => Module._webTicksRun());
    await sleep(Seconds * 1000);
    const after = rendererMainThreads();
    const tasks = (await page.puppeteer.metrics()).TaskDuration - tasksBefore;
    const ticks = (await page.evaluate(() => Module._webTicksRun())) - ticksBefore;
    const busiest = Math.max(...[...after].map(([pid, ms]) => ms - (before.get(pid) ?? ms)));
    const share = (ms) => `${((100 * ms) / (Seconds * 1000)).toFixed(2)} %`;
    console.log(`${what} over ${Seconds} s: ${ticks} ticks; the page's main thread used ${share(busiest)} of a core` +
                ` (task time ${share(tasks * 1000)})`);
  } finally {
    await page.close();
  }
}

async function wakeUps(engine, url) {
  const page = await engine.open(url, { viewport: { width: 800, height: 600 }, init: countWakeUps });
  try {
    await waitForBoard(page, idle);
    await sleep(2000);
    const before = await page.evaluate(() => window.wakeUps);
    await sleep(5000);
    const after = await page.evaluate(() => window.wakeUps);
    console.log(`attract mode: ${((after - before) / 5).toFixed(1)} timer and animation-frame wake-ups a second`);
  } finally {
    await page.close();
  }
}

// Installed in a game: the time of every key press (the event's timeStamp),
// and on SDL's path, where the game keeps no such record, when each buffer
// that breaks a silence reaches the speaker. Both are in performance.now()
// milliseconds, the speaker's time as the browser reckons it from
// getOutputTimestamp.
function recordKeysAndSound() {
  if (window.keyTimes) return;
  window.keyTimes = [];
  addEventListener('keydown', (event) => keyTimes.push(event.timeStamp), true);
  window.sdlHeard = [];
  if (Module.webAudio || typeof SDL === 'undefined' || !SDL.audio) return;
  const push = SDL.audio.pushAudio;
  let silent = true;
  SDL.audio.pushAudio = function (pointer, bytes) {
    const context = SDL.audioContext;
    const playTime = Math.max(context.currentTime + SDL.audio.bufferingDelay, SDL.audio.nextPlayTime);
    const first = HEAP16.subarray(pointer >> 1, (pointer + bytes) >> 1).findIndex((sample) => sample !== 0);
    if (first >= 0 && silent) {
      const stamp = context.getOutputTimestamp();
      sdlHeard.push(stamp.performanceTime + (playTime + first / 22050 - stamp.contextTime) * 1000);
    }
    silent = first < 0;
    return push.call(this, pointer, bytes);
  };
}

// The notes heard since the last call, by the game's own record (the worklet)
// or the page's (SDL's path).
const heardSince = (page) => page.evaluate(async () => {
  const sound = Module.soundCounters ? { ...(await Module.soundCounters()), ...(await Module.soundTimes()) } : { path: 'sdl', heard: [] };
  return { path: sound.path, heard: [...(sound.heard ?? []), ...sdlHeard.splice(0)], keys: keyTimes.splice(0) };
});

// The context's rate and latencies, asked once at the end: Firefox waits on
// its audio thread for them.
const contextLatencies = (page) => page.evaluate(() => {
  const context = Module.webAudio?.context ?? SDL.audioContext;
  return { rate: context.sampleRate, base: context.baseLatency, output: context.outputLatency };
});

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

// Steps at random points of the tick across level 0, game after game: for
// each step whose note was heard, the time from its key to the note at the
// speaker.
async function keyToSound(engine, url) {
  const page = await engine.open(url, { viewport: { width: 800, height: 600 } });
  const delays = [];
  let latest;
  try {
    await waitForBoard(page, idle);
    while (delays.length < presses) {
      await pressFor(page.key('Enter'), page, levelBoard(0, 3));
      await page.evaluate(recordKeysAndSound);
      // The start jingle plays out before the first step.
      await sleep(3000);
      await heardSince(page);
      for (let s = 0; s <= 9 && delays.length < presses; ++s) {
        await sleep(200 + Math.random() * 20);
        await pressFor(page.key('Space'), page, figureAt(s));
        await sleep(300);
        latest = await heardSince(page);
        const key = latest.keys[0];
        const heard = latest.heard.find((time) => time >= key);
        if (key !== undefined && heard !== undefined) delays.push(heard - key);
      }
      await pressFor(page.key('Escape'), page, idle).catch(() => {});
    }
    latest = { ...latest, ...(await contextLatencies(page)) };
  } finally {
    await page.close();
  }
  delays.sort((a, b) => a - b);
  const ms = (value) => (value === undefined ? '?' : `${(value * 1000).toFixed(1)} ms`);
  console.log(`${engine.name}, key to sound over ${delays.length} steps (${latest.path}, the context at ${latest.rate} Hz,` +
              ` base latency ${ms(latest.base)}, output latency ${ms(latest.output)}):` +
              ` median ${percentile(delays, 50).toFixed(1)} / p90 ${percentile(delays, 90).toFixed(1)}` +
              ` / max ${delays[delays.length - 1].toFixed(1)} ms`);
}

const server = await serveSite(root);
const chromium = await launchEngine('chromium');
try {
  await wakeUps(chromium, server.url);
  for (let run = 1; run <= runs; ++run) await measure(chromium, server.url, `attract mode, run ${run}`, false);
  await measure(chromium, server.url, 'a game standing on level 0', true);
  await keyToSound(chromium, server.url);
} finally {
  await chromium.close();
}
const firefox = await launchEngine('firefox');
try {
  await keyToSound(firefox, server.url);
} finally {
  await firefox.close();
  server.close();
}
