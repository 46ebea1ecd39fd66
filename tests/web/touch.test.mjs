// The page on a phone (touch emulation, 390 x 844 at 3 device pixels per
// CSS pixel): the touch controls beside or below a picture that fills the
// screen, each button giving the pad's sample, a game played by taps to its
// end whose recording replays it natively, the title's rows and the
// options screen by tap, down to its quit row.
import assert from "node:assert/strict";
import fs from "node:fs";
import {describe, it} from "node:test";

import {KnownDevices} from "puppeteer-core";

import * as web from "./support.mjs";

const Title = 1, Playing = 4, GameOver = 5, Ranking = 7;
const Left = 7, Right = 3, Up = 1, Down = 5;  // direction codes in the trace
const phone = KnownDevices["iPhone 13"];
const phoneOnItsSide = KnownDevices["iPhone 13 landscape"];

const session = web.serveAndLaunch();

async function openPhone(query = "", device = phone) {
  const page = await session.browser.newPage();
  await page.emulate(device);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push("page: " + e.message));
  await page.goto(session.server.base + "index.html" + query);
  await web.waitForTitle(page);
  await page.tap("#start");
  await page.waitForFunction(() => document.getElementById("overlay").classList.contains("gone"));
  // The tap that starts the page chooses nothing below the button.
  await web.sleep(300);
  assert.equal((await page.evaluate(() => window.pelundario.state())).state, Title);
  return page;
}

// The centre of an element, in CSS px of the page.
async function centre(page, selector) {
  return page.$eval(selector, (e) => {
    const box = e.getBoundingClientRect();
    return {x: box.left + box.width / 2, y: box.top + box.height / 2};
  });
}

// A tap at game pixel (x, y) of the picture.
async function tapPicture(page, x, y) {
  const at = await page.$eval("#screen", (c, x, y) => {
    const box = c.getBoundingClientRect();
    return {x: box.left + (x + 0.5) * box.width / 640, y: box.top + (y + 0.5) * box.height / 360};
  }, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

async function hold(page, selector) {
  const at = await centre(page, selector);
  await page.touchscreen.touchStart(at.x, at.y);
}

const rowY = (row) => 190 + 32 * row;  // the middle of a title menu row

describe("touch", () => {
  const layouts = [
    {device: phone, what: "upright, the controls below the picture"},
    {device: phoneOnItsSide, what: "on its side, the controls beside the picture"},
  ];
  for (const layout of layouts) {
    it(`lays the phone out ${layout.what}`, async () => {
      const page = await openPhone("", layout.device);
      const boxes = await page.evaluate(() => Object.fromEntries(
          ["screen", "touch-move", "touch-act"].map((id) => {
            const b = document.getElementById(id).getBoundingClientRect();
            return [id, {left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width}];
          })));
      const {width, height} = layout.device.viewport;
      for (const [id, b] of Object.entries(boxes)) {
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height,
                  `${id} leaves the screen: ${JSON.stringify(b)}`);
      }
      const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                              b.bottom <= a.top;
      assert.ok(apart(boxes.screen, boxes["touch-move"]) && apart(boxes.screen, boxes["touch-act"]) &&
                apart(boxes["touch-move"], boxes["touch-act"]), JSON.stringify(boxes));
      const picture = boxes.screen.width;
      if (layout.device === phone) {
        // 1.8 whole steps fit: the picture fills the width instead.
        assert.ok(picture >= width - 1, `the picture is ${picture} px wide`);
        assert.ok(boxes["touch-move"].top >= boxes.screen.bottom);
      } else {
        // Two whole steps of device pixels fit beside the controls.
        assert.ok(Math.abs(picture * 3 - 1280) < 0.1, `the picture is ${picture * 3} device px wide`);
        assert.ok(boxes["touch-move"].right <= boxes.screen.left &&
                  boxes["touch-act"].left >= boxes.screen.right);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  it("plays a game by taps to its end, and its recording replays it", async () => {
    const page = await openPhone("?record=1");
    await tapPicture(page, 150, rowY(0));  // Endless
    await web.waitForState(page, (s) => s.state === Playing, 3000);
    // Each button held gives its sample, as a pad's D-pad and buttons.
    const buttons = [
      ["#touch-left", Left, 0], ["#touch-right", Right, 0], ["#touch-up", Up, 0],
      ["#touch-ccw", 0, 4], ["#touch-cw", 0, 8],
    ];
    for (const [selector, dir, btn] of buttons) {
      await hold(page, selector);
      await web.waitForState(page, (s) => s.dir === dir && s.btn === btn, 2000);
      await page.touchscreen.touchEnd();
      await web.waitForState(page, (s) => s.dir === 0 && s.btn === 0, 2000);
    }
    await hold(page, "#touch-down");  // drops every pair until the field tops out
    await web.waitForState(page, (s) => s.dir === Down, 2000);
    await web.waitForState(page, (s) => s.state === GameOver, 30000);
    await page.touchscreen.touchEnd();
    await web.sleep(300);
    const end = await page.evaluate(() => window.pelundario.state());
    const recording = await page.evaluate(() => window.pelundario.recording());
    assert.equal(end.state, GameOver);
    assert.ok(end.score > 0);

    // Played natively, the recording reaches the same end.
    const frames = recording.split("\n").filter((l) => /^\d/.test(l))
        .reduce((sum, l) => sum + Number(l.split(" ")[0]), 0);
    assert.ok(frames >= end.frame, `${frames} frames recorded, the game is at frame ${end.frame}`);
    const native = web.runNative(recording, ["trace"], end.frame);
    const lines = fs.readFileSync(native.trace, "utf8").trim().split("\n");
    const last = JSON.parse(lines[lines.length - 1]);
    assert.equal(last.frame, end.frame);
    for (const field of ["state", "mode", "score", "eat", "board", "rank"]) {
      assert.deepEqual(last[field], end[field], field);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("chooses the title's rows by tap", async () => {
    const rows = [
      {row: 1, test: (s) => s.state === Playing && s.mode === 1},
      {row: 2, test: (s) => s.state === Playing && s.mode === 2},
      {row: 3, test: (s) => s.state === Ranking},
    ];
    for (const {row, test} of rows) {
      const page = await openPhone();
      await tapPicture(page, 100, rowY(row));
      await web.waitForState(page, test, 3000);
      assert.deepEqual(page.errors, [], `row ${row}`);
      await page.close();
    }
    // Off the rows a tap chooses nothing.
    const page = await openPhone();
    await tapPicture(page, 500, 100);
    await web.sleep(400);
    const state = await page.evaluate(() => window.pelundario.state());
    assert.deepEqual([state.state, state.mode], [Title, 0]);
    await page.close();
  });

  it("opens the options by tap, moves through them with the pad, and leaves with pause", async () => {
    const native = web.runNative("30 0 0\n", ["screenshot"]);
    const title = web.bmpPixels(native.screenshot);
    const page = await openPhone();
    assert.equal(web.firstPixelDifference(await web.canvasPixels(page), title), "");
    await tapPicture(page, 520, 335);  // "F1 options" at the foot of the title
    await web.sleep(400);
    const options = await web.canvasPixels(page);
    assert.notEqual(web.firstPixelDifference(options, title), "", "no options screen");
    await hold(page, "#touch-down");
    await web.sleep(200);
    await page.touchscreen.touchEnd();
    await web.sleep(200);
    assert.notEqual(web.firstPixelDifference(await web.canvasPixels(page), options), "",
                    "the pad did not move the options' cursor");
    await page.tap("#touch-pause");
    await web.sleep(400);
    assert.equal(web.firstPixelDifference(await web.canvasPixels(page), title), "");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("quits on the options' quit row by touch, and says so", async () => {
    const page = await openPhone();
    await tapPicture(page, 520, 335);
    await web.sleep(300);
    await page.tap("#touch-up");  // from the first row round to the last, quit
    await web.sleep(200);
    await page.tap("#touch-ccw");
    await page.waitForFunction(() => !document.getElementById("again").hidden, {timeout: 3000});
    assert.match(await page.$eval("#failure", (f) => f.textContent), /has ended/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
