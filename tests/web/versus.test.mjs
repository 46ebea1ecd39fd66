// Versus in the browser, as players meet it: two players at one keyboard
// join on the setup screen from its two halves and steer their own boards,
// and Tab pauses both; two gamepads do the same, the first pad's X opening
// versus, and pulling one out pauses the match.
import assert from "node:assert/strict";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const Title = 1, Setup = 11, VersusPlaying = 13, VersusPaused = 16;
const SpawnColumn = 3;

const session = web.serveAndLaunch();

// Waits for the match to be in play with both pairs in sight.
async function inPlay(page) {
  return web.waitForState(page, (s) => s.state === VersusPlaying && s.players &&
                                      s.players.every((p) => p.pivot[1] > 0), 8000);
}

describe("versus in the browser", () => {
  it("seats two players at one keyboard, each steering a board of their own", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.mouse.click(200, 200);  // starts the page; no key of the game's
    await web.tap(page, "F2");
    await web.waitForState(page, (s) => s.state === Setup, 2000);
    await web.tap(page, "a");          // the left half takes the left side
    await web.tap(page, "ArrowLeft");  // the right half the right side
    await web.tap(page, "g");          // a joined player's turn key starts
    await inPlay(page);
    await web.tap(page, "a");
    await web.waitForState(page, (s) => s.players[0].pivot[0] < SpawnColumn, 2000);
    await web.tap(page, "ArrowRight");
    await web.waitForState(page, (s) => s.players[1].pivot[0] > SpawnColumn, 2000);
    // Tab, the left player's pause, pauses both boards, and resumes them.
    await web.tap(page, "Tab");
    await web.waitForState(page, (s) => s.state === VersusPaused, 2000);
    await web.tap(page, "Escape");
    await web.waitForState(page, (s) => s.state === VersusPlaying, 2000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("seats two gamepads, and pauses when one is pulled out", async () => {
    const page = await session.browser.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push("page: " + e.message));
    await page.evaluateOnNewDocument(() => {
      window.testPads = [null, null];
      navigator.getGamepads = () => window.testPads;
    });
    await page.goto(session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.mouse.click(200, 200);
    const pad = (index, pressed = []) => ({
      id: `test pad ${index}`, index, connected: true, mapping: "standard",
      timestamp: performance.now(), axes: [0, 0],
      buttons: Array.from({length: 17}, (_, i) => ({pressed: pressed.includes(i),
                                                   value: pressed.includes(i) ? 1 : 0})),
    });
    // Holds pad index's buttons for a few frames, then lets them go.
    const press = async (index, buttons) => {
      await page.evaluate((i, p) => (window.testPads[i] = p), index, pad(index, buttons));
      await web.sleep(200);
      await page.evaluate((i, p) => (window.testPads[i] = p), index, pad(index));
      await web.sleep(200);
    };
    await page.evaluate((a, b) => (window.testPads = [a, b]), pad(0), pad(1));
    await press(0, [2]);  // X
    await web.waitForState(page, (s) => s.state === Setup, 2000);
    await press(1, [0]);  // the second pad takes the left side
    await press(0, [0]);  // the first the right side
    await press(1, [0]);  // and A starts
    await inPlay(page);
    await press(1, [14]);  // D-pad left: the left board
    await web.waitForState(page, (s) => s.players[0].pivot[0] < SpawnColumn, 2000);
    await press(0, [15]);  // D-pad right: the right board
    await web.waitForState(page, (s) => s.players[1].pivot[0] > SpawnColumn, 2000);
    await page.evaluate(() => {
      window.testPads = [window.testPads[0], null];
      window.dispatchEvent(new Event("gamepaddisconnected"));
    });
    await web.waitForState(page, (s) => s.state === VersusPaused, 2000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("goes back from the setup screen to the title with Escape", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.mouse.click(200, 200);
    await web.tap(page, "F2");
    await web.waitForState(page, (s) => s.state === Setup, 2000);
    await web.tap(page, "Escape");
    await web.waitForState(page, (s) => s.state === Title, 2000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
