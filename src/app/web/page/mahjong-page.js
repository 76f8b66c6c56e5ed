// The page around the game: fits the canvas to the screen, passes the query's options to the game,
// keeps the progress in the browser's store, lets sound start on the first touch, turns the
// browser's back into the game's back, runs the game's background hooks while the page is hidden,
// and offers the headless driver's commands as window.mahjong.drive(LINE).
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  // The page speaks the game's language: the game follows the browser's first language (as the
  // desktop game follows the system's), Chinese for Chinese and English for the rest.
  const chinese = /^zh/i.test((navigator.languages && navigator.languages[0]) || navigator.language || "");
  const LOADING = chinese ? "正在加载…" : "Loading…";
  document.documentElement.lang = chinese ? "zh-CN" : "en";
  status.textContent = LOADING;
  const query = new URLSearchParams(location.search);
  // The game's shape: between 9:16 and 3:4, as the desktop window keeps it.
  const TALLEST = 9 / 16, SQUATTEST = 3 / 4;
  const STORE = "/data";
  let started = false;

  // The query's driver options: ?seed=N&clock=YYYY-MM-DDTHH:MM:SS&level=N&server=URL. The game's
  // servers are this page's own origin unless the query names others.
  const args = [];
  for (const name of ["seed", "clock", "level", "server"]) {
    if (query.has(name)) args.push("--" + name, query.get(name));
  }
  if (!query.has("server") && /^https?:$/.test(location.protocol)) args.push("--server", location.origin);

  // The canvas covers the largest centred box of the game's shape, sharp at the device's pixel ratio.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    const aspect = Math.min(Math.max(w / h, TALLEST), SQUATTEST);
    const cssW = Math.min(w, h * aspect), cssH = Math.min(h, w / aspect);
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    canvas.style.left = (w - cssW) / 2 + "px";
    canvas.style.top = (h - cssH) / 2 + "px";
    const pw = Math.round(cssW * ratio), ph = Math.round(cssH * ratio);
    if (started) {
      Module._mahjong_page_resize(pw, ph);
      // The game set the canvas's pixels; its place on the page stays ours.
      canvas.style.width = cssW + "px";
      canvas.style.height = cssH + "px";
    } else {
      canvas.width = pw;
      canvas.height = ph;
    }
  }
  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);

  // Nothing of the page itself moves under a finger.
  for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu", "selectstart"]) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // One tab at a time keeps the progress: a second one plays from what it read and writes nothing.
  function holdStoreLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request("mahjong-garden-progress", { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined;  // held while the page lives
      }).catch(() => resolve(true));
    });
  }

  const storage = {
    state: "refused",
    busy: false,
    again: false,
    waiters: [],
    // Resolves once every write so far is in the browser's store (or the store failed).
    settled() {
      return this.busy ? new Promise((resolve) => this.waiters.push(resolve)) : Promise.resolve(this.state);
    },
    // Copies the game's files to the browser's store; a write meanwhile makes one more copy after.
    flush() {
      if (this.state !== "kept") return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      FS.syncfs(false, (error) => {
        this.busy = false;
        if (error) {
          console.warn("mahjong: the browser's store refused a write", error);
          this.state = "refused";
          if (started) Module._mahjong_storage_failed();
        } else if (this.again) {
          this.again = false;
          this.flush();
          return;
        }
        for (const resolve of this.waiters.splice(0)) resolve(this.state);
      });
    },
  };

  // The packed files (a few thousand layouts, pictures and sounds) are made straight in the file
  // system's memory, each keeping its bytes where the package holds them as the loader's own way
  // does; that way resolves each file's folder from the root again and checks, opens, writes and
  // closes the file, which took a sixth of a second visit's start.
  function packedFileMaker() {
    const folders = new Map();
    const REGULAR = 0o100000;
    return (path, name, data, canRead, canWrite, canOwn) => {
      const slash = typeof path === "string" ? path.lastIndexOf("/") : -1;
      if (name !== null || !canOwn || !(data instanceof Uint8Array) || slash < 0 || data.buffer === HEAP8.buffer)
        return FS.createDataFile(path, name, data, canRead, canWrite, canOwn);
      const dir = slash > 0 ? path.slice(0, slash) : "/";
      let folder = folders.get(dir);
      if (!folder) folders.set(dir, (folder = FS.lookupPath(dir).node));
      const node = folder.node_ops.mknod(folder, path.slice(slash + 1), FS.getMode(canRead, canWrite) | REGULAR, 0);
      node.contents = data;
      node.usedBytes = data.length;
      node.timestamp = Date.now();
      return node;
    };
  }

  function openStore() {
    Module.FS_createDataFile = packedFileMaker();
    FS.mkdir(STORE);
    Module.addRunDependency("mahjong-store");
    const done = (state) => { storage.state = state; Module.removeRunDependency("mahjong-store"); };
    holdStoreLock().then((held) => {
      try {
        if (!window.indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, STORE);
      } catch (e) {
        console.warn("mahjong: no browser store", e);
        return done("refused");
      }
      FS.syncfs(true, (error) => {
        if (error) console.warn("mahjong: the browser's store could not be read", error);
        done(error ? "refused" : held ? "kept" : "other-tab");
      });
    });
  }

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  function unlockAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === "suspended") context.resume();
    if (context && context.state === "running") {
      for (const type of ["pointerdown", "touchend", "keydown"]) document.removeEventListener(type, unlockAudio, true);
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) document.addEventListener(type, unlockAudio, true);

  // The browser's back (button or gesture) is the game's back: a history entry of our own is kept
  // on top, and each time the browser goes back past it the game's back action runs. When that
  // ends the game (the home screen's back) the page goes back for real.
  // The entry is made on the first touch, click or key: browsers skip, on their back, entries a page
  // made before the person did anything.
  let kept = false;
  const keepEntry = () => {
    if (kept) return;
    kept = true;
    history.pushState({ mahjong: true }, "");
  };
  for (const type of ["pointerdown", "keydown"]) document.addEventListener(type, keepEntry, { capture: true, once: true });
  window.addEventListener("popstate", () => {
    if (started && Module._mahjong_page_back()) {
      status.textContent = "";
      history.back();
      return;
    }
    history.pushState({ mahjong: true }, "");
  });
  // A page kept by the browser after the game ended starts it anew when it is shown again.
  window.addEventListener("pageshow", (e) => { if (e.persisted && started) location.reload(); });

  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    Module._mahjong_page_visible(document.hidden ? 0 : 1);
    if (document.hidden) storage.flush();
  });
  window.addEventListener("pagehide", () => { if (started) storage.flush(); });

  let resolveReady, resolveStarted;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  const running = new Promise((resolve) => { resolveStarted = resolve; });

  function toDataUrl(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return "data:image/png;base64," + btoa(text);
  }

  let shots = 0;
  // One driver command; answers the JSON text the desktop driver prints for it. `screenshot`
  // answers the picture as a PNG data URL in "dataUrl" instead of writing a file.
  function drive(line) {
    return running.then(() => {
      const words = String(line).trim().split(/\s+/);
      if (words[0] !== "screenshot") return Module.ccall("mahjong_drive", "string", ["string"], [String(line)]);
      const file = "/tmp/screenshot-" + ++shots + ".png";
      const answer = JSON.parse(Module.ccall("mahjong_drive", "string", ["string"], ["screenshot " + file]));
      if (!answer.ok) return JSON.stringify(answer);
      delete answer.file;
      answer.dataUrl = toDataUrl(FS.readFile(file));
      FS.unlink(file);
      return JSON.stringify(answer);
    });
  }

  window.mahjong = { drive, ready, storage };

  window.Module = {
    canvas,
    arguments: args,
    preRun: [openStore],
    postRun: [() => { started = true; resolveStarted(); layout(); }],
    mahjongStorage: storage,
    mahjongFirstFrame: () => { status.remove(); resolveReady(); },
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    // The loader's own status lines are English ("Downloading data... (n/m)", "Running..."): the
    // page says that it loads, and how much of the data has come when the loader tells.
    setStatus: (text) => {
      if (!status.isConnected) return;
      const bytes = /\((\d+)\/(\d+)\)/.exec(text || "");
      const share = bytes && Number(bytes[2]) > 0 ? Math.min(99, Math.floor((100 * Number(bytes[1])) / Number(bytes[2]))) : -1;
      status.textContent = share >= 0 ? `${LOADING} ${share}%` : LOADING;
    },
  };

  if ("serviceWorker" in navigator && window.isSecureContext && query.get("sw") !== "0") {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch((e) => console.warn("mahjong: no offline copy", e)));
  }
})();
