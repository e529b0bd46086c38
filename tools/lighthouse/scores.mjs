// Google Lighthouse over the built site, in Debian's Chromium, with the
// mobile preset (Lighthouse's default: a slow phone on a slow network) and
// the desktop preset: prints the four scores of each, what kept a score from
// 100, and the machine's load average, since the performance figure depends
// on how busy the machine is. A benchmark, run by hand; nothing asserts it.
//   node tools/lighthouse/scores.mjs [SITE_DIR] [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

const root = path.resolve(process.argv[2] ?? new URL('../../build/web/site', import.meta.url).pathname);
const runs = Number(process.argv[3] ?? 1);
const Categories = ['performance', 'accessibility', 'best-practices', 'seo'];

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The site served plainly, as any static host would: no compression, no
// caching headers, on a free port of 127.0.0.1 (a secure origin).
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
const url = `http://127.0.0.1:${server.address().port}/`;

const load = () => os.loadavg().map((figure) => figure.toFixed(2)).join(' ');
const presets = [['mobile', undefined], ['desktop', desktopConfig]];
try {
  for (let run = 1; run <= runs; ++run) {
    for (const [preset, config] of presets) {
      // A fresh browser and profile each time: no service worker, no cache.
      const chrome = await chromeLauncher.launch({
        chromePath: '/usr/bin/chromium',
        chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
      });
      try {
        const loadBefore = load();
        const { lhr } = await lighthouse(url, { port: chrome.port, logLevel: 'error', output: 'json' }, config);
        const scores = Categories.map((id) => `${lhr.categories[id].title.toLowerCase()} ${Math.round(lhr.categories[id].score * 100)}`);
        console.log(`${preset} (run ${run}): ${scores.join(', ')}; load average ${loadBefore} before, ${load()} after`);
        const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'];
        console.log(`  ${metrics.map((id) => `${lhr.audits[id].title.toLowerCase()} ${lhr.audits[id].displayValue}`).join(', ')}`);
        for (const id of Categories) {
          for (const ref of lhr.categories[id].auditRefs) {
            const audit = lhr.audits[ref.id];
            if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
              console.log(`  ${id}: ${audit.id} ${Math.round(audit.score * 100)}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
            }
          }
        }
      } finally {
        await chrome.kill();
      }
    }
  }
} finally {
  server.close();
}
