// What the page tests share: the reference server serving the browser build on a free loopback
// port, the browser, the game's start from its launcher, rounds won by touch at the tiles' places,
// and a reader of the PNG pictures the game and the page hand back.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";

import { Browser } from "./Browser.mjs";

// The browser build's folder and the server binary: set by the test suite's build.
export const WEB_DIR = process.env.MAHJONG_WEB_DIR;
export const SERVER = process.env.MAHJONG_SERVER;
export const DESKTOP = process.env.MAHJONG_DESKTOP;

// The seeded, clock-set start every test plays from (as the desktop's end-to-end tests do).
export const START = "seed=7&clock=2026-12-23T10:00:00";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The reference server as a child: a fresh database in its own folder, the build at /play/.
export class Server {
  static async start(extra = []) {
    const dir = mkdtempSync(join(tmpdir(), "mahjong-web-server-"));
    const server = new Server(dir);
    const args = ["--port", "0", "--bind", "127.0.0.1", "--db", join(dir, "server.db"),
      "--port-file", join(dir, "port"), "--web", WEB_DIR, "--clock", "2026-12-23T02:00:00", ...extra];
    server.child = spawn(SERVER, args, { stdio: ["ignore", "ignore", "pipe"] });
    server.child.stderr.on("data", (chunk) => { server.log = (server.log + chunk).slice(-20000); });
    server.child.on("exit", () => { server.exited = true; });
    for (let i = 0; i < 500 && !server.exited; ++i) {
      if (existsSync(join(dir, "port"))) {
        const port = Number(readFileSync(join(dir, "port"), "utf8").trim());
        if (port > 0) {
          server.port = port;
          return server;
        }
      }
      await sleep(20);
    }
    throw new Error("the server did not start:\n" + server.log);
  }

  constructor(dir) { this.dir = dir; this.log = ""; this.exited = false; this.port = 0; }

  get origin() { return `http://127.0.0.1:${this.port}`; }
  url(query = START) { return `${this.origin}/play/?${query}`; }

  async stop() {
    if (!this.exited) {
      const ended = new Promise((resolve) => this.child.once("exit", resolve));
      this.child.kill("SIGTERM");
      await ended;
    }
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// A server and a browser for one group of tests; `close` ends both.
export async function openBrowser() {
  const server = await Server.start();
  const browser = await Browser.launch();
  return { server, browser, close: async () => { await browser.close(); await server.stop(); } };
}

// Has the page's browser put `language` (such as "zh-CN") first, as a phone set to it does.
export function speak(page, language) {
  return page.send("Emulation.setUserAgentOverride", {
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
    acceptLanguage: language,
  });
}

// A tab of a profile of its own (as another phone), at the page with `query`.
export async function freshPage(env, query = START) {
  const context = await env.browser.newContext();
  const page = await env.browser.newPage({ context });
  page.context = context;
  await page.goto(env.server.url(query));
  return page;
}

// Fails with the page's last log lines, which say what the game did.
export function check(page, ok, what) {
  assert.ok(ok, `${what}\n--- page log ---\n${page.logs.slice(-40).join("\n")}`);
}

// Steps the page's real frames until `done` answers true (about `ms` of real time at most).
export async function until(page, done, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await done()) return true;
    if (Date.now() > end) return false;
    await page.frames(3);
  }
}

export async function shows(page, screen) {
  const answer = await page.drive("screens");
  return answer.ok && answer.screens.includes(screen);
}

export async function visible(page, path) {
  const found = await page.drive("find " + path);
  return found.exists === true && found.active === true && found.visible === true;
}

// Touches the centre of the object at `path` (by its place on the reference canvas).
export async function touchObject(page, path) {
  const found = await page.drive("find " + path);
  if (!found.exists) throw new Error("nothing at " + path);
  await page.touch(found.screen[0], found.screen[1], { screen: true });
  await page.frames(2);
}

// From the launcher: consent by touch unless it was given before, Play, then the wait for the
// map; the day's gift offered over it is taken.
export async function launch(page) {
  await page.ready();
  const toggle = (await page.drive("inspect HomeCanvas/PrivacyRow/PrivacyPolicy")).components?.find((c) => c.type === "Toggle");
  if (toggle && !toggle.isOn) await touchObject(page, "HomeCanvas/PrivacyRow/PrivacyPolicy");
  const play = await page.drive("press HomeScene.PerformTransition");
  if (!play.ok) throw new Error(JSON.stringify(play));
  await page.drive("wait 3");
  if (await shows(page, "DailyGift")) {
    await page.drive("press DailyGiftController.OnOkClick");
    await page.drive("wait 0.5");
  }
}

function freePair(board) {
  const seen = new Map();
  for (const t of board.tiles) {
    if (!t.onBoard || !t.free) continue;
    if (seen.has(t.face)) return [seen.get(t.face), t];
    seen.set(t.face, t);
  }
  return null;
}

// Whether the red-packet layer's part `part` (waitOpen, haveOpen, getCash...) shows.
export async function redShows(page, part) {
  const found = await page.drive("find RedCanvas/RedEnvelope/" + part);
  return found.exists === true && found.visible === true;
}

export function onBoard(board) { return board.tiles.filter((t) => t.onBoard).length; }

// Clears up to `pairs` pairs of the round under way by touching free pairs where the tiles are
// drawn, each touch going through the page's own frames. A red packet offered over the board is
// put aside, unless `keepRedPackets`. Answers the board then.
export async function matchByTouch(page, pairs = Infinity, { keepRedPackets = false } = {}) {
  let board = await page.drive("board");
  for (let matched = 0, moves = 0; matched < pairs && onBoard(board) > 0 && moves < 400; ++moves) {
    const pair = freePair(board);
    if (!pair) {
      await page.drive("wait 1");  // the automatic shuffle
    } else {
      for (const tile of pair) {
        await page.touch(tile.x, tile.y);
        await page.frames(2);
      }
      await page.drive("step 2");
      ++matched;
      if (!keepRedPackets && await redShows(page, "waitOpen")) {
        await page.drive("press RedPacketManager.CloseRedEnvelope");
        await page.drive("wait 0.5");
      }
    }
    board = await page.drive("board");
  }
  return board;
}

// Clears the whole round by touch and waits out the win; answers the last board.
export async function winRoundByTouch(page) {
  await matchByTouch(page);
  await page.drive("wait 2");
  return page.drive("board");
}

// Starts level `level` from its map button by touch and the start pop-up's Play.
export async function startFromMap(page, level) {
  const map = await page.drive("map");
  const button = map.buttons.find((b) => b.level === level);
  if (!button) throw new Error(`no button of level ${level} on ${JSON.stringify(map)}`);
  await page.touch(button.x, button.y);
  await page.frames(2);
  await page.drive("wait 1");
  const play = await page.drive("press StartGamePopup.OnPlayButtonPressed");
  if (!play.ok) throw new Error(JSON.stringify(play));
  await page.drive("wait 1.5");
  return page.drive("board");
}

// The RGBA pixels of an 8-bit RGB or RGBA, non-interlaced PNG (what SDL and the canvas write).
export function readPng(bytes) {
  const u32 = (at) => bytes.readUInt32BE(at);
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = u32(at), name = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (name === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) throw new Error("unsupported PNG");
    } else if (name === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (source[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    [previous, line] = [line, previous];
  }
  return { width, height, pixels: out };
}

export function dataUrlBytes(url) { return Buffer.from(url.slice(url.indexOf(",") + 1), "base64"); }

// Both pictures scaled down to `w` x `h` cells of averaged colour; the mean difference of the
// cells' channels (0..255).
export function meanCellDifference(a, b, w = 54, h = 96) {
  const cells = (picture) => {
    const sums = new Float64Array(w * h * 3), counts = new Float64Array(w * h);
    for (let y = 0; y < picture.height; ++y) {
      const cy = Math.min(h - 1, Math.floor((y * h) / picture.height));
      for (let x = 0; x < picture.width; ++x) {
        const cx = Math.min(w - 1, Math.floor((x * w) / picture.width)), cell = cy * w + cx, at = (y * picture.width + x) * 4;
        for (let k = 0; k < 3; ++k) sums[cell * 3 + k] += picture.pixels[at + k];
        counts[cell] += 1;
      }
    }
    return sums.map((s, i) => s / Math.max(1, counts[Math.floor(i / 3)]));
  };
  const ca = cells(a), cb = cells(b);
  let total = 0;
  for (let i = 0; i < ca.length; ++i) total += Math.abs(ca[i] - cb[i]);
  return total / ca.length;
}

// Runs the desktop build headless with `args`, feeding it `lines`; answers its JSON lines.
export function desktopDriver(args, lines) {
  return new Promise((resolve, reject) => {
    const dataDir = mkdtempSync(join(tmpdir(), "mahjong-desktop-"));
    const child = spawn(DESKTOP, ["--headless", "--data-dir", dataDir, ...args], {
      stdio: ["pipe", "pipe", "ignore"], env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" },
    });
    let out = "";
    child.stdout.on("data", (chunk) => { out += chunk; });
    child.on("error", reject);
    child.on("exit", () => {
      rmSync(dataDir, { recursive: true, force: true });
      resolve(out.split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l)));
    });
    child.stdin.end(lines.join("\n") + "\nquit\n");
  });
}
