// The game in a real browser: Debian's chromium, headless, opens the page served from 127.0.0.1;
// real input events draw the fish's every step and confirm it (tests/e2e/follow_playthrough.qzs,
// the script the desktop play-through uses), the page is reloaded and the fish is found again
// in the list and the gallery (kept in IndexedDB), a region is coloured, a pinch zooms the
// colouring picture, a stroke is drawn on the free-drawing page and saved, and the page is
// reloaded at once, in the middle of that save. A second, fresh profile shows that the gallery's
// fish came from the first one's storage, its Escape key goes back from the gallery, and a locked
// colouring picture opens once the page has granted its rewarded video.
//   node browser-playthrough.mjs URL OUTDIR [PUPPETEER_DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PagePlayer, parseScript, pixelAt } from './player.mjs';

const [url, outDir, puppeteerDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const { default: puppeteer } = await import(path.resolve(puppeteerDir, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
fs.mkdirSync(outDir, { recursive: true });

// Every wait is on a condition; these bounds only stop a run that hangs, generous enough for a
// loaded two-core machine (a CI runner building and testing at once).
const PATIENCE_MS = 180000;

// The gallery's first card (above the grass, whose green would count).
const GALLERY_CARD = [400, 250, 930, 600];
const green = (c) => c.g > c.r + 60 && c.g > c.b + 60;
const red = (c) => c.r > 180 && c.g < 90 && c.b < 90;
function count(shot, [x0, y0, x1, y1], test) {
  let n = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) n += test(pixelAt(shot, x, y));
  return n;
}
function greenCentreX(shot) {
  let sum = 0, n = 0;
  for (let y = 0; y < 750; ++y) for (let x = 150; x < 1100; ++x) if (green(pixelAt(shot, x, y))) { sum += x; ++n; }
  return n ? sum / n : -1;
}
function differing(a, b, box) {
  return count(a, box, () => false) + (() => {
    let n = 0;
    for (let y = box[1]; y < box[3]; ++y) for (let x = box[0]; x < box[2]; ++x) {
      const p = pixelAt(a, x, y), q = pixelAt(b, x, y);
      n += Math.abs(p.r - q.r) + Math.abs(p.g - q.g) + Math.abs(p.b - q.b) > 30;
    }
    return n;
  })();
}

async function openBrowser(profile) {
  fs.rmSync(profile, { recursive: true, force: true });
  return puppeteer.launch({
    executablePath: process.env.QZ_CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--window-size=1334,750', '--autoplay-policy=no-user-gesture-required'],
    timeout: PATIENCE_MS, protocolTimeout: PATIENCE_MS,
  });
}

async function openGame(browser, log) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width: 1334, height: 750 });
  const events = [];
  await page.exposeFunction('qzTestEvent', (a, b, c) => events.push([a, b, c]));
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('DOMContentLoaded', () => { window.qzdraw.onEvent = (a, b, c) => window.qzTestEvent(a, b, c); });
  });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('PAGE ERROR: ' + e.message));
  const player = new PagePlayer(page, outDir, events);
  const load = async () => {
    events.length = 0;
    const started = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: PATIENCE_MS });
    await page.waitForFunction('window.qzdraw && window.qzdraw.ready', { timeout: PATIENCE_MS });
    await player.init();
    return Date.now() - started;
  };
  return { page, player, events, load };
}

async function play(player, name) {
  const file = name.includes('/') ? name : path.join(here, name);
  await player.run(parseScript(fs.readFileSync(file, 'utf8')), path.basename(file));
}

const log = [];
const results = [];
async function check(name, body) {
  try { await body(); results.push(['ok', name]); } catch (e) { results.push(['FAIL', name, e.message]); }
}

const browser = await openBrowser(path.join(outDir, 'profile'));
try {
  const game = await openGame(browser, log);
  const firstLoadMs = await game.load();
  await check('the guided drawing is drawn, confirmed and played', async () => {
    await play(game.player, path.join(here, '../e2e/follow_playthrough.qzs'));
    const ev = (a, b, c) => game.events.filter((e) => e[0] === a && e[1] === b && e[2] === c).length;
    assert.equal(ev('level', 'fd_fish', '2'), 1, 'played');
    assert.equal(ev('level', 'fd_fish', '3'), 0, 'not left unfinished');
    const shots = game.player.shots;
    const playing = shots.get('follow-play.png'), walked = shots.get('follow-walk.png');
    const before = greenCentreX(playing), after = greenCentreX(walked);
    assert.ok(Math.abs(before - 667) < 60, `the green fish at the centre (${before})`);
    assert.ok(after < before - 150, `it walked to the finger (${before} -> ${after})`);
    assert.equal(count(shots.get('follow-list-before.png'), [480, 260, 850, 555], green), 0);
    assert.ok(count(shots.get('follow-list.png'), [480, 260, 850, 555], green) > 15000, 'the list shows the green fish');
  });
  // Everything asked to be kept is in IndexedDB before the reload (a save in flight would be kept
  // whole or not at all; this test wants it kept).
  await game.page.waitForFunction('!Module.qzPendingSave()', { timeout: PATIENCE_MS });
  const reloadMs = await game.load();
  await check('after a reload the fish is in the list and the gallery', async () => {
    await play(game.player, 'after-reload.qzs');
    const shots = game.player.shots;
    assert.ok(count(shots.get('reload-list.png'), [480, 260, 850, 555], green) > 15000, 'the list card');
    assert.ok(count(shots.get('reload-gallery.png'), GALLERY_CARD, green) > 10000, 'the gallery');
  });
  await check('a tap colours the region', async () => {
    const shots = game.player.shots;
    assert.ok(!red(pixelAt(shots.get('colour-before.png'), 667, 375)), 'not red before');
    assert.ok(count(shots.get('colour-filled.png'), [620, 340, 720, 410], red) > 3000, 'the wall is red');
  });
  await check('a pinch zooms the colouring picture', async () => {
    const shots = game.player.shots;
    assert.ok(differing(shots.get('colour-filled.png'), shots.get('colour-pinched.png'), [200, 50, 1134, 700]) > 20000);
  });
  await check('a stroke draws on the free-drawing page', async () => {
    const shots = game.player.shots;
    const before = shots.get('free-before.png'), after = shots.get('free-stroke.png');
    // Along the zigzag's first leg, from (300, 300) to (500, 500).
    let changed = 0;
    for (let t = 0.1; t < 0.95; t += 0.05) {
      const x = 300 + 200 * t, y = 300 + 200 * t;
      const p = pixelAt(before, x, y), q = pixelAt(after, x, y);
      changed += Math.abs(p.r - q.r) + Math.abs(p.g - q.g) + Math.abs(p.b - q.b) > 60;
    }
    assert.ok(changed >= 15, `${changed} of 17 points on the stroke changed`);
  });
  await check('a reload during a save keeps what was saved before', async () => {
    await play(game.player, 'save-and-leave.qzs');
    await game.load();  // at once: the free drawing's save may be anywhere on its way
    await play(game.player, 'gallery.qzs');
    assert.ok(count(game.player.shots.get('gallery.png'), GALLERY_CARD, green) > 10000, 'the fish is still there');
  });
  const errors = log.filter((l) => /PAGE ERROR|cannot keep|Aborted/.test(l));
  await check('no page errors', async () => assert.deepEqual(errors, []));
  fs.writeFileSync(path.join(outDir, 'timing.json'), JSON.stringify({ firstLoadMs, reloadMs }, null, 1));
} finally {
  await browser.close();
}

const control = await openBrowser(path.join(outDir, 'profile-fresh'));
try {
  const game = await openGame(control, log);
  await game.load();
  await check('a fresh profile has no fish in the gallery', async () => {
    await play(game.player, 'gallery.qzs');
    assert.equal(count(game.player.shots.get('gallery.png'), GALLERY_CARD, green), 0);
  });
  await check('Escape is the back key', async () => {
    // The home screen's sky, where the gallery has its pale paper.
    const sky = (c) => c.b > c.r + 40;
    assert.ok(!sky(pixelAt(game.player.shots.get('gallery.png'), 900, 730)), 'the gallery first');
    await game.player.run(parseScript('key back\nwait 1.5\nscreenshot after-back.png\n'), 'back');
    assert.ok(sky(pixelAt(game.player.shots.get('after-back.png'), 900, 730)), 'from the gallery back to home');
  });
  await check('a locked picture opens after its rewarded video, granted by the page', async () => {
    await game.load();
    await play(game.player, path.join(here, '../e2e/colouring-unlock.qzs'));
    assert.ok(game.events.some((e) => e.join(' ') === 'level cf_mushroom 1'), 'the mushroom house opened');
  });
} finally {
  await control.close();
}

fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
for (const r of results) console.log(r.join(': '));
const failed = results.filter((r) => r[0] !== 'ok').length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
