// The page around the game: the options from the query string, the saved-progress folder on IndexedDB, the
// browser's safe-area insets, page visibility, the first touch that unlocks sound, and offline install.
// Loaded before tendrils.js, which picks up the Module object set here.
'use strict';

(function () {
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const dataFolder = '/data';
  // The game's functions exist as names before the WebAssembly is ready; calling them earlier throws.
  let ready = false;

  // What the page and its tests can read: filled in by the game every frame (see app/web_host.cpp).
  const hook = window.tendrils = {
    frames: 0, kills: 0, money: 0, gameTime: 0, countdown: -1, phase: 0, scene: '', paused: false,
    storage: 'pending', storageProblem: '', firstFrameMs: -1, syncs: 0, errors: [],
  };

  // ?scene=WidgetDemo&seed=5&autoplay -> --scene WidgetDemo --seed 5 --autoplay, for the game's own parser.
  // Options about files, windows and the process make no sense in a page and are left out.
  const notForThePage = new Set(['headless', 'data-dir', 'content', 'screenshot', 'screenshot-frame', 'audio-out',
                                 'record', 'replay', 'help', 'version', 'list-scenes', 'size', 'fullscreen', 'frames']);
  function argumentsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      if (!/^[a-z][a-z0-9-]*$/.test(key) || notForThePage.has(key)) {
        console.warn('tendrils: ignoring page option "' + key + '"');
        continue;
      }
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    return args;
  }

  function setStatus(text) {
    statusLine.textContent = text;
    statusLine.classList.toggle('gone', !text);
  }

  // --- Saved progress: the game's data folder lives in memory and is copied to IndexedDB after each batch of
  // writes and whenever the page is hidden or closed. A browser that refuses storage gets an in-memory folder,
  // and the game says that progress is not kept.
  let syncing = false;
  let syncAgain = false;
  function reportStorage(ok, problem) {
    hook.storage = ok ? 'indexeddb' : 'memory';
    hook.storageProblem = problem || '';
    if (ready) {
      Module.ccall('tendrils_web_set_storage', null, ['number', 'string'], [ok ? 1 : 0, problem || '']);
    }
  }
  function syncStorage() {
    if (hook.storage !== 'indexeddb') return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      hook.syncs++;
      if (error) {
        reportStorage(false, 'the browser refused to store it (' + (error.message || error) + ')');
        return;
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }

  function mountStorage() {
    FS.mkdir(dataFolder);
    let mounted = false;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
      FS.mount(IDBFS, {}, dataFolder);
      mounted = true;
    } catch (error) {
      hook.storage = 'memory';
      hook.storageProblem = 'this browser keeps no storage for the page (' + (error.message || error) + ')';
      return;
    }
    Module.addRunDependency('tendrils-storage');
    FS.syncfs(true, (error) => {
      if (error) {
        // A private window or a storage refusal: play on in memory.
        if (mounted) {
          try { FS.unmount(dataFolder); } catch (ignored) { /* already gone */ }
        }
        hook.storage = 'memory';
        hook.storageProblem = 'the browser refused storage (' + (error.message || error) + ')';
      } else {
        hook.storage = 'indexeddb';
      }
      Module.removeRunDependency('tendrils-storage');
    });
  }

  // --- Safe area: the CSS insets in CSS pixels; the game scales them to its drawable.
  const probe = document.getElementById('safe-area-probe');
  function sendSafeArea() {
    if (!ready) return;
    const style = getComputedStyle(probe);
    const inset = (name) => parseFloat(style.getPropertyValue(name)) || 0;
    Module._tendrils_web_set_safe_area(inset('padding-top'), inset('padding-right'), inset('padding-bottom'),
                                       inset('padding-left'), canvas.clientWidth, canvas.clientHeight);
  }

  // --- Visibility: a hidden page pauses the game and its sound and writes the progress out.
  function sendVisibility() {
    const visible = document.visibilityState !== 'hidden';
    if (ready) Module._tendrils_web_set_visible(visible ? 1 : 0);
    if (!visible) syncStorage();
  }
  document.addEventListener('visibilitychange', sendVisibility);
  window.addEventListener('pagehide', () => {
    if (ready) Module._tendrils_web_set_visible(0);
    syncStorage();
  });
  window.addEventListener('resize', sendSafeArea);

  // --- Sound: browsers hold audio until a gesture; the first touch (or click, or key) starts it.
  function unlockAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) {
    window.addEventListener(type, unlockAudio, {capture: true, passive: true});
  }

  window.addEventListener('error', (event) => hook.errors.push(String(event.message)));

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(location.search),
    noInitialRun: true,
    preRun: [mountStorage],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => setStatus(text ? 'Loading… ' + text.replace(/^Downloading data\.\.\. /, '') : ''),
    onRuntimeInitialized: () => {
      ready = true;
      reportStorage(hook.storage === 'indexeddb', hook.storageProblem);
      sendSafeArea();
      setStatus('');
      Module.callMain(Module.arguments);
      sendVisibility();
    },
    // Called by the game after it wrote to the data folder.
    tendrilsSync: syncStorage,
    // Called by the game once a frame with what the page shows to tests.
    tendrilsFrame: (frames, kills, money, gameTime, countdown, paused, phase, scene) => {
      hook.phase = phase;
      hook.scene = scene;
      hook.frames = frames;
      hook.kills = kills;
      hook.money = money;
      hook.gameTime = gameTime;
      hook.countdown = countdown;
      hook.paused = !!paused;
      if (frames === 1) hook.firstFrameMs = performance.now();
    },
    onAbort: (what) => {
      hook.errors.push('abort: ' + what);
      setStatus('The game stopped: ' + what);
    },
  };

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.info('tendrils: no offline copy: ' + error);
    });
  }
})();
