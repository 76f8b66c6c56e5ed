#!/usr/bin/env node
// Where the browser build's start goes, on a first visit and on a second one (from the service
// worker), in the same headless chromium as web_page.mjs: milliseconds after navigation at which
// the page script ran, the wasm was instantiated, the packed files were in the file system, main()
// returned and the first launcher frame was shown, and when each of the build's files arrived.
//
// Usage: MAHJONG_WEB_DIR=build/web MAHJONG_SERVER=build/debug/server/mahjong-server \
//          node tools/measure/web_start.mjs        (./dev web --no-serve builds the page)
import * as G from "../../tests/web/Game.mjs";

// Stamps taken by the page itself, hooked onto the loader's own callbacks.
const stamp = `
window.startMarks = [];
const mark = (what) => window.startMarks.push([what, Math.round(performance.now())]);
const streaming = WebAssembly.instantiateStreaming;
WebAssembly.instantiateStreaming = function (...args) {
  mark("wasm fetch and compile started");
  return streaming.apply(this, args).then((r) => { mark("wasm instantiated"); return r; });
};
let module;
Object.defineProperty(window, "Module", { configurable: true, get() { return module; }, set(m) {
  if (m && !m.startHooked) {
    m.startHooked = true;
    mark("page script ran");
    m.preRun = [() => mark("files being made"), ...(m.preRun || [])];
    m.onRuntimeInitialized = () => mark("files made, runtime ready");
    m.postRun = [...(m.postRun || []), () => mark("main() returned")];
    const first = m.mahjongFirstFrame;
    m.mahjongFirstFrame = () => { mark("first launcher frame"); if (first) first(); };
  }
  module = m;
} });`;
const files = `JSON.stringify(performance.getEntriesByType("resource")
  .filter((e) => /mahjong\\.(js|wasm|data)$/.test(e.name))
  .map((e) => [e.name.split("/").pop(), Math.round(e.responseEnd), e.deliveryType || "network"]))`;

const { server, browser, close } = await G.openBrowser();
try {
  const context = await browser.newContext();
  for (const visit of ["first", "second"]) {
    const page = await browser.newPage({ context });
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: stamp });
    await page.goto(server.url());
    await page.ready();
    console.log(`${visit} visit:`);
    for (const [what, ms] of JSON.parse(await page.evaluate("JSON.stringify(window.startMarks)")))
      console.log(`  ${String(ms).padStart(5)} ms  ${what}`);
    for (const [file, ms, from] of JSON.parse(await page.evaluate(files)))
      console.log(`  ${String(ms).padStart(5)} ms  ${file} arrived (${from})`);
    if (visit === "first") await page.evaluate("navigator.serviceWorker.ready.then(() => true)");
    await page.close();
  }
} finally {
  await close();
}
