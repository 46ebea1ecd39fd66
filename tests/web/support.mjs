// What the browser tests share: a static server for the built site (and the
// recorded replays), Debian's Chromium driven headless by puppeteer-core,
// and the native game run headless for the expected traces, pictures and
// samples. Run with the site folder and the native game binary in
// PELUNDARIO_SITE and PELUNDARIO_GAME (tests/web/run.sh sets them).
import {execFileSync} from "node:child_process";
import {createHash} from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {after, before} from "node:test";
import {fileURLToPath} from "node:url";

import puppeteer from "puppeteer-core";

import {siteHandler} from "../../scripts/serve_web.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const replayDir = path.resolve(here, "../replays");
export const site = process.env.PELUNDARIO_SITE;
export const game = process.env.PELUNDARIO_GAME;
const chromium = process.env.PELUNDARIO_CHROMIUM || "/usr/bin/chromium";

// Serves the site at / and tests/replays at /replays/ on a free port of the
// loopback interface, as scripts/serve_web.mjs serves a site; resolves to
// the base address. handler(request, response) may answer a request first
// (true when it did).
export function serve(handler = () => false) {
  const files = siteHandler(site, (name) =>
      name.startsWith("/replays/") ? path.join(replayDir, path.basename(name)) : null);
  const server = http.createServer((request, response) => {
    if (!handler(request, response)) files(request, response);
  });
  const sockets = new Set();
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const port = server.address().port;
      resolve({
        base: `http://127.0.0.1:${port}/`,
        port,
        // Stops at once, open connections too.
        close: () => {
          server.close();
          for (const socket of sockets) socket.destroy();
        },
      });
    });
  });
}

// Chromium with args beside the usual ones.
export function launch(args = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Root in CI has no user namespace for the sandbox. Audio starts only
    // after a gesture, as in a browser of a player.
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required", "--mute-audio", ...args],
  });
}

// The server and the browser for the tests of the suite (or file) that calls
// it: started before its first test and closed after its last. The fields
// server and browser are set once they have started.
export function serveAndLaunch() {
  const session = {server: null, browser: null};
  before(async () => {
    session.server = await serve();
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  return session;
}

// The page's game loaded and on its title; the title's state.
export async function waitForTitle(page) {
  await page.evaluate(() => window.pelundario.started);
  return waitForState(page, (s) => s.state === Title);
}

// A new page at address, with every console error and page error noted in
// page.errors.
export async function open(browser, address, viewport = {width: 1280, height: 900}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push("console: " + m.text());
  });
  page.on("pageerror", (e) => page.errors.push("page: " + e.message));
  page.on("requestfailed", (r) => page.errors.push("request: " + r.url()));
  await page.goto(address);
  return page;
}

// Frames a lock-step run needs before it has mixed sound block index
// (0-based, 1500 frames each): frame k runs 16 + 50 (k - 1) / 3 ms in, and
// sound is mixed ahead to it.
export function framesToMix(index) {
  const ms = ((index + 1) * 1500 * 1000) / 44100;
  return Math.ceil((3 * (ms - 16)) / 50) + 2;
}

const Title = 1;  // the page's game state number for the title

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game reads held keys once a frame, so a press must outlast a frame.
export async function tap(page, key, ms = 200) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Polls the page's game state until test(state) holds; the last state.
export async function waitForState(page, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const state = await page.evaluate(() => window.pelundario.state());
    if (test(state)) return state;
    if (Date.now() > end) throw new Error("gave up waiting; last state " + JSON.stringify(state));
    await sleep(50);
  }
}

// The canvas's own pixels (RGBA), not a rendering of the scaled element.
export async function canvasPixels(page) {
  const text = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let s = "";
    for (let i = 0; i < data.length; i += 8192) s += String.fromCharCode(...data.subarray(i, i + 8192));
    return btoa(s);
  });
  return Buffer.from(text, "base64");
}

// A 24-bit bottom-up BMP as RGBA rows top to bottom, as a canvas holds them.
export function bmpPixels(file) {
  const bmp = fs.readFileSync(file);
  const offset = bmp.readUInt32LE(10), width = bmp.readInt32LE(18), height = bmp.readInt32LE(22);
  const rowBytes = Math.ceil((width * 3) / 4) * 4;
  const out = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = offset + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      out[o] = bmp[row + 3 * x + 2];
      out[o + 1] = bmp[row + 3 * x + 1];
      out[o + 2] = bmp[row + 3 * x];
      out[o + 3] = 255;
    }
  }
  return out;
}

// Where two pictures first differ, for a failure message ("" when equal).
export function firstPixelDifference(a, b, width = 640) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  for (let i = 0; i < a.length; i += 4) {
    if (a.readUInt32BE(i) !== b.readUInt32BE(i)) {
      const p = i / 4;
      return `pixel (${p % width}, ${Math.floor(p / width)}): ` +
             `${a.subarray(i, i + 4).toString("hex")} against ${b.subarray(i, i + 4).toString("hex")}`;
    }
  }
  return "";
}

// The native runs' folders (a trace alone is tens of megabytes), removed
// when the test file's process ends.
const nativeDirs = [];
process.on("exit", () => {
  for (const dir of nativeDirs) fs.rmSync(dir, {recursive: true, force: true});
});

// Runs the native game headless on replay text in a fresh folder of its
// own, with the outputs named in args ("--trace", "--screenshot", "--wav":
// each gets a file), and with settingsText as its --settings file when
// given; resolves to their paths.
export function runNative(replayText, outputs, frames, settingsText) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pelundario-web-native-"));
  nativeDirs.push(dir);
  for (const data of ["img", "bgm", "locale"]) {
    const from = path.join(path.dirname(game), data);
    if (fs.existsSync(from)) fs.symlinkSync(from, path.join(dir, data));
  }
  fs.writeFileSync(path.join(dir, "run.replay"), replayText);
  const files = {};
  const args = ["--headless", "--replay", "run.replay"];
  for (const name of outputs) {
    files[name] = path.join(dir, "out-" + name);
    args.push("--" + name, files[name]);
  }
  if (frames !== undefined) args.push("--frames", String(frames));
  if (settingsText !== undefined) {
    files.settings = path.join(dir, "settings.ini");
    fs.writeFileSync(files.settings, settingsText);
    args.push("--settings", files.settings);
  }
  execFileSync(game, args, {cwd: dir});
  files.dir = dir;
  return files;
}

export function sha256(bytes) {
  return createHash("sha256").update(bytes).digest("hex");
}

// The line on which two texts first differ, for a failure message.
export function firstLineDifference(a, b) {
  const x = a.split("\n"), y = b.split("\n");
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if (x[i] !== y[i]) return `line ${i + 1}:\n  browser ${x[i]}\n  native  ${y[i]}`;
  }
  return "";
}
