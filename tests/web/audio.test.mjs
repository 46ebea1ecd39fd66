// Sound in the browser: no audio before the player's gesture; after it the
// Web Audio graph runs, and the blocks its worklet hands on are the very
// samples the native headless run mixes in lock-step for the same frames.
import assert from "node:assert/strict";
import fs from "node:fs";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const BlockFrames = 1500;     // stereo frames per block
const TappedBlocks = 12;      // about 0.4 s of sound
const WavHeaderBytes = 44;

describe("Web Audio", () => {
  const session = web.serveAndLaunch();

  it("starts on the gesture and plays the native lock-step samples", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await page.evaluate(() => window.pelundario.started);
    await web.sleep(300);
    assert.equal(await page.evaluate(() => window.pelundario.page.audio), null,
                 "sound started before any gesture");

    await page.mouse.click(320, 200);  // on the overlay; no key reaches the game
    await page.waitForFunction(() => window.pelundario.page.audio?.node, {timeout: 10000});
    const before = await page.evaluate(() => window.pelundario.page.audio.context.currentTime);
    const tapped = await page.evaluate((n) => window.pelundario.page.audio.tap(n).then(
        (blocks) => blocks.map((b) => ({index: b.index, samples: Array.from(b.samples)}))),
        TappedBlocks);
    const graph = await page.evaluate(() => ({
      state: window.pelundario.page.audio.context.state,
      time: window.pelundario.page.audio.context.currentTime,
      rate: window.pelundario.page.audio.context.sampleRate,
    }));
    assert.equal(graph.state, "running");
    assert.equal(graph.rate, 44100);
    assert.ok(graph.time > before, "the audio clock did not move");
    assert.equal(tapped.length, TappedBlocks);

    // The page never had input, so the native run of as many idle frames
    // mixes the same blocks, from block 0.
    const last = tapped[tapped.length - 1].index;
    const native = web.runNative(`${web.framesToMix(last)} 0 0\n`, ["wav"]);
    const wav = fs.readFileSync(native.wav);
    let sounding = 0;
    for (const block of tapped) {
      const at = WavHeaderBytes + block.index * BlockFrames * 4;
      assert.ok(at + BlockFrames * 4 <= wav.length, `block ${block.index} is past the native sound`);
      const expected = Array.from({length: BlockFrames * 2}, (_, i) => wav.readInt16LE(at + 2 * i));
      assert.deepEqual(block.samples, expected, `block ${block.index}`);
      if (expected.some((s) => s !== 0)) ++sounding;
    }
    // The title song plays from the second frame: silence would prove little.
    assert.ok(sounding > TappedBlocks / 2, `only ${sounding} blocks had sound`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
