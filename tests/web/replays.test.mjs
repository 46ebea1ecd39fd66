// The same game in the browser: every recorded replay, played by the page's
// fast replay, writes a trace byte for byte equal to the native headless
// run's, and the canvas at its last frame holds the native screenshot. One
// replay also checks the whole sound, sample for sample.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const replays = fs.readdirSync(web.replayDir).filter((f) => f.endsWith(".replay")).sort();
// The shortest game still covers title, play, the end jingle and the ranking.
const withSound = "two_minutes.replay";

describe("recorded replays in the browser", () => {
  const session = web.serveAndLaunch();

  it("finds the recorded replays, a versus match among them", () => {
    assert.ok(replays.length >= 4, replays.join(", "));
    assert.ok(replays.includes("versus.replay"), replays.join(", "));
  });

  for (const name of replays) {
    it(`${name}: the trace and the last picture equal the native run's`, async () => {
      const sound = name === withSound;
      const page = await web.open(session.browser,
          `${session.server.base}index.html?replay=/replays/${name}&trace=1${sound ? "&wav=1" : ""}`);
      const result = await page.evaluate(async () => {
        const r = await window.pelundario.replay;
        const digest = async (bytes) => bytes && Array.from(
            new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
            (b) => b.toString(16).padStart(2, "0")).join("");
        return {
          frames: r.frames, error: r.error,
          trace: await digest(r.files.trace), traceBytes: r.files.trace?.length,
          wav: await digest(r.files.wav),
        };
      });
      const native = web.runNative(fs.readFileSync(path.join(web.replayDir, name)),
                                   sound ? ["trace", "screenshot", "wav"] : ["trace", "screenshot"]);
      assert.equal(result.error, "");
      const expected = fs.readFileSync(native.trace);
      assert.equal(result.frames, expected.toString().split("\n").length - 1);
      if (result.trace !== web.sha256(expected)) {
        const text = await page.evaluate(async () =>
            new TextDecoder().decode((await window.pelundario.replay).files.trace));
        assert.fail(`${result.traceBytes} bytes against ${expected.length}; ` +
                    web.firstLineDifference(text, expected.toString()));
      }
      assert.equal(web.firstPixelDifference(await web.canvasPixels(page),
                                            web.bmpPixels(native.screenshot)), "");
      if (sound) assert.equal(result.wav, web.sha256(fs.readFileSync(native.wav)));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});
