// The page around the game: the canvas scaled uniformly into the window, pointer and key input
// handed to the module, the content pack's progress bar, and a small interface for the page's
// owner (window.qzdraw): onEvent receives the game's host-bridge events (the console by default).
(function () {
  const canvas = document.getElementById('qz-canvas');
  const bar = document.getElementById('qz-progress');
  const status = document.getElementById('qz-status');
  const params = new URLSearchParams(location.search);
  const DESIGN_W = 1334, DESIGN_H = 750;

  const api = {
    onEvent: function (a, b, c) { console.log('qzdraw event', a, b, c); },
    ready: false,
    firstFrameMs: 0,
  };
  window.qzdraw = api;

  function fit() {
    const scale = Math.min(window.innerWidth / DESIGN_W, window.innerHeight / DESIGN_H);
    canvas.style.width = Math.floor(DESIGN_W * scale) + 'px';
    canvas.style.height = Math.floor(DESIGN_H * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  window.addEventListener('error', function (event) {
    if (!api.ready) window.Module.qzFailed(event.message || 'a file of the page did not load');
  });
  fit();

  const args = [];
  // The game picks its language from the tag (any it does not have is English).
  args.push('--lang', params.get('lang') || navigator.language || '');
  if (params.get('ads')) args.push('--ads', params.get('ads'));
  if (params.get('threads')) args.push('--render-threads', params.get('threads'));
  if (params.get('simd')) args.push('--simd', params.get('simd'));

  window.Module = {
    arguments: args,
    canvas: canvas,
    qzPage: { canvas: canvas, context: canvas.getContext('2d', { alpha: false }) },
    qzHostEvent: function (a, b, c) { api.onEvent(a, b, c); },
    qzFirstFrame: function () {
      api.ready = true;
      api.firstFrameMs = performance.now();
      document.getElementById('qz-loading').style.display = 'none';
    },
    // "Downloading data... (12345/67890)" while the content pack comes.
    setStatus: function (text) {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) bar.value = parseInt(m[1], 10) / parseInt(m[3], 10);
      else if (text) status.textContent = text;
    },
    // Whatever stops the game before or while it runs is said on the page, not only in the console.
    qzFailed: function (why) {
      document.getElementById('qz-loading').style.display = '';
      bar.style.display = 'none';
      status.textContent = 'The game could not start: ' + why;
    },
    onAbort: function (what) { window.Module.qzFailed(String(what)); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // Pointer ids of the browser to small touch ids, the lowest free first.
  const touchIds = new Map();
  function touchId(pointerId) {
    if (touchIds.has(pointerId)) return touchIds.get(pointerId);
    let id = 0;
    const used = new Set(touchIds.values());
    while (used.has(id)) ++id;
    touchIds.set(pointerId, id);
    return id;
  }
  function designPoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [(event.clientX - rect.left) / rect.width * DESIGN_W,
            (1 - (event.clientY - rect.top) / rect.height) * DESIGN_H];
  }
  function unlockAudio() { if (Module.qzAudio) Module.qzAudio.unlock(); }
  function send(phase, event) {
    if (!api.ready) return;
    const p = designPoint(event);
    Module._qz_touch(phase, touchId(event.pointerId), p[0], p[1]);
  }
  canvas.addEventListener('pointerdown', function (event) {
    unlockAudio();
    canvas.setPointerCapture(event.pointerId);
    send(0, event);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', function (event) {
    if (touchIds.has(event.pointerId)) send(1, event);
  });
  function finish(phase) {
    return function (event) {
      if (!touchIds.has(event.pointerId)) return;
      send(phase, event);
      touchIds.delete(event.pointerId);
    };
  }
  canvas.addEventListener('pointerup', finish(2));
  canvas.addEventListener('pointercancel', finish(3));

  // The engine's key codes (engine/events/KeyboardListener.h).
  const KEYS = { Escape: 0, Backspace: 0, BrowserBack: 0, Enter: 2, ' ': 4, Tab: 5,
                 ArrowLeft: 7, ArrowRight: 8, ArrowUp: 9, ArrowDown: 10 };
  function key(pressed) {
    return function (event) {
      if (!api.ready || !(event.key in KEYS)) return;
      unlockAudio();
      let code = KEYS[event.key];
      if (code === 5 && event.shiftKey) code = 6;
      if (pressed && event.repeat && (code === 0 || code === 2 || code === 4)) return;
      Module._qz_key(code, pressed ? 1 : 0);
      event.preventDefault();
    };
  }
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));

  document.addEventListener('visibilitychange', function () {
    if (api.ready) Module._qz_background(document.hidden ? 1 : 0);
    if (document.hidden && Module.qzSaveNow) Module.qzSaveNow();
  });
})();
