// The game in a real browser: Debian's chromium, headless, opens the page served from 127.0.0.1;
// real input events draw the fish's every step and confirm it (tests/e2e/follow_playthrough.qzs,
// the script the desktop play-through uses), the page is reloaded and the fish is found again
// in the list and the gallery (kept in IndexedDB), a region is coloured, a pinch zooms the
// colouring picture, a stroke is drawn on the free-drawing page and saved, and the page is
// reloaded at once, in the middle of that save. A second, fresh profile shows that the gallery's
// fish came from the first one's storage, its Escape key goes back from the gallery, and a locked
// colouring picture opens once the page has granted its rewarded video. Two more take a content
// update from the page's own server: one with a file altered on the server, refused with nothing
// installed; one as built (tests/e2e/update.qzs, as the desktop's update play-through), fetched,
// checked and installed into the IndexedDB-kept directory, the new picture listed and opened.
//   node browser-playthrough.mjs URL OUTDIR PUPPETEER_DIR PACK_DIR UPDATE_DIR
// URL's server serves OUTDIR/update under /update/ (host/web/serve.py).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PagePlayer, parseScript, pixelAt } from './player.mjs';

const [url, outDir, puppeteerDir, packDir, updateDir] = process.argv.slice(2);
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

// The build's content update served under /update/ with this server's addresses, and the
// manifest a pack built for that server holds: the shipped version, listing the assets the pack
// already has as the update has them. Returns that manifest's text and the assets to be fetched.
function serveUpdate() {
  const served = path.join(outDir, 'update');
  fs.cpSync(updateDir, served, { recursive: true });
  const manifest = JSON.parse(fs.readFileSync(path.join(served, 'project.manifest'), 'utf8'));
  const base = new URL('update/', url).href;
  Object.assign(manifest, { versionUrl: base + 'version.json', manifestUrl: base + 'project.manifest', packageUrl: base + 'files/' });
  fs.writeFileSync(path.join(served, 'project.manifest'), JSON.stringify(manifest));
  const header = fs.readFileSync(path.join(here, '../../content/ContentVersions.h'), 'utf8');
  const shippedVersion = header.match(/kShippedContentVersion = "([^"]+)"/)[1];
  const same = (name) => {
    const inPack = path.join(packDir, name);
    return fs.existsSync(inPack) && fs.readFileSync(inPack).equals(fs.readFileSync(path.join(served, 'files', name)));
  };
  const shipped = { ...manifest, version: shippedVersion, assets: manifest.assets.filter((a) => same(a.name)) };
  const fetched = manifest.assets.filter((a) => !same(a.name));
  assert.ok(fetched.length > 0, 'the update brings files the pack does not have');
  return { shipped: JSON.stringify(shipped), served: manifest, fetched };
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

// A fresh profile whose pack names the page's own update server; the page's log from then on.
async function openUpdatingGame(profile, shipped) {
  const browser = await openBrowser(path.join(outDir, profile));
  const game = await openGame(browser, log);
  // Into the preloaded pack, once it is in the page's file system and before the game starts.
  await game.page.evaluateOnNewDocument((manifest) => {
    window.addEventListener('DOMContentLoaded', () => {
      window.Module.onRuntimeInitialized = () => window.Module.FS.writeFile('/pack/data/project.manifest', manifest);
    });
  }, shipped);
  const logStart = log.length;
  await game.load();
  return { browser, game, logged: (text) => log.slice(logStart).some((l) => l.includes(text)) };
}
// Each named file of the writable directory's installed update (null where there is none).
function readInstalled(page, names) {
  return page.evaluate((list) => list.map((name) => {
    try { return btoa(Array.from(Module.FS.readFile('/data/update/' + name), (b) => String.fromCharCode(b)).join('')); }
    catch (e) { return null; }
  }), names);
}

const update = serveUpdate();
const tampered = path.join(outDir, 'update', 'files', update.fetched[0].name);
const genuine = fs.readFileSync(tampered);
fs.writeFileSync(tampered, Buffer.concat([genuine.subarray(0, genuine.length - 1), Buffer.from([genuine[genuine.length - 1] ^ 1])]));
let run = await openUpdatingGame('profile-update-tampered', update.shipped);
try {
  // Its good files may be in place (each is checked on its own), but not the version: the new
  // manifest goes in only once every file of it is.
  await check('an update file that is not as its manifest says is refused, the update not installed', async () => {
    await run.game.player.run(parseScript('wait 3\ntap 817 272\nwait 8\nscreenshot update-refused.png\n'), 'tampered update');
    assert.ok(run.logged('SHA-256 mismatch'), 'the mismatch found');
    assert.ok(!run.logged('Update finished'), 'not reported as installed');
    assert.deepEqual(await readInstalled(run.game.page, [update.fetched[0].name, '.update/project.manifest']), [null, null]);
  });
} finally {
  await run.browser.close();
}
fs.writeFileSync(tampered, genuine);
run = await openUpdatingGame('profile-update', update.shipped);
try {
  await check('a content update is fetched, checked, installed, and its picture opens', async () => {
    await play(run.game.player, path.join(here, '../e2e/update.qzs'));
    assert.ok(run.logged('Update finished'), 'the update finished');
    assert.ok(run.game.events.some((e) => e.join(' ') === 'level fd_bus 1'), 'the bus opened');
    const installed = await readInstalled(run.game.page, update.fetched.map((a) => a.name));
    update.fetched.forEach((asset, i) => {
      assert.ok(installed[i] !== null, `${asset.name} installed`);
      const hash = crypto.createHash('sha256').update(Buffer.from(installed[i], 'base64')).digest('hex');
      assert.equal(hash, asset.sha256, `${asset.name} as served`);
    });
    const kept = await run.game.page.evaluate(() => Module.FS.readFile('/data/update/.update/project.manifest', { encoding: 'utf8' }));
    assert.deepEqual(JSON.parse(kept), update.served, 'the served manifest kept');
  });
} finally {
  await run.browser.close();
}

fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
for (const r of results) console.log(r.join(': '));
const failed = results.filter((r) => r[0] !== 'ok').length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
