// The browser build played in a real browser: Debian's chromium, headless, as a phone held upright
// (393 x 852 CSS pixels, three device pixels each, touch), the page served by the reference
// server. Each test has a profile of its own, as another phone would.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import * as G from "./Game.mjs";

let env;
before(async () => { env = await G.openBrowser(); });
after(async () => { await env?.close(); });

const freshPage = (query) => G.freshPage(env, query);
const check = G.check;

test("a first visit plays level 1 by touch, and after a reload level 2 is open with level 1's stars", async () => {
  const page = await freshPage();
  await G.launch(page);
  check(page, await G.shows(page, "StageScreen"), "the map shows after consent and play");
  const board = await G.startFromMap(page, 1);
  assert.equal(board.level, 1);
  assert.equal(board.status, "Normal");
  const won = await G.winRoundByTouch(page);
  check(page, won.status === "Win", `the round is won by touch: ${JSON.stringify(won.status)}`);
  assert.ok((await page.drive("press WinPopup.onButtonHomeClick")).ok);
  await page.drive("wait 3");
  await page.evaluate("window.mahjong.storage.settled()");

  await page.reload();
  await G.launch(page);
  const map = await page.drive("map");
  assert.equal(map.now, 2, JSON.stringify(map));
  const one = map.buttons.find((b) => b.level === 1), two = map.buttons.find((b) => b.level === 2);
  assert.equal(one?.state, "played");
  assert.ok(one.stars >= 1, JSON.stringify(one));
  assert.equal(two?.state, "current");
  assert.equal(await page.evaluate("window.mahjong.storage.state"), "kept");
  await page.close();
});

test("while it loads, the page says so in the browser's language, with how much of the data has come", async (t) => {
  const cases = [
    { language: "en-US", label: /^Loading…( \d{1,2}%)?$/ },
    { language: "zh-CN", label: /^正在加载…( \d{1,2}%)?$/ },
  ];
  for (const c of cases) {
    await t.test(c.language, async () => {
      const page = await env.browser.newPage({ context: await env.browser.newContext() });
      await G.speak(page, c.language);
      await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `window.statusTexts = [];
        addEventListener("DOMContentLoaded", () => {
          const label = document.getElementById("status");
          window.statusTexts.push(label.textContent);
          new MutationObserver(() => window.statusTexts.push(label.textContent))
            .observe(label, { childList: true, characterData: true, subtree: true });
        });` });
      await page.goto(env.server.url());
      await page.ready();
      const texts = await page.evaluate("window.statusTexts");
      assert.ok(texts.length > 0);
      for (const text of texts) assert.match(text, c.label, JSON.stringify(texts));
      assert.equal(await page.evaluate("document.getElementById('status')"), null, "the label goes with the first frame");
      await page.close();
    });
  }
});

test("a round left by closing the tab is offered back on the next visit", async () => {
  const page = await freshPage();
  await G.launch(page);
  const board = await G.startFromMap(page, 1);
  // Two pairs cleared by touch, then the tab closed mid-round.
  const left = await G.matchByTouch(page, 2);
  assert.equal(G.onBoard(left), G.onBoard(board) - 4);
  await page.close();

  const again = await env.browser.newPage({ context: page.context });
  await again.goto(env.server.url());
  await G.launch(again);
  await again.drive("wait 0.5");
  check(again, await G.visible(again, "MainCanvas/Popups/ContinuePopup"), "the kept round is offered");
  assert.equal((await again.drive("text MainCanvas/Popups/ContinuePopup/Offer")).text, "Continue level 1");
  await again.close();
});

test("a red packet offered after a match opens against the reference server", async () => {
  // A server of its own: the packets granted depend on what its players had before.
  const server = await G.Server.start();
  const page = await env.browser.newPage({ context: await env.browser.newContext() });
  await page.goto(server.url());
  await G.launch(page);
  check(page, await G.until(page, async () => (await page.drive("pref get PlayerId")).exists === true),
    "the game logs in to the server");
  await G.startFromMap(page, 1);
  // A match asks the server for a packet; the next match after the half minute between offers
  // shows the one granted.
  // The reply travels in real time, however slow the machine, and may come at any step: the
  // offer is looked for before each match too, so that no tap lands on it.
  let offered = false;
  for (let tries = 0; tries < 6 && !offered; ++tries) {
    if ((offered = await G.redShows(page, "waitOpen"))) break;
    await G.matchByTouch(page, 1, { keepRedPackets: true });
    offered = await G.until(page, () => G.redShows(page, "waitOpen"), 10000);
    if (!offered) await page.drive("wait 31");
  }
  check(page, offered, "a packet the server granted is offered");
  assert.ok((await page.drive("press RedPacketManager.WaitOpenHandler")).ok);
  check(page, await G.until(page, () => G.redShows(page, "haveOpen")), "the packet opens");
  const amount = (await page.drive("text RedCanvas/RedEnvelope/haveOpen/currRedNum")).text;
  assert.ok(parseFloat(amount) > 0, amount);
  await page.close();
  await server.stop();
});

test("the browser's back on a round returns to the map", async () => {
  const page = await freshPage();
  await G.launch(page);
  await G.startFromMap(page, 1);
  assert.ok(await G.shows(page, "PlayGame"));
  // The back asks first, as the desktop's back key does; its exit leaves the round.
  await page.evaluate("history.back(), true");
  check(page, await G.until(page, () => G.visible(page, "MainCanvas/Popups/ExitGamePopup")), "the back asks to leave");
  assert.ok((await page.drive("press ExitGamePopup.OnExitClick")).ok);
  check(page, await G.until(page, async () => !(await G.shows(page, "PlayGame"))), "the round is left");
  assert.ok(await G.shows(page, "StageScreen"));
  assert.match(await page.evaluate("location.pathname"), /\/play\/$/, "the page stays");
  await page.close();
});

