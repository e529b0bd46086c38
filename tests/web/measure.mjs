// Measures the site as a player's browser gets it, by hand after
// tools/build-web: the gzip size of the game's .js and .wasm, and the CPU the
// page takes in attract mode (the browser's own task time over ten seconds,
// in headless Chromium without a GPU). Prints; asserts nothing.
//   node tests/web/measure.mjs [SITE_DIR]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { idle } from './boards.mjs';
import { launchBrowser, openGame, serveSite, site, sleep, waitForBoard } from './browser.mjs';

const root = path.resolve(process.argv[2] ?? site);
let total = 0;
for (const name of ['riverstep.js', 'riverstep.wasm']) {
  const bytes = fs.readFileSync(path.join(root, name));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${name}: ${bytes.length} bytes, ${gzipped} gzipped`);
}
console.log(`.js + .wasm gzipped: ${total} bytes (${(total / 1024).toFixed(1)} KiB)`);

const server = await serveSite(root);
const chromium = await launchBrowser();
try {
  const { page } = await openGame(chromium.browser, server.url, { width: 800, height: 600 });
  await waitForBoard(page, idle);
  await sleep(2000);
  const seconds = 10;
  const before = await page.metrics();
  const ticksBefore = await page.evaluate(() => Module._webTicksRun());
  await sleep(seconds * 1000);
  const after = await page.metrics();
  const ticks = (await page.evaluate(() => Module._webTicksRun())) - ticksBefore;
  const share = (key) => ((100 * (after[key] - before[key])) / seconds).toFixed(1);
  console.log(`attract mode over ${seconds} s: ${ticks} ticks; the page's main thread busy ${share('TaskDuration')} %` +
              ` (script ${share('ScriptDuration')} %, layout ${share('LayoutDuration')} %)`);
} finally {
  await chromium.close();
  server.close();
}
