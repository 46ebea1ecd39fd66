// The page as a web site: reachable by keyboard (the start button by Tab
// and Enter, Tab on through the page, a named canvas, reduced motion), a
// progress bar that moves while a slow connection loads the game, a clear
// message when a file fails to load, installable, play without a
// connection after one visit, quitting, and the server of ./build.sh serve
// with its compressed copies, types and cache rules.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const Title = 1;
const here = path.dirname(fileURLToPath(import.meta.url));
const session = web.serveAndLaunch();

// A request as sent and its answer as it came, unpacked by nobody.
function rawGet(base, pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    const url = new URL(base);
    http.get({host: url.hostname, port: url.port, path: "/" + pathname, headers}, (response) => {
      const parts = [];
      response.on("data", (d) => parts.push(d));
      response.on("end", () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(parts)}));
    }).on("error", reject);
  });
}

const focusedId = (page) => page.evaluate(() => document.activeElement?.id || "");
const state = (page) => page.evaluate(() => window.pelundario.state());

describe("the page by keyboard", () => {
  it("starts by a button reached with Tab and pressed with Enter, and Tab goes on", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await web.waitForTitle(page);
    const label = await page.$eval("#screen", (c) => c.getAttribute("aria-label"));
    assert.match(label, /Pelundario/);
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(page), "start");
    assert.equal(await page.$eval("#start", (b) => b.tagName), "BUTTON");
    const before = await state(page);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("overlay").classList.contains("gone"));
    // The page has started; the key was not the game's.
    await web.sleep(300);
    const after = await state(page);
    assert.ok(after.frame > before.frame);
    assert.deepEqual([after.state, after.mode], [Title, 0]);
    // The game's picture has the focus; Tab leaves it for the page's button,
    // where Enter is the button's.
    assert.equal(await focusedId(page), "screen");
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(page), "fullscreen");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage");
    assert.equal((await state(page)).state, Title, "Enter on the button reached the game");
    // The button is not in the fullscreen picture; the picture has the focus.
    await page.waitForFunction(() => document.activeElement?.id === "screen", {timeout: 2000});
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("blinks the start prompt unless motion is to be reduced", async () => {
    const page = await session.browser.newPage();
    for (const [reduce, animation] of [["no-preference", "blink"], ["reduce", "none"]]) {
      await page.emulateMediaFeatures([{name: "prefers-reduced-motion", value: reduce}]);
      await page.goto(session.server.base + "index.html");
      await page.evaluate(() => window.pelundario.started);
      assert.equal(await page.$eval("#start", (b) => getComputedStyle(b).animationName), animation,
                   reduce);
    }
    await page.close();
  });
});

describe("loading", () => {
  // Each test on a server of its own: a new origin, with nothing kept by
  // the browser's cache or a service worker of an earlier visit.
  it("moves the progress bar on a slow connection, then offers the start", async (t) => {
    const server = await web.serve();
    t.after(() => server.close());
    const page = await session.browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    // 400 kbit/s: the compressed game takes a few seconds.
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 40, downloadThroughput: 50000, uploadThroughput: 50000,
    });
    await page.goto(server.base + "index.html", {waitUntil: "domcontentloaded"});
    const seen = new Set();
    let max = 0;
    const texts = [];
    for (let i = 0; i < 300; ++i) {
      const now = await page.evaluate(() => ({
        value: document.getElementById("progress").value,
        max: document.getElementById("progress").max,
        text: document.getElementById("loaded").textContent,
        start: !document.getElementById("start").hidden,
      }));
      if (now.start) break;
      seen.add(now.value);
      max = now.max;
      texts.push(now.text);
      await web.sleep(50);
    }
    await page.waitForFunction(() => !document.getElementById("start").hidden, {timeout: 30000});
    const between = [...seen].filter((v) => v > 0 && v < max);
    assert.ok(between.length >= 3, `the bar showed ${[...seen].join(", ")} of ${max}`);
    // The words say it too, in megabytes of the whole.
    const partly = texts.map((t) => /^loading (\d+\.\d) of (\d+\.\d) MB$/.exec(t))
        .filter((m) => m && Number(m[1]) > 0 && Number(m[1]) < Number(m[2]));
    assert.ok(partly.length > 0, texts.join(" | "));
    assert.ok(Math.abs(Number(partly[0][2]) - max / 1e6) < 0.05, partly[0][0]);
    assert.equal(await page.$eval("#start", (b) => b.textContent), "click or press a key to start");
    await page.close();
  });

  for (const missing of ["data", "wasm"]) {
    it(`says on the page when the .${missing} file does not load`, async (t) => {
      const server = await web.serve();
      t.after(() => server.close());
      const page = await session.browser.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.setRequestInterception(true);
      page.on("request", (request) => {
        if (request.url().endsWith("." + missing)) {
          request.respond({status: 404, contentType: "text/plain", body: "gone"});
        } else {
          request.continue();
        }
      });
      await page.goto(server.base + "index.html");
      await page.waitForFunction(() => !document.getElementById("failure").hidden, {timeout: 10000});
      const text = await page.$eval("#failure", (f) => f.textContent);
      assert.match(text, new RegExp(`could not load: pelundario\\.[0-9a-f]{12}\\.${missing}: 404`));
      assert.equal(await page.$eval("#start", (b) => b.hidden), true);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe("installed and offline", () => {
  it("installs as an app, and plays without a connection after one visit", async (t) => {
    const server = await web.serve();
    t.after(() => server.close());
    const page = await web.open(session.browser, server.base + "index.html");
    await web.waitForTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Chromium would offer to install it as an app.
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
    server.close();
    await page.reload();
    await web.waitForTitle(page);
    await page.mouse.click(320, 200);
    await web.tap(page, "z");
    await web.waitForState(page, (s) => s.state >= 2, 3000);
    // Every file of the page came from the kept copy.
    const names = await page.evaluate(() => performance.getEntriesByType("resource")
        .map((e) => new URL(e.name).pathname.slice(1)));
    assert.ok(names.some((n) => /^pelundario\.[0-9a-f]{12}\.wasm$/.test(n)), names.join(", "));
    assert.deepEqual(page.errors.filter((e) => e.startsWith("page:")), []);
    await page.close();
  });
});

describe("quitting", () => {
  it("ends the game on Ctrl+Q, saving the ranking, and plays again on the button", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.evaluate(() => localStorage.clear());
    await web.tap(page, "Space");
    await page.keyboard.down("Control");
    await web.tap(page, "q");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => !document.getElementById("again").hidden);
    assert.match(await page.$eval("#failure", (f) => f.textContent), /has ended; the ranking is saved/);
    assert.ok(await page.evaluate(() => localStorage.getItem("pelundario:file:ranking.dat")));
    await page.click("#again");
    await web.waitForTitle(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("./build.sh serve", () => {
  it("sends the compressed copies with their types and cache rules, and nothing outside", async () => {
    const server = spawn(process.execPath,
                         [path.join(here, "../../scripts/serve_web.mjs"), web.site, "0"]);
    const base = await new Promise((resolve, reject) => {
      server.stdout.on("data", (d) => {
        const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
        if (m) resolve(`http://127.0.0.1:${m[1]}/`);
      });
      server.on("exit", (code) => reject(new Error("the server ended with " + code)));
    });
    try {
      const wasm = fs.readdirSync(web.site).find((n) => /^pelundario\.[0-9a-f]{12}\.wasm$/.test(n));
      const plain = fs.readFileSync(path.join(web.site, wasm));
      const cases = [
        {accept: "gzip, deflate, br", encoding: "br", unpack: zlib.brotliDecompressSync},
        {accept: "gzip", encoding: "gzip", unpack: zlib.gunzipSync},
        {accept: "br;q=0, gzip", encoding: "gzip", unpack: zlib.gunzipSync},
        {accept: "identity", encoding: null, unpack: (b) => b},
      ];
      for (const c of cases) {
        const response = await rawGet(base, wasm, {"Accept-Encoding": c.accept});
        assert.equal(response.status, 200);
        assert.equal(response.headers["content-encoding"], c.encoding ?? undefined, c.accept);
        assert.equal(response.headers["content-type"], "application/wasm");
        assert.match(response.headers["cache-control"], /immutable/);
        assert.match(response.headers.vary, /Accept-Encoding/);
        assert.ok(c.unpack(response.body).equals(plain), c.accept);
      }
      for (const fresh of ["", "index.html", "sw.js", "manifest.webmanifest"]) {
        const response = await rawGet(base, fresh);
        assert.equal(response.status, 200, fresh);
        assert.equal(response.headers["cache-control"], "no-cache", fresh);
      }
      const manifest = JSON.parse((await rawGet(base, "manifest.webmanifest")).body);
      assert.equal(manifest.name, "Pelundario");
      assert.ok(manifest.icons.some((i) => i.sizes === "256x256"));
      for (const outside of ["../CMakeLists.txt", "%2e%2e/CMakeLists.txt", "..%2fREADME.md",
                             ".htaccess", "none.js"]) {
        assert.equal((await rawGet(base, outside)).status, 404, outside);
      }
    } finally {
      server.kill();
    }
  });
});
