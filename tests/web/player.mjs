// Plays an input script (docs/input-script.md) in the browser page with real input events sent
// through the DevTools protocol: finger 0 as the mouse, a pinch as two touch points. Each input
// goes in before one engine frame, as the desktop's script executor does; waits count engine
// frames (the page's qz_frames), not the wall clock. `screenshot` keeps the canvas's pixels
// (returned by name) and writes them as a PNG into the output folder; `expect-event` looks at the
// host-bridge events the page has seen. `host` lines are not supported (the host answers by itself).
import fs from 'node:fs';
import path from 'node:path';

export function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((line, index) => {
    const words = [];
    const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
    let m;
    while ((m = re.exec(line))) {
      if (m[2] !== undefined && m[2].startsWith('#')) break;
      words.push(m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]);
    }
    if (words.length) commands.push({ line: index + 1, name: words[0], args: words.slice(1) });
  });
  return commands;
}

const FRAME = 1 / 60;
const movesFor = (seconds) => Math.max(1, Math.round(seconds / FRAME));

export class PagePlayer {
  constructor(page, outDir, events) {
    this.page = page;
    this.outDir = outDir;
    this.events = events;  // [a, b, c] triples the page reported, in order
    this.shots = new Map();
    this.fingerDown = false;
  }

  async init() {
    this.cdp = await this.page.createCDPSession();
    await this.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
    const rect = await this.page.evaluate(() => {
      const r = document.getElementById('qz-canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    this.rect = rect;
  }

  toPage(x, y) {
    return [this.rect.left + (x / 1334) * this.rect.width, this.rect.top + (1 - y / 750) * this.rect.height];
  }

  frames() { return this.page.evaluate(() => Module._qz_frames()); }

  // Resolves once `count` more engine frames have run.
  waitFrames(count) {
    return this.page.evaluate((n) => new Promise((resolve) => {
      const target = Module._qz_frames() + n;
      const tick = () => (Module._qz_frames() >= target ? resolve() : requestAnimationFrame(tick));
      tick();
    }), count);
  }

  async mouse(type, x, y) {
    const [px, py] = this.toPage(x, y);
    const event = { type, x: px, y: py, button: 'left', clickCount: 1, buttons: type === 'mouseReleased' ? 0 : 1 };
    if (type === 'mouseMoved' && !this.fingerDown) event.buttons = 0;
    await this.cdp.send('Input.dispatchMouseEvent', event);
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => { const [px, py] = this.toPage(x, y); return { x: px, y: py, id }; }),
    });
  }

  async stroke(points, seconds) {
    const lengths = [0];
    for (let i = 1; i < points.length; ++i)
      lengths.push(lengths[i - 1] + Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]));
    const total = lengths[lengths.length - 1];
    const at = (d) => {
      let i = 1;
      while (i < points.length - 1 && lengths[i] < d) ++i;
      const span = lengths[i] - lengths[i - 1] || 1;
      const t = Math.min(1, Math.max(0, (d - lengths[i - 1]) / span));
      return [points[i - 1][0] + (points[i][0] - points[i - 1][0]) * t, points[i - 1][1] + (points[i][1] - points[i - 1][1]) * t];
    };
    await this.mouse('mouseMoved', ...points[0]);
    this.fingerDown = true;
    await this.mouse('mousePressed', ...points[0]);
    await this.waitFrames(1);
    const moves = movesFor(seconds);
    for (let k = 1; k <= moves; ++k) {
      await this.mouse('mouseMoved', ...at((total * k) / moves));
      await this.waitFrames(1);
    }
    const last = points[points.length - 1];
    await this.mouse('mouseReleased', ...last);
    this.fingerDown = false;
    await this.waitFrames(1);
  }

  async canvasPixels() {
    const base64 = await this.page.evaluate(() => {
      const c = document.getElementById('qz-canvas');
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(s);
    });
    return { width: 1334, height: 750, data: Buffer.from(base64, 'base64') };
  }

  async run(commands, file) {
    for (const { line, name, args } of commands) {
      const where = `${file}:${line}`;
      const n = args.map(Number);
      switch (name) {
        case 'wait': await this.waitFrames(Math.round(n[0] / FRAME)); break;
        case 'tap':
          await this.mouse('mouseMoved', n[0], n[1]);
          this.fingerDown = true;
          await this.mouse('mousePressed', n[0], n[1]);
          await this.waitFrames(1);
          await this.mouse('mouseReleased', n[0], n[1]);
          this.fingerDown = false;
          await this.waitFrames(1);
          break;
        case 'down': case 'move': case 'up':
          if (n[0] !== 0) throw new Error(`${where}: only finger 0 is played as the mouse`);
          if (name === 'down') { await this.mouse('mouseMoved', n[1], n[2]); this.fingerDown = true; }
          await this.mouse(name === 'down' ? 'mousePressed' : name === 'move' ? 'mouseMoved' : 'mouseReleased', n[1], n[2]);
          if (name === 'up') this.fingerDown = false;
          await this.waitFrames(1);
          break;
        case 'drag': await this.stroke([[n[0], n[1]], [n[2], n[3]]], n[4]); break;
        case 'path': {
          const points = [];
          for (let i = 1; i + 1 < n.length; i += 2) points.push([n[i], n[i + 1]]);
          await this.stroke(points, n[0]);
          break;
        }
        case 'pinch': {
          const [cx, cy, factor, seconds] = n;
          const moves = movesFor(seconds);
          const at = (k) => { const h = 100 * (1 + ((factor - 1) * k) / moves); return [[cx - h, cy], [cx + h, cy]]; };
          await this.touch('touchStart', at(0));
          await this.waitFrames(1);
          for (let k = 1; k <= moves; ++k) { await this.touch('touchMove', at(k)); await this.waitFrames(1); }
          await this.touch('touchEnd', []);
          await this.waitFrames(1);
          break;
        }
        case 'key': {
          const keys = { back: 'Escape', tab: 'Tab', left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp',
                         down: 'ArrowDown', space: ' ', enter: 'Enter' };
          const key = keys[args[0]];
          if (!key) throw new Error(`${where}: no key ${args[0]}`);
          await this.page.keyboard.down(key);
          await this.waitFrames(1);
          await this.page.keyboard.up(key);
          await this.waitFrames(1);
          break;
        }
        case 'screenshot': {
          const shot = await this.canvasPixels();
          this.shots.set(args[0], shot);
          const png = await this.page.evaluate(() => document.getElementById('qz-canvas').toDataURL('image/png'));
          fs.writeFileSync(path.join(this.outDir, path.basename(args[0])), Buffer.from(png.split(',')[1], 'base64'));
          break;
        }
        case 'expect-event': {
          const found = this.events.some((e) => e[0] === args[0] && e[1] === args[1] && e[2] === args[2]);
          if (!found)
            throw new Error(`${where}: no event ${args.join(' ')}; the last ones: ${JSON.stringify(this.events.slice(-5))}`);
          break;
        }
        case 'quit': return;
        default: throw new Error(`${where}: '${name}' is not played in the browser`);
      }
    }
  }
}

// The pixel at design point (x, y) (y up) of a kept screenshot.
export function pixelAt(shot, x, y) {
  const row = shot.height - 1 - Math.floor(y);
  const i = (row * shot.width + Math.floor(x)) * 4;
  return { r: shot.data[i], g: shot.data[i + 1], b: shot.data[i + 2], a: shot.data[i + 3] };
}
