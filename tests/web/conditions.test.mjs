// The browser build under bad conditions and against its budgets, in the same browser as a phone:
// servers out of reach, storage refused, two tabs, the picture against the desktop build's, the
// size as served and the heap of the largest board.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import * as G from "./Game.mjs";

let env;
before(async () => { env = await G.openBrowser(); });
after(async () => { await env?.close(); });

const freshPage = (query) => G.freshPage(env, query);
const check = G.check;

// Where nothing listens: the game's servers are out of reach.
const NO_SERVER = "server=http://127.0.0.1:9";

test("with its servers out of reach the game plays from its packed configuration, without red packets", async () => {
  const page = await freshPage(`${G.START}&${NO_SERVER}`);
  await G.launch(page);
  check(page, await G.shows(page, "StageScreen"), "the map shows without the servers");
  const board = await G.startFromMap(page, 1);
  assert.equal(board.status, "Normal");
  await G.matchByTouch(page, 1, { keepRedPackets: true });
  await page.drive("wait 1");
  assert.equal(await G.redShows(page, "waitOpen"), false);
  assert.equal(await G.redShows(page, "getCash"), false);
  assert.equal((await page.drive("pref get PlayerId")).exists, false);
  await page.close();
});

test("storage the browser refuses is said at once, play goes on, and nothing is kept", async (t) => {
  const cases = [
    // Private windows of some browsers have no IndexedDB at all.
    { name: "no store", prepare: (page) => page.send("Page.addScriptToEvaluateOnNewDocument", {
      source: "Object.defineProperty(window, 'indexedDB', { get: () => undefined });" }) },
    // A store whose quota is spent: it opens and reads, and every write fails as the browser
    // fails it.
    { name: "no quota", prepare: (page) => page.send("Page.addScriptToEvaluateOnNewDocument", {
      source: `IDBObjectStore.prototype.put = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };` }) },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await env.browser.newContext();
      const page = await env.browser.newPage({ context });
      await G.speak(page, "en-US");
      await c.prepare(page);
      await page.goto(env.server.url());
      await G.launch(page);
      assert.ok((await page.drive("pref set int web_probe 5")).ok);
      await page.evaluate("window.mahjong.storage.settled()");
      assert.equal(await page.evaluate("window.mahjong.storage.state"), "refused");
      check(page, await G.until(page, async () =>
        (await page.drive("log 400")).lines.some((l) => l.includes("Progress is not kept"))), "the player is told");
      // In the browser's language, as every other text.
      const toast = async () =>
        (await page.drive("inspect BubbleCanvas/Bubble/Text")).components?.find((x) => x.type === "Text")?.text;
      check(page, await G.until(page, async () =>
        (await toast()) === "The browser does not allow saving: progress this time is not saved"), `the toast reads ${await toast()}`);
      // Play goes on from memory.
      assert.equal((await page.drive("pref get web_probe")).value, 5);
      assert.equal((await G.startFromMap(page, 1)).status, "Normal");
      await page.reload();
      await page.ready();
      assert.equal((await page.drive("pref get web_probe")).exists, false);
      await page.close();
    });
  }
});

test("a second tab of the game says so and writes nothing over the first one's progress", async () => {
  const first = await freshPage();
  await G.launch(first);
  assert.ok((await first.drive("pref set int web_probe 1")).ok);
  await first.evaluate("window.mahjong.storage.settled()");

  const second = await env.browser.newPage({ context: first.context });
  await second.goto(env.server.url());
  await second.ready();
  assert.equal(await second.evaluate("window.mahjong.storage.state"), "other-tab");
  assert.equal((await second.drive("pref get web_probe")).value, 1, "it starts from the kept progress");
  assert.ok((await second.drive("pref set int web_probe 2")).ok);
  check(second, await G.until(second, async () =>
    (await second.drive("log 400")).lines.some((l) => l.includes("Progress is not kept"))), "the second tab says so");
  await second.evaluate("window.mahjong.storage.settled()");
  await second.close();

  assert.ok((await first.drive("pref set int web_probe_first 3")).ok);
  await first.evaluate("window.mahjong.storage.settled()");
  await first.reload();
  await first.ready();
  assert.equal(await first.evaluate("window.mahjong.storage.state"), "kept");
  assert.equal((await first.drive("pref get web_probe")).value, 1);
  assert.equal((await first.drive("pref get web_probe_first")).value, 3);
  await first.close();
});

test("the seeded board the browser draws matches the desktop build's picture of it", async () => {
  const query = `seed=7&clock=2026-12-23T10:00:00&level=1&${NO_SERVER}`;
  const page = await freshPage(query);
  await page.ready();
  await page.drive("wait 3");
  await page.frames(3);
  const drawn = G.readPng(G.dataUrlBytes(await page.evaluate("document.getElementById('canvas').toDataURL('image/png')")));
  await page.close();

  const file = join(tmpdir(), `mahjong-desktop-board-${process.pid}.png`);
  const answers = await G.desktopDriver(
    ["--seed", "7", "--clock", "2026-12-23T10:00:00", "--level", "1", "--server", "http://127.0.0.1:9"],
    ["wait 3", `screenshot ${file}`]);
  assert.ok(answers.every((a) => a.ok), JSON.stringify(answers));
  const desktop = G.readPng(readFileSync(file));
  rmSync(file, { force: true });
  assert.equal(drawn.width * 16, drawn.height * 9, "the canvas keeps the game's shape");
  const difference = G.meanCellDifference(drawn, desktop);
  console.log(`board picture: mean difference ${difference.toFixed(2)} of 255 per cell and channel`);
  assert.ok(difference < 6, `mean difference ${difference.toFixed(2)} of 255`);
});

test("the build as served compressed stays within 12 MB, and a 144-tile board within 96 MiB of heap", async () => {
  const files = ["", "mahjong-page.js", "mahjong.js", "mahjong.wasm", "mahjong.data", "manifest.webmanifest",
    "sw.js", "icon-128.png", "icon-256.png", "icon-512.png"];
  let total = 0;
  for (const file of files) {
    const reply = await fetch(`${env.server.origin}/play/${file}`, { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(reply.status, 200, file);
    // The body as it crossed the wire: fetch decompresses, so the length is counted raw.
    const raw = Number(reply.headers.get("content-length"));
    total += raw > 0 ? raw : (await reply.arrayBuffer()).byteLength;
  }
  assert.ok(total <= 12e6, `${total} bytes`);

  const page = await freshPage(`seed=7&clock=2026-12-23T10:00:00&level=533&${NO_SERVER}`);
  await page.ready();
  await page.drive("wait 2");
  const board = await page.drive("board");
  assert.equal(G.onBoard(board), 144);
  await G.matchByTouch(page, 3);
  const heap = await page.evaluate("HEAP8.length");
  assert.ok(heap <= 96 * 1024 * 1024, `${heap} bytes of heap`);
  await page.close();
});

test("after one visit the game starts with its server gone, from the service worker's copy", async () => {
  const server = await G.Server.start();
  const manifest = await (await fetch(`${server.origin}/play/manifest.webmanifest`)).json();
  assert.equal(manifest.display, "standalone");
  assert.ok(manifest.icons.some((i) => i.sizes === "512x512"), JSON.stringify(manifest.icons));
  const page = await env.browser.newPage({ context: await env.browser.newContext() });
  await page.goto(server.url());
  await page.ready();
  assert.ok(await page.evaluate("navigator.serviceWorker.ready.then((r) => !!r.active)"));
  await server.stop();

  await page.reload();
  check(page, await page.ready(), "the page starts offline");
  await G.launch(page);
  check(page, await G.shows(page, "StageScreen"), "the map shows offline");
  await page.close();
});
