// Sound in the browser: no audio before the player's gesture; after it the
// Web Audio graph runs, and the blocks its worklet (or, on a page that is no
// secure context, its ScriptProcessor node) hands on are the very samples
// the native headless run mixes in lock-step for the same frames. A key
// that is no gesture leaves the sound waiting for the next gesture; a
// browser without Web Audio gets a line on the page.
import assert from "node:assert/strict";
import fs from "node:fs";
import {after, before, describe, it} from "node:test";

import * as web from "./support.mjs";

const BlockFrames = 1500;     // stereo frames per block
const TappedBlocks = 12;      // about 0.4 s of sound
const WavHeaderBytes = 44;

// After the gesture: the blocks the page's player of blocks hands on are
// the native run's for as many idle frames, and most of them sound.
async function playsNativeBlocks(page, kind) {
  await page.waitForFunction(() => window.pelundario.page.audio?.node, {timeout: 10000});
  const before = await page.evaluate(() => window.pelundario.page.audio.context.currentTime);
  const tapped = await page.evaluate((n) => window.pelundario.page.audio.tap(n).then(
      (blocks) => blocks.map((b) => ({index: b.index, samples: Array.from(b.samples)}))),
      TappedBlocks);
  const graph = await page.evaluate(() => ({
    kind: window.pelundario.page.audio.kind,
    state: window.pelundario.page.audio.context.state,
    time: window.pelundario.page.audio.context.currentTime,
    rate: window.pelundario.page.audio.context.sampleRate,
  }));
  assert.equal(graph.kind, kind);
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
}

describe("Web Audio", () => {
  const session = web.serveAndLaunch();

  it("starts on the gesture and plays the native lock-step samples", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await page.evaluate(() => window.pelundario.started);
    await web.sleep(300);
    assert.equal(await page.evaluate(() => window.pelundario.page.audio), null,
                 "sound started before any gesture");
    await page.mouse.click(320, 200);  // on the overlay; no key reaches the game
    await playsNativeBlocks(page, "worklet");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("lets waiting sound run on any later gesture", async () => {
    const page = await web.open(session.browser, session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.mouse.click(320, 200);
    await page.waitForFunction(() => window.pelundario.page.audio?.node, {timeout: 10000});
    // As a browser leaves it when the key that started the page was no
    // gesture to it (Escape): headless Chromium takes every key for one.
    const gestures = [
      {what: "a click beside the picture", act: () => page.mouse.click(1000, 800)},
      {what: "a key", act: () => web.tap(page, "ArrowDown")},
    ];
    for (const g of gestures) {
      await page.evaluate(() => window.pelundario.page.audio.context.suspend());
      await web.sleep(200);
      assert.equal(await page.evaluate(() => window.pelundario.page.audio.context.state), "suspended");
      await g.act();
      await page.waitForFunction(() => window.pelundario.page.audio.context.state === "running",
                                 {timeout: 5000}).catch(() => assert.fail(g.what + " left it waiting"));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("says so on the page where there is no Web Audio, and plays on", async () => {
    const page = await session.browser.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push("page: " + e.message));
    await page.evaluateOnNewDocument(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    await page.goto(session.server.base + "index.html");
    await web.waitForTitle(page);
    await page.mouse.click(320, 200);
    await page.waitForFunction(() => /^No sound: /.test(document.getElementById("message").textContent));
    await web.tap(page, "z");
    await web.waitForState(page, (s) => s.state >= 2, 3000);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("Web Audio on a page that is no secure context", () => {
  // Plain http under a host name: no AudioWorklet, no service worker.
  const session = {server: null, browser: null};
  before(async () => {
    session.server = await web.serve();
    session.browser = await web.launch(["--host-resolver-rules=MAP pelundario.test 127.0.0.1"]);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });

  it("plays the same blocks through the page's own node, with no page error", async () => {
    const page = await web.open(session.browser,
                                `http://pelundario.test:${session.server.port}/index.html`);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    assert.equal(await page.evaluate(() => "serviceWorker" in navigator), false);
    await page.evaluate(() => window.pelundario.started);
    await page.mouse.click(320, 200);
    await playsNativeBlocks(page, "script");
    assert.equal(await page.$eval("#message", (m) => m.textContent), "");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
