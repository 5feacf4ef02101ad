// The browser side of bench/web/run-web: the time from opening the page (fresh profile, nothing
// cached, loopback) to its first frame, then the same scripts as bench_web_native played in the
// page with real input, each frame's engine time and canvas time taken by the web host and
// labelled by the scene the game last announced.
//   node browser-frames.mjs URL PUPPETEER_DIR LOADS SCRIPT...
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PagePlayer, parseScript } from '../../tests/web/player.mjs';

const [url, puppeteerDir, loads, ...scripts] = process.argv.slice(2);
const { default: puppeteer } = await import(path.resolve(puppeteerDir, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));

async function fresh() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qz-bench-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QZ_CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--window-size=1334,750'],
  });
  const page = (await browser.pages())[0];
  await page.setViewport({ width: 1334, height: 750 });
  return { browser, page, profile };
}

const firstFrames = [];
for (let i = 0; i < Number(loads); ++i) {
  const { browser, page, profile } = await fresh();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.qzdraw && window.qzdraw.ready', { timeout: 60000 });
  firstFrames.push(await page.evaluate(() => window.qzdraw.firstFrameMs));
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
firstFrames.sort((a, b) => a - b);
console.log(`first frame ms\t${firstFrames.map((v) => v.toFixed(0)).join(' ')}`);

const { browser, page, profile } = await fresh();
const events = [];
await page.exposeFunction('qzBenchEvent', (a, b, c) => events.push([a, b, c]));
await page.evaluateOnNewDocument(() => {
  window.qzBench = { scene: 'start', frames: {} };
  window.addEventListener('DOMContentLoaded', () => {
    window.qzdraw.onEvent = (a, b, c) => { if (a === 'level') window.qzBench.scene = b; window.qzBenchEvent(a, b, c); };
    window.Module.qzFrameDone = (engineMs, presentMs) => {
      const list = (window.qzBench.frames[window.qzBench.scene] ||= []);
      list.push([engineMs, presentMs]);
    };
  });
});
await page.goto(url + (url.includes('?') ? '&' : '?') + 'threads=1', { waitUntil: 'domcontentloaded' });
await page.waitForFunction('window.qzdraw && window.qzdraw.ready', { timeout: 60000 });
const player = new PagePlayer(page, fs.mkdtempSync(path.join(os.tmpdir(), 'qz-bench-shots-')), events);
await player.init();
for (const script of scripts) await player.run(parseScript(fs.readFileSync(script, 'utf8')), script);
const frames = await page.evaluate(() => window.qzBench.frames);
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

const rank = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
for (const [scene, list] of Object.entries(frames).sort()) {
  const total = list.map(([e, p]) => e + p).sort((a, b) => a - b);
  const engine = list.map(([e]) => e).sort((a, b) => a - b);
  const present = list.map(([, p]) => p).sort((a, b) => a - b);
  console.log([scene, total.length, rank(engine, 0.5), rank(engine, 0.99), rank(present, 0.5), rank(present, 0.99),
               rank(total, 0.99), total[total.length - 1]].map((v) => (typeof v === 'number' && !Number.isInteger(v) ? v.toFixed(2) : v)).join('\t'));
}
