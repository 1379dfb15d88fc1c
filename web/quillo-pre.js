// The page around the game: its data folder in IndexedDB, saving when the tab is hidden, full screen,
// the first-frame flag the browser test waits for, and a clear message instead of a blank page.
(function () {
  var page = (typeof window !== 'undefined') ? window : {};
  var dataDir = '/data';
  var storageKept = true; // false: IndexedDB refused, the save lasts while the tab is open
  var syncing = false, again = false;

  function el(id) { return document.getElementById(id); }
  function status(text) { var s = el('status'); if (s) { s.textContent = text; s.style.display = text ? 'block' : 'none'; } }
  function message(text) {
    var m = el('message');
    if (m) { m.textContent = text; m.style.display = 'block'; }
    status('');
    page.quilloFailed = text;
  }
  function notice(text) { var n = el('notice'); if (n) { n.textContent = text; n.style.display = 'block'; } }

  function hasWebGL() {
    try {
      var c = document.createElement('canvas');
      return !!(c.getContext('webgl2') || c.getContext('webgl'));
    } catch (e) { return false; }
  }

  Module.canvas = el('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.warn(text);
    // The game could not start its window (WebGL context lost or refused after the first check).
    if (/could not open a window|could not create a renderer/.test(text))
      message('Quillo Golf could not draw in this browser (WebGL was refused). Turn on hardware acceleration and reload.');
  };
  Module.setStatus = function (text) { if (!page.quilloReady) status(text ? 'Loading… ' + text.replace(/^Downloading data\.\.\. /, '') : ''); };
  Module.onAbort = function (what) { message('Quillo Golf stopped: ' + what + '. Reload the page to play again.'); };
  Module.monitorRunDependencies = function () {};

  // The data file failed to arrive: emscripten's loader only throws, so say it on the page.
  page.addEventListener('error', function (e) {
    var text = String((e && (e.message || (e.error && e.error.message))) || '');
    if (/NetworkError|index\.data|failed to load|Failed to fetch/i.test(text))
      message('The game data could not be downloaded. Check the connection and reload the page.');
  });
  page.addEventListener('unhandledrejection', function (e) {
    var text = String((e && e.reason && (e.reason.message || e.reason)) || '');
    if (/wasm|fetch|NetworkError/i.test(text)) message('The game could not be downloaded (' + text + '). Reload the page to try again.');
  });

  if (!hasWebGL()) {
    Module.noInitialRun = true;
    Module.preRun = [function () { message('Quillo Golf needs WebGL, which this browser has turned off or lacks. ' +
      'Turn on hardware acceleration (or try another browser) and reload.'); }];
    return;
  }

  var args = ['--data-dir', dataDir];
  try {
    var query = new URLSearchParams(page.location.search);
    var remote = query.get('remote-config-url');
    if (remote) args.push('--remote-config-url', remote);
  } catch (e) {}
  Module.arguments = args;

  // Copies the data folder to IndexedDB; one copy at a time, a request during one runs after it.
  Module.quilloSync = function () {
    if (!storageKept) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.warn('quillo: cannot write the browser storage (' + err + '); progress lasts until the tab closes');
        notice('Your browser\u2019s storage is full or refused: progress is kept only until this tab closes.');
      }
      page.quilloSyncCount = (page.quilloSyncCount || 0) + 1;
      if (again) { again = false; Module.quilloSync(); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      storageKept = false;
      console.warn('quillo: browser storage unavailable (' + e.message + '): keeping the save in memory');
      notice('This browser keeps no storage for this page (private window?): progress lasts until the tab closes.');
      return;
    }
    addRunDependency('quillo-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        storageKept = false;
        console.warn('quillo: cannot read the browser storage (' + err + '): keeping the save in memory');
        notice('This browser refused its storage (private window?): progress lasts until the tab closes.');
      }
      removeRunDependency('quillo-storage');
    });
  });

  // A page that never draws its first frame says so instead of staying blank.
  Module.onRuntimeInitialized = function () {
    setTimeout(function () {
      if (!page.quilloReady && !page.quilloFailed)
        message('Quillo Golf did not start. Reload the page; if it happens again, try another browser.');
    }, 60000);
  };

  Module.quilloFirstFrame = function () {
    page.quilloReady = true;
    page.quilloFirstFrameMs = performance.now();
    status('');
    console.log('quillo: ready');
  };

  // Leaving the tab (hidden, closed, backgrounded mid-drive) saves at once; the browser may never come back.
  function suspend() {
    if (page.quilloReady && Module._quillo_web_suspend) Module._quillo_web_suspend();
  }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') suspend(); });
  page.addEventListener('pagehide', suspend);

  page.quilloProgress = function () {
    if (!Module._quillo_web_progress) return null;
    return JSON.parse(UTF8ToString(Module._quillo_web_progress()));
  };

  function toggleFullscreen() {
    var d = document;
    if (d.fullscreenElement) { if (d.exitFullscreen) d.exitFullscreen(); return; }
    var root = d.documentElement;
    if (root.requestFullscreen) root.requestFullscreen().catch(function (e) { console.warn('quillo: no full screen: ' + e.message); });
  }
  var button = el('fullscreen');
  if (button) button.addEventListener('click', function (e) { e.stopPropagation(); toggleFullscreen(); });
  page.addEventListener('keydown', function (e) { if (e.key === 'f' || e.key === 'F') toggleFullscreen(); });
})();
