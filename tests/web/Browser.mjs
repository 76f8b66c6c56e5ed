// A small client of the browser's DevTools protocol for the page tests: Debian's chromium started
// headless with the protocol on a pipe (no socket, no download of a browser of its own), pages
// opened with a phone's screen and touch, and the few commands the tests use.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// A phone held upright: its viewport in CSS pixels, three device pixels to each, touch on.
export const PHONE = { width: 393, height: 852, deviceScaleFactor: 3, mobile: true };

const COMMAND_MS = 60000;

export class Browser {
  // Starts the browser ($MAHJONG_CHROMIUM, else chromium from the PATH) with a fresh profile.
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), "mahjong-browser-"));
    const args = [
      "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
      "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--mute-audio", "--disable-features=Translate,MediaRouter",
      "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
      "--remote-debugging-pipe", `--user-data-dir=${profile}`, "about:blank",
    ];
    const child = spawn(process.env.MAHJONG_CHROMIUM || "chromium", args, {
      stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
    });
    const browser = new Browser(child, profile);
    await browser.send("Target.setDiscoverTargets", { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    this.stderr = "";
    this.exited = false;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stderr.on("data", (chunk) => { this.stderr = (this.stderr + chunk).slice(-20000); });
    child.on("exit", () => {
      this.exited = true;
      for (const { reject } of this.waiting.values()) reject(new Error("the browser ended\n" + this.stderr));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      if (!waiter) return;
      this.waiting.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  // Sends one protocol command (to a page when `sessionId` is given) and answers its result.
  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error("the browser ended\n" + this.stderr));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer in ${COMMAND_MS} ms`));
      }, COMMAND_MS);
      this.waiting.set(id, {
        method,
        resolve: (v) => { clearTimeout(timer); resolve(v); },
        reject: (e) => { clearTimeout(timer); reject(e); },
      });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // The next event `method` (of session `sessionId`) for which `accept` holds.
  waitEvent(method, sessionId, accept = () => true, ms = COMMAND_MS) {
    return new Promise((resolve, reject) => {
      const listener = (m) => {
        if (m.method !== method || (sessionId && m.sessionId !== sessionId) || !accept(m.params)) return;
        clearTimeout(timer);
        this.listeners.delete(listener);
        resolve(m.params);
      };
      const timer = setTimeout(() => {
        this.listeners.delete(listener);
        reject(new Error(`no ${method} in ${ms} ms`));
      }, ms);
      this.listeners.add(listener);
    });
  }

  // A new profile of its own inside the browser (storage, service workers, locks), as another
  // person's phone would be; its tabs share them.
  async newContext() {
    const { browserContextId } = await this.send("Target.createBrowserContext", { disposeOnDetach: true });
    return browserContextId;
  }

  // Opens a tab (in `context`, else the browser's default one) with the phone's screen and touch,
  // and the protocol domains the tests use.
  async newPage({ screen = PHONE, context = undefined } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank", browserContextId: context });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", screen);
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    if (!this.exited) {
      const ended = new Promise((resolve) => this.child.once("exit", resolve));
      this.send("Browser.close").catch(() => {});
      const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
      await ended;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// One tab.
export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.logs = [];
    browser.listeners.add((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.logs.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown") this.logs.push("exception: " + m.params.exceptionDetails.text +
        " " + (m.params.exceptionDetails.exception?.description ?? ""));
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // Goes to `url` and waits for its load event.
  async goto(url) {
    const loaded = this.browser.waitEvent("Page.loadEventFired", this.sessionId);
    const { errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitEvent("Page.loadEventFired", this.sessionId);
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  // The value of a script expression, awaited when it is a promise.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Waits for the game's first frame (window.mahjong.ready).
  ready() { return this.evaluate("window.mahjong.ready.then(() => true)"); }

  // One line of the game's driver; its JSON answer, parsed.
  async drive(line) {
    return JSON.parse(await this.evaluate(`window.mahjong.drive(${JSON.stringify(line)})`));
  }

  // A point of the game's reference canvas (1080 x 1920, origin top-left; or of its screen pixels,
  // which are the canvas's, with `screen`) in the page's CSS pixels.
  async pagePoint(x, y, { screen = false } = {}) {
    return this.evaluate(`(() => {
      const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
      const w = ${screen} ? c.width : 1080, h = ${screen} ? c.height : 1920;
      return { x: r.left + ${x} * r.width / w, y: r.top + ${y} * r.height / h };
    })()`);
  }

  // A finger put down and lifted at a point of the reference canvas (see pagePoint), as a phone
  // sends it.
  async touch(x, y, options = {}) {
    const at = await this.pagePoint(x, y, options);
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // Waits until the page has drawn `count` more animation frames.
  frames(count = 2) {
    return this.evaluate(`new Promise((resolve) => { let n = ${count};
      const next = () => (--n <= 0 ? resolve(true) : requestAnimationFrame(next)); requestAnimationFrame(next); })`);
  }

  async close() { await this.browser.send("Target.closeTarget", { targetId: this.targetId }); }
}
