// The page as a player meets it in headless Chromium: it loads cleanly and
// shows the title, the first key only starts the page, Z then starts
// Endless, leaving the page pauses a game, results are kept across a reload
// and a damaged stored table starts fresh, gamepads map as on the desktop,
// and the canvas scales in whole steps.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const Title = 1, GameStart = 2, Playing = 4, GameOver = 5, Paused = 10;
const StoredTable = "pelundario:file:ranking.dat";
const FreshTable = [[0, 0, 0, 0, 0], [0, 0, 0, 0, 0], [86400, 86400, 86400, 86400, 86400]];

const session = web.serveAndLaunch();

async function openGame(viewport) {
  const page = await web.open(session.browser, session.server.base + "index.html", viewport);
  await web.waitForTitle(page);
  return page;
}

// From the title with the overlay still up: a key starts the page, Z Endless.
async function startEndless(page) {
  await web.tap(page, "Space");
  await web.tap(page, "z");
  return web.waitForState(page, (s) => s.state === Playing);
}

// Holds Down, dropping every pair in the middle column, which tops out
// within seconds; the state at the game's end.
async function topOut(page) {
  await page.keyboard.down("ArrowDown");
  const over = await web.waitForState(page, (s) => s.state === GameOver, 30000);
  await page.keyboard.up("ArrowDown");
  return over;
}

describe("the page", () => {
  it("loads without errors, shows the title, and Z starts Endless", async () => {
    const page = await openGame();
    // Nothing moves on the title without input: any frame of it is the picture.
    const native = web.runNative("30 0 0\n", ["screenshot"]);
    assert.equal(web.firstPixelDifference(await web.canvasPixels(page),
                                          web.bmpPixels(native.screenshot)), "");
    const firstFrameMs = await page.evaluate(() => window.pelundario.page.firstFrameMs);
    assert.ok(firstFrameMs !== null, "no picture reached the canvas");

    // The key that takes the overlay away is not the game's: still the title.
    assert.equal(await page.$eval("#overlay", (o) => o.classList.contains("gone")), false);
    await web.tap(page, "z");
    assert.equal(await page.$eval("#overlay", (o) => o.classList.contains("gone")), true);
    await web.sleep(200);
    assert.equal((await page.evaluate(() => window.pelundario.state())).state, Title);

    await web.tap(page, "z");
    const state = await web.waitForState(page, (s) => s.state === Playing);
    assert.equal(state.mode, 0);  // Endless
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("shows the demo games, which any key ends", async () => {
    const native = web.runNative("30 0 0\n", ["screenshot"]);
    const title = web.bmpPixels(native.screenshot);
    const page = await web.open(session.browser, session.server.base + "index.html?demo=1");
    await page.evaluate(() => window.pelundario.started);
    await page.mouse.click(320, 200);  // the gesture, which is no key of the game
    await web.sleep(1500);
    assert.notEqual(web.firstPixelDifference(await web.canvasPixels(page), title), "",
                    "the title shows, not a demo");
    await web.tap(page, "x");
    await web.sleep(500);
    assert.equal(web.firstPixelDifference(await web.canvasPixels(page), title), "");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("plays a replay in real time, and says why one cannot be played", async () => {
    const replay = (text) => "data:text/plain," + encodeURIComponent(text);
    // Title for ten frames, then Z: Endless starts with no key pressed.
    const page = await web.open(session.browser,
        `${session.server.base}index.html?replay=${replay("10 0 0\n1 0 4\n")}`);
    await page.evaluate(() => window.pelundario.started);
    const state = await web.waitForState(page, (s) => s.state === Playing, 3000);
    assert.equal(state.mode, 0);
    assert.deepEqual(page.errors, []);
    await page.close();

    const failures = [
      {query: `replay=${replay("10 0\n")}&trace=1`, message: /^replay: .*line 1: expected three numbers/},
      {query: `replay=${replay("10 0\n")}`, message: /^replay: .*line 1: expected three numbers/},
      {query: "replay=/replays/none.replay&trace=1", message: /cannot fetch the replay .*404/},
    ];
    for (const f of failures) {
      const failing = await session.browser.newPage();
      await failing.goto(`${session.server.base}index.html?${f.query}`);
      const result = await failing.evaluate(() => window.pelundario.replay);
      assert.notEqual(result.error, "", f.query);
      assert.match(await failing.$eval("#message", (m) => m.textContent), f.message, f.query);
      await failing.close();
    }
  });

  it("keeps the 60 frames a second of the schedule, making up for a stalled page", async () => {
    const page = await openGame();
    const at = () => page.evaluate(() => ({frame: window.pelundario.state().frame,
                                           ms: performance.now()}));
    const start = await at();
    // The page's main thread is held up for half a second.
    await page.evaluate(() => {
      const end = performance.now() + 500;
      while (performance.now() < end) {}
    });
    // Every frame due by now runs, however late; none runs early.
    const due = (now) => ((now.ms - start.ms) * 60) / 1000;
    let now = await at();
    for (let tries = 0; now.frame - start.frame < due(now) - 3 && tries < 40; ++tries) {
      await web.sleep(50);
      now = await at();
    }
    assert.ok(Math.abs(now.frame - start.frame - due(now)) <= 3,
              `${now.frame - start.frame} frames in ${(now.ms - start.ms).toFixed(0)} ms`);
    await page.close();
  });

  it("reads the desktop's default keys by their meaning, and no unbound ones", async () => {
    const page = await openGame();
    await startEndless(page);
    const Left = 7, Right = 3, Up = 1, Down = 5;
    const keys = [
      ["ArrowLeft", Left, 0], ["ArrowRight", Right, 0], ["ArrowUp", Up, 0], ["ArrowDown", Down, 0],
      ["Numpad4", Left, 0], ["Numpad6", Right, 0], ["Numpad8", Up, 0], ["Numpad2", Down, 0],
      ["z", 0, 4], ["Space", 0, 4], ["x", 0, 8], ["Enter", 0, 8],
      ["NumpadEnter", 0, 0], ["a", 0, 0], ["Numpad5", 0, 0],
    ];
    for (const [key, dir, btn] of keys) {
      await page.keyboard.down(key);
      if (dir === 0 && btn === 0) {
        await web.sleep(200);
        const held = await page.evaluate(() => window.pelundario.state());
        assert.deepEqual([held.dir, held.btn], [0, 0], key);
      } else {
        await web.waitForState(page, (s) => s.dir === dir && s.btn === btn, 2000);
      }
      await page.keyboard.up(key);
      await web.waitForState(page, (s) => s.dir === 0 && s.btn === 0, 2000);
    }
    // Escape is the pause button: it shows as such while the game pauses.
    await page.keyboard.down("Escape");
    const pausing = await web.waitForState(page, (s) => s.state === Paused, 1000);
    await page.keyboard.up("Escape");
    assert.equal(pausing.btn, 256);
    await page.close();
  });

  const ways = [
    {
      how: "the window loses the focus",
      leave: () => window.dispatchEvent(new Event("blur")),
      back: () => window.dispatchEvent(new Event("focus")),
    },
    {
      how: "a gamepad is pulled out",
      leave: () => window.dispatchEvent(new Event("gamepaddisconnected")),
      back: () => {},
    },
    {
      how: "the tab is hidden",
      leave: () => {
        Object.defineProperty(document, "hidden", {configurable: true, get: () => true});
        document.dispatchEvent(new Event("visibilitychange"));
      },
      back: () => {
        Object.defineProperty(document, "hidden", {configurable: true, get: () => false});
        document.dispatchEvent(new Event("visibilitychange"));
      },
      clockStops: true,
    },
  ];
  for (const way of ways) {
    it(`pauses a game in play when ${way.how}`, async () => {
      const page = await openGame();
      await startEndless(page);
      await page.evaluate(way.leave);
      await web.waitForState(page, (s) => s.state === Paused, 1000);
      if (way.clockStops) {
        // Once a frame that fell due before has run, none runs while hidden,
        // and none is made up for afterwards.
        await web.sleep(100);
        const hidden = await page.evaluate(() => window.pelundario.state());
        await web.sleep(400);
        assert.equal((await page.evaluate(() => window.pelundario.state())).frame, hidden.frame);
        await page.evaluate(way.back);
        await web.sleep(400);
        const ran = (await page.evaluate(() => window.pelundario.state())).frame - hidden.frame;
        assert.ok(ran > 5 && ran < 40, `${ran} frames in 400 ms after coming back`);
      } else {
        await page.evaluate(way.back);
      }
      // Still paused until Escape, as after a pause by Escape.
      await web.sleep(200);
      assert.equal((await page.evaluate(() => window.pelundario.state())).state, Paused);
      await web.tap(page, "Escape");
      await web.waitForState(page, (s) => s.state === Playing, 1000);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  // The page pauses the way the desktop does, by the Escape of a sample, so
  // its recording holds the pause and the native game replays it.
  it("records a pause for a hidden tab that the native game replays", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html?record=1");
    await web.waitForTitle(page);
    await startEndless(page);
    await web.sleep(300);
    await page.evaluate(ways[2].leave);
    const paused = await web.waitForState(page, (s) => s.state === Paused, 1000);
    await page.evaluate(ways[2].back);
    await web.sleep(200);
    const end = await page.evaluate(() => window.pelundario.state());
    const recording = await page.evaluate(() => window.pelundario.recording());
    const native = web.runNative(recording, ["trace"], end.frame);
    const lines = fs.readFileSync(native.trace, "utf8").trim().split("\n").map(JSON.parse);
    const first = lines.find((l) => l.state === Paused);
    assert.ok(first, "the native replay never pauses");
    assert.ok(first.frame <= paused.frame, `paused natively at ${first.frame}, ${paused.frame}`);
    const last = lines[lines.length - 1];
    assert.equal(last.frame, end.frame);
    for (const field of ["state", "score", "clock", "board", "pivot"]) {
      assert.deepEqual(last[field], end[field], field);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("keeps a game's result across a reload", async () => {
    const page = await openGame();
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await web.waitForTitle(page);
    await startEndless(page);
    const over = await topOut(page);
    assert.ok(over.score > 0, "the game scored nothing, so no result entered");
    // The end screen enters the result on its first frame.
    const entered = await web.waitForState(page, (s) => s.rank[0][0] === over.score, 1000);

    const stored = Buffer.from(await page.evaluate((key) => localStorage.getItem(key),
                                                   StoredTable), "base64");
    assert.equal(stored.length, 64);
    assert.equal(stored.readInt32LE(0), over.score);

    await page.reload();
    const after = await web.waitForTitle(page);
    assert.deepEqual(after.rank, entered.rank);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("says \"death\" and why when the browser refuses to keep the table, and plays on", async () => {
    const page = await session.browser.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push("page: " + e.message));
    await page.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException("full", "QuotaExceededError");
      };
    });
    await page.goto(session.server.base + "index.html");
    await web.waitForTitle(page);
    await startEndless(page);
    const over = await topOut(page);
    await page.waitForFunction(() => document.getElementById("message").textContent === "death");
    // Beside the game's own word, the page says what happened.
    assert.match(await page.$eval("#note", (n) => n.textContent),
                 /^This browser refuses to keep the ranking .*only until the page closes\.$/);
    // The result stays in the table for the rest of the visit.
    await web.waitForState(page, (s) => s.rank[0][0] === over.score, 1000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("starts fresh from a damaged stored table, and keeps a sound one", async () => {
    // A real table, saved by the native game after one Endless result.
    const native = web.runNative("10 0 0\n1 0 4\n600 8 0\n", []);
    const table = fs.readFileSync(path.join(native.dir, "ranking.dat"));
    const kept = [[table.readInt32LE(0), 0, 0, 0, 0], FreshTable[1], FreshTable[2]];
    assert.ok(kept[0][0] > 0);
    const raised = Buffer.from(table);
    raised.writeInt32LE(table.readInt32LE(0) + 1, 0);
    const cases = [
      {what: "a sound table", stored: table.toString("base64"), rank: kept},
      {what: "one result raised by one", stored: raised.toString("base64"), rank: FreshTable},
      {what: "a table cut short", stored: table.subarray(0, 63).toString("base64"), rank: FreshTable},
      {what: "text that is not base64", stored: "%%% not a table %%%", rank: FreshTable},
      {what: "an empty entry", stored: "", rank: FreshTable},
    ];
    const page = await openGame();
    for (const c of cases) {
      // Stored as the next page starts: the page before saves its own table
      // as it goes, as a window saves it when it closes.
      const script = await page.evaluateOnNewDocument(
          (key, value) => localStorage.setItem(key, value), StoredTable, c.stored);
      await page.reload();
      await page.removeScriptToEvaluateOnNewDocument(script.identifier);
      const state = await web.waitForTitle(page);
      assert.deepEqual(state.rank, c.rank, c.what);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("reads the settings kept in the browser's storage", async () => {
    // Where the game keeps its settings on a system with the browser's home.
    const key = "pelundario:file:/home/web_user/.config/pelundario/settings.ini";
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument((k) => localStorage.setItem(k, btoa("music_volume = eleven\n")), key);
    await page.goto(session.server.base + "index.html");
    await page.evaluate(() => window.pelundario.started);
    const message = await page.$eval("#message", (m) => m.textContent);
    assert.match(message, /settings\.ini line 1: music_volume = "eleven" is not a whole number/);
    assert.doesNotMatch(message, /web_user/, "the page's memory folder is no place the player knows");
    await page.evaluate((k) => localStorage.removeItem(k), key);
    await page.close();
  });

  it("scales the canvas in whole steps of device pixels, also in fullscreen", async () => {
    // The step each window gets (0: too small for one, a fit in between);
    // where the margin and frame would cost a step, the picture fills the
    // window and the page's controls follow below it.
    const sizes = [
      {width: 700, height: 500, deviceScaleFactor: 1, step: 1},
      {width: 1280, height: 720, deviceScaleFactor: 1, step: 2},
      {width: 1366, height: 768, deviceScaleFactor: 1, step: 2},
      {width: 1920, height: 1080, deviceScaleFactor: 1, step: 3},
      {width: 1440, height: 900, deviceScaleFactor: 1.5, step: 3},
      // 125 % display scaling: centred, the picture's edge would fall
      // between two device pixels.
      {width: 1500, height: 860, deviceScaleFactor: 1.25, step: 2},
      {width: 3840, height: 2160, deviceScaleFactor: 1, step: 6},
      {width: 500, height: 400, deviceScaleFactor: 1, step: 0},
    ];
    for (const viewport of sizes) {
      const page = await openGame(viewport);
      const fit = await page.evaluate(() => {
        const box = document.getElementById("screen").getBoundingClientRect();
        const r = devicePixelRatio;
        return {w: box.width * r, h: box.height * r, left: box.left * r, top: box.top * r,
                right: box.right, bottom: box.bottom, scrollWidth: document.documentElement.scrollWidth};
      });
      const what = `${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}`;
      if (viewport.step > 0) {
        assert.ok(Math.abs(fit.w - 640 * viewport.step) < 1e-6, `${what}: ${fit.w} px wide`);
        assert.ok(Math.abs(fit.h - 360 * viewport.step) < 1e-6, `${what}: ${fit.h} px high`);
      } else {
        assert.ok(fit.w < 640 && fit.w >= 0.9 * viewport.width - 40, `${what}: ${fit.w} px wide`);
      }
      for (const edge of [fit.left, fit.top]) {
        assert.ok(Math.abs(edge - Math.round(edge)) < 1e-3, `${what}: an edge at ${edge} device px`);
      }
      assert.ok(fit.right <= viewport.width && fit.bottom <= viewport.height,
                `the picture leaves the ${what} window`);
      assert.ok(fit.scrollWidth <= viewport.width, `${what}: the page is wider than the window`);
      await page.close();
    }

    const page = await openGame({width: 1280, height: 720, deviceScaleFactor: 1});
    await web.tap(page, "F11");
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage");
    const wide = await page.$eval("#screen", (c) => c.getBoundingClientRect().width);
    assert.equal(wide, 640 * Math.floor(Math.min(1280 / 640, 720 / 360)));
    await web.tap(page, "F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("gamepads", () => {
  // A stand-in for the Gamepad API: the test sets the one pad's state.
  const fakePad = () => {
    window.testPad = null;
    navigator.getGamepads = () => [window.testPad];
  };
  const pad = (mapping, pressed = [], axes = [0, 0]) => ({
    id: "test pad", index: 0, connected: true, mapping, timestamp: performance.now(), axes,
    buttons: Array.from({length: 17}, (_, i) => ({pressed: pressed.includes(i),
                                                 value: pressed.includes(i) ? 1 : 0})),
  });
  // Each step holds the pad until the game has read the sample named, then
  // lets go until it reads nothing.
  const Down = 5;
  const cases = [
    {what: "standard A chooses", steps: [[pad("standard", [0]), 0, 4]], mode: 0},
    {what: "standard D-pad down, then A",
     steps: [[pad("standard", [13]), Down, 0], [pad("standard", [0]), 0, 4]], mode: 1},
    {what: "standard stick down, then A",
     steps: [[pad("standard", [], [0, 0.9]), Down, 0], [pad("standard", [0]), 0, 4]], mode: 1},
    {what: "a raw pad's third button chooses", steps: [[pad("", [2]), 0, 4]], mode: 0},
    {what: "a raw pad's first button does not", steps: [[pad("", [0]), 0, 1]], mode: null},
    {what: "standard B does not", steps: [[pad("standard", [1]), 0, 2]], mode: null},
  ];
  for (const c of cases) {
    it(c.what, async () => {
      const page = await session.browser.newPage();
      await page.evaluateOnNewDocument(fakePad);
      await page.goto(session.server.base + "index.html");
      await web.waitForTitle(page);
      await page.mouse.click(200, 200);
      for (const [held, dir, btn] of c.steps) {
        await page.evaluate((p) => (window.testPad = p), held);
        await web.waitForState(page, (s) => s.dir === dir && s.btn === btn, 2000);
        await page.evaluate(() => (window.testPad = null));
        await web.waitForState(page, (s) => s.dir === 0 && s.btn === 0, 2000);
      }
      if (c.mode === null) {
        await web.sleep(300);
        assert.equal((await page.evaluate(() => window.pelundario.state())).state, Title);
      } else {
        const state = await web.waitForState(page, (s) => s.state >= GameStart, 2000);
        assert.equal(state.mode, c.mode);
      }
      await page.close();
    });
  }
});
