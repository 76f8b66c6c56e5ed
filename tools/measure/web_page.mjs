#!/usr/bin/env node
// The browser build's figures in Debian's chromium, headless, without a GPU, as a phone: the bytes
// of the build as served compressed, the first launcher frame after navigation on a first visit and
// on a second one (from the service worker), the main thread's busy share on the idle launcher and
// map, the frames from a tap on a tile to its selection drawn, and the wasm heap on a 144-tile board.
//
// Usage: MAHJONG_WEB_DIR=build/web MAHJONG_SERVER=build/debug/server/mahjong-server \
//          node tools/measure/web_page.mjs        (./dev web --no-serve builds the page)
import * as G from "../../tests/web/Game.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const { server, browser, close } = await G.openBrowser();
const figures = {};
try {
  let bytes = 0;
  for (const file of ["", "mahjong-page.js", "mahjong.js", "mahjong.wasm", "mahjong.data", "manifest.webmanifest",
    "sw.js", "icon-128.png", "icon-256.png", "icon-512.png"]) {
    const reply = await fetch(`${server.origin}/play/${file}`, { headers: { "Accept-Encoding": "gzip" } });
    bytes += Number(reply.headers.get("content-length")) || (await reply.arrayBuffer()).byteLength;
  }
  figures.servedMB = +(bytes / 1e6).toFixed(2);

  // The first frame's time after navigation, taken by the page itself.
  const stamp = "addEventListener('DOMContentLoaded', () => window.mahjong.ready.then(() => { window.firstFrameMs = performance.now(); }));";
  const context = await browser.newContext();
  const visit = async () => {
    const page = await browser.newPage({ context });
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: stamp });
    await page.goto(server.url());
    await page.ready();
    return page;
  };
  const first = await visit();
  figures.firstVisitFirstFrameMs = Math.round(await first.evaluate("window.firstFrameMs"));
  await first.evaluate("navigator.serviceWorker.ready.then(() => true)");
  await first.close();
  const second = await visit();
  figures.secondVisitFirstFrameMs = Math.round(await second.evaluate("window.firstFrameMs"));

  // Busy share of the page's main thread over 10 s of nothing happening, from 5 s after the last
  // touch on (as the desktop's figures are taken: the game paces itself down once left alone).
  const busy = async (page) => {
    await page.send("Performance.enable");
    const task = async () => (await page.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    await sleep(5000);
    const before = await task();
    await sleep(10000);
    return +(((await task()) - before) / 10 * 100).toFixed(2);
  };
  figures.idleLauncherCorePercent = await busy(second);
  await G.launch(second);
  figures.idleMapCorePercent = await busy(second);

  // Frames from a finger lifted off a tile to a change drawn where the tile is.
  const board = await G.startFromMap(second, 1);
  await second.drive("wait 2");
  await second.frames(5);
  const tile = board.tiles.find((t) => t.onBoard && t.free);
  const at = await second.pagePoint(tile.x, tile.y);
  await second.evaluate(`window.tilePixels = () => { const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect(), x = Math.round((${at.x} - r.left) * c.width / r.width),
      y = Math.round((${at.y} - r.top) * c.height / r.height);
    return Array.from(c.getContext("2d").getImageData(x - 20, y - 20, 40, 40).data).join(); }; window.before = tilePixels(); true`);
  await second.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await second.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  figures.tapToSelectionFrames = await second.evaluate(`new Promise((resolve) => { let n = 0;
    const look = () => { ++n; if (tilePixels() !== window.before || n > 30) resolve(n); else requestAnimationFrame(look); };
    requestAnimationFrame(look); })`);
  await second.close();

  const big = await G.freshPage({ browser, server }, `${G.START}&level=533`);
  await big.ready();
  await big.drive("wait 2");
  figures.tilesOnBigBoard = G.onBoard(await big.drive("board"));
  await G.matchByTouch(big, 3);
  figures.heapMiBOnBigBoard = +((await big.evaluate("HEAP8.length")) / 1048576).toFixed(1);
  await big.close();
} finally {
  await close();
}
console.log(JSON.stringify(figures, null, 2));
