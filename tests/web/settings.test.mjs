// The player's settings in the browser, as on the desktop: a settings.ini
// kept in the browser's storage is in force from the first frame (its keys
// and its volumes, sample for sample the native sound), F1 and a gamepad's
// Back open the options screen, whose changes are written back and read
// again after a reload, M and a page in the background silence the sound,
// the fullscreen row is the page's fullscreen, and every kind of key the
// settings file names is read.
import assert from "node:assert/strict";
import fs from "node:fs";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const Title = 1, Playing = 4;
const Left = 7, Right = 3, Up = 1, Down = 5;  // direction codes of the trace
// Where the game keeps its settings in the browser's file system.
const SettingsKey = "pelundario:file:/home/web_user/.config/pelundario/settings.ini";
const BlockFrames = 1500;  // stereo frames per sound block
const WavHeaderBytes = 44;
// Options screen picture after F1 on the title: the native game's.
const OptionsReplay = "30 0 0\n1 0 0 key=F1\n30 0 0\n";

const session = web.serveAndLaunch();

// The game page with settingsText stored as its settings.ini before it
// starts (null: none stored); reloads keep what the game stores itself.
// gadget: a script run in the page before it starts.
async function openWith(settingsText, gadget) {
  const page = await session.browser.newPage();
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push("console: " + m.text());
  });
  page.on("pageerror", (e) => page.errors.push("page: " + e.message));
  const seed = await page.evaluateOnNewDocument((key, text) => {
    if (text === null) {
      localStorage.removeItem(key);
    } else {
      localStorage.setItem(key, btoa(text));
    }
  }, SettingsKey, settingsText);
  if (gadget) await page.evaluateOnNewDocument(gadget);
  await page.goto(session.server.base + "index.html");
  await page.removeScriptToEvaluateOnNewDocument(seed.identifier);
  await started(page);
  return page;
}

// The page (re)started and on the title; a click is the gesture that
// starts its sound without being a key of the game.
async function started(page) {
  await web.waitForTitle(page);
  await page.mouse.click(320, 200);
}

// Taps keys one after another, each let go for long enough that the game
// sees the next as a new press.
async function press(page, keys) {
  for (const key of keys) {
    await web.tap(page, key);
    await web.sleep(50);
  }
}

async function storedSettings(page) {
  const text = await page.evaluate((key) => localStorage.getItem(key), SettingsKey);
  return text === null ? null : Buffer.from(text, "base64").toString();
}

// The next blocks the page's sound worklet plays, as arrays of samples.
async function tapSound(page, blocks) {
  await page.waitForFunction(() => window.pelundario.page.audio?.node, {timeout: 10000});
  return page.evaluate((n) => window.pelundario.page.audio.tap(n).then(
      (tapped) => tapped.map((b) => ({index: b.index, samples: Array.from(b.samples)}))), blocks);
}

const sounding = (blocks) => blocks.filter((b) => b.samples.some((s) => s !== 0)).length;

// Block index of a native run's WAV file, as an array of samples.
function wavBlock(wav, index) {
  const at = WavHeaderBytes + index * BlockFrames * 4;
  assert.ok(at + BlockFrames * 4 <= wav.length, `block ${index} is past the native sound`);
  return Array.from({length: BlockFrames * 2}, (_, i) => wav.readInt16LE(at + 2 * i));
}

// Polls until the canvas shows the picture (RGBA rows); fails with where
// it differs last.
async function waitForPicture(page, picture, what, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const difference = web.firstPixelDifference(await web.canvasPixels(page), picture);
    if (difference === "") return;
    if (Date.now() > end) assert.fail(`${what}: ${difference}`);
    await web.sleep(100);
  }
}

function nativeOptionsPicture(settingsText) {
  return web.bmpPixels(web.runNative(OptionsReplay, ["screenshot"], undefined, settingsText).screenshot);
}

describe("settings in the browser", () => {
  it("plays a stored settings.ini's volumes and moves the pair with its keys", async () => {
    const settings = "music_volume = 5\neffects_volume = 5\nkey_left = A\n";
    const page = await openWith(settings);
    const tapped = await tapSound(page, 12);
    // No input yet, so the native run of as many idle frames with the same
    // file mixes the same blocks; at 10/10 it would not.
    const frames = web.framesToMix(tapped[tapped.length - 1].index);
    const halved = fs.readFileSync(web.runNative(`${frames} 0 0\n`, ["wav"], undefined, settings).wav);
    const full = fs.readFileSync(web.runNative(`${frames} 0 0\n`, ["wav"]).wav);
    for (const block of tapped) {
      assert.deepEqual(block.samples, wavBlock(halved, block.index), `block ${block.index}`);
    }
    assert.ok(sounding(tapped) > tapped.length / 2, `only ${sounding(tapped)} blocks had sound`);
    assert.ok(tapped.some((b) => b.samples.some((s, i) => s !== wavBlock(full, b.index)[i])),
              "the sound is the same at 5/10 as at 10/10");

    await web.tap(page, "z");
    const playing = await web.waitForState(page, (s) => s.state === Playing && s.pivot[0] > 0);
    // The arrow is no key of the player's any more; A is.
    await web.tap(page, "ArrowLeft");
    await web.sleep(200);
    const still = await page.evaluate(() => window.pelundario.state());
    assert.equal(still.pivot[0], playing.pivot[0], "the arrow moved the pair");
    await page.keyboard.down("a");
    const held = await web.waitForState(page, (s) => s.dir === Left, 2000);
    await page.keyboard.up("a");
    await web.waitForState(page, (s) => s.pivot[0] === playing.pivot[0] - 1, 2000);
    assert.equal(held.btn, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("gives Tab to the game once an action has it, and to the page otherwise", async () => {
    const cases = [
      {settings: "key_pause = Tab, Escape\n", game: true},
      {settings: null, game: false},
    ];
    for (const c of cases) {
      const page = await openWith(c.settings);
      await web.tap(page, "z");
      await web.waitForState(page, (s) => s.state === Playing);
      // The game's picture has the focus since the click that started the page.
      assert.equal(await page.evaluate(() => document.activeElement?.id), "screen");
      await page.keyboard.down("Tab");
      await web.sleep(200);
      const held = await page.evaluate(() => window.pelundario.state());
      const focused = await page.evaluate(() => document.activeElement?.id);
      await page.keyboard.up("Tab");
      assert.equal(held.btn, c.game ? 256 : 0);
      assert.equal(focused, c.game ? "screen" : "fullscreen");
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  const openers = [
    {how: "F1", press: (page) => web.tap(page, "F1")},
    {
      how: "a standard gamepad's Back",
      gadget: () => {
        window.testPad = null;
        navigator.getGamepads = () => [window.testPad];
      },
      press: async (page) => {
        await page.evaluate(() => {
          window.testPad = {
            id: "test pad", index: 0, connected: true, mapping: "standard",
            timestamp: performance.now(), axes: [0, 0],
            buttons: Array.from({length: 17}, (_, i) => ({pressed: i === 8, value: i === 8 ? 1 : 0})),
          };
        });
        await web.sleep(200);
        // Let go and pull it out, so that the screen's gamepad row reads as
        // the native game's, which has none.
        await page.evaluate(() => (window.testPad = null));
      },
    },
  ];
  for (const opener of openers) {
    it(`opens the options screen with ${opener.how}, and Escape leaves it`, async () => {
      const title = web.bmpPixels(web.runNative("30 0 0\n", ["screenshot"]).screenshot);
      const page = await openWith(null, opener.gadget);
      await opener.press(page);
      await waitForPicture(page, nativeOptionsPicture(), "the options screen");
      await web.tap(page, "Escape");
      await waitForPicture(page, title, "the title after the options");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  it("stores the options screen's changes, and reads them after a reload", async () => {
    const page = await openWith(null);
    await web.tap(page, "ArrowDown");  // the title's second row
    await web.waitForState(page, (s) => s.mode === 1);
    await web.tap(page, "F1");
    // Music volume down by one; then bind A as the first key of Left.
    await press(page, ["ArrowDown", "ArrowDown", "ArrowLeft", "ArrowDown", "ArrowDown",
                       "ArrowDown", "z", "a", "Escape"]);
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, {}, SettingsKey);
    const stored = await storedSettings(page);
    assert.match(stored, /^music_volume = 9$/m);
    assert.match(stored, /^key_left = A, Keypad 4$/m);
    // Back on the title as it was left.
    assert.equal((await web.waitForState(page, (s) => s.state === Title)).mode, 1);

    await page.reload();
    await started(page);
    assert.equal(await storedSettings(page), stored);
    await web.tap(page, "F1");
    // The native game shows the same screen from the file the page wrote.
    await waitForPicture(page, nativeOptionsPicture(stored), "the options screen after a reload");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  const silencers = [
    {what: "M, until M again", leave: (page) => web.tap(page, "m"), back: (page) => web.tap(page, "m"),
     silent: true},
    {
      what: "the page in the background, until it has the focus again",
      leave: (page) => page.evaluate(() => window.dispatchEvent(new Event("blur"))),
      back: (page) => page.evaluate(() => window.dispatchEvent(new Event("focus"))),
      silent: true,
    },
    {
      what: "nothing in the background with mute_in_background off",
      settings: "mute_in_background = off\n",
      leave: (page) => page.evaluate(() => window.dispatchEvent(new Event("blur"))),
      back: (page) => page.evaluate(() => window.dispatchEvent(new Event("focus"))),
      silent: false,
    },
  ];
  for (const c of silencers) {
    it(`silences the sound with ${c.what}`, async () => {
      const page = await openWith(c.settings ?? null);
      assert.ok(sounding(await tapSound(page, 4)) > 0, "no sound to begin with");
      await c.leave(page);
      // The blocks mixed before are still on their way.
      await web.sleep(300);
      const left = await tapSound(page, 4);
      assert.equal(sounding(left) === 0, c.silent, `${sounding(left)} of 4 blocks had sound`);
      await c.back(page);
      await web.sleep(300);
      assert.ok(sounding(await tapSound(page, 4)) > 0, "the sound did not come back");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  it("keeps M's silence across a reload", async () => {
    const page = await openWith(null);
    await web.tap(page, "m");
    await page.reload();  // the page going away writes the settings, as a closed window does
    assert.match(await storedSettings(page), /^mute = on$/m);
    await started(page);
    assert.equal(sounding(await tapSound(page, 4)), 0);
    await page.close();
  });

  it("makes the fullscreen row the page's fullscreen, which F11 also changes", async () => {
    const page = await openWith(null);
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    const toggleRow = () => press(page, ["F1", "ArrowDown", "z", "F1"]);
    await toggleRow();
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage");
    // Out with F11: the setting follows the page.
    await web.tap(page, "F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await press(page, ["F1", "F1"]);
    assert.match(await storedSettings(page), /^fullscreen = off$/m);

    await toggleRow();
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage");
    assert.match(await storedSettings(page), /^fullscreen = on$/m);
    // The browser grants fullscreen only in a gesture: the one that starts
    // the next page.
    await page.reload();
    await web.waitForTitle(page);
    assert.equal(await fullscreen(), null);
    await page.mouse.click(320, 200);
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("reads every kind of key the settings file can name", async () => {
    const settings = [
      "key_left = Keypad 7, Page Up",
      "key_right = Right Shift, Comma",
      "key_up = 1, Q",
      "key_down = Semicolon, Keypad Plus",
      "key_turn_counter_clockwise = Tab, Backspace",
      "key_turn_clockwise = Left Ctrl, Equals",
      "",
    ].join("\n");
    const page = await openWith(settings);
    await web.tap(page, "Tab");  // the new choose
    await web.waitForState(page, (s) => s.state === Playing);
    const client = await page.createCDPSession();
    // A key by its meaning and its place, as a keyboard of another layout sends it.
    const layoutKey = (key, code) => ({
      down: () => client.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key, code}),
      up: () => client.send("Input.dispatchKeyEvent", {type: "keyUp", key, code}),
    });
    const named = (key) => ({down: () => page.keyboard.down(key), up: () => page.keyboard.up(key)});
    const shifted = (key) => ({
      down: async () => {
        await page.keyboard.down("Shift");
        await page.keyboard.down(key);
      },
      up: async () => {
        await page.keyboard.up(key);
        await page.keyboard.up("Shift");
      },
    });
    const keys = [
      ["Numpad7", named("Numpad7"), Left, 0], ["Page Up", named("PageUp"), Left, 0],
      ["Right Shift", named("ShiftRight"), Right, 0], ["Comma", named("Comma"), Right, 0],
      ["1", named("Digit1"), Up, 0], ["Q", named("KeyQ"), Up, 0],
      ["Semicolon", named("Semicolon"), Down, 0], ["Keypad Plus", named("NumpadAdd"), Down, 0],
      ["Tab", named("Tab"), 0, 4], ["Backspace", named("Backspace"), 0, 4],
      ["Left Ctrl", named("ControlLeft"), 0, 8], ["Equals", named("Equal"), 0, 8],
      ["Shift+1 (\"!\")", shifted("Digit1"), Up, 0],
      ["Q where A is (AZERTY)", layoutKey("q", "KeyA"), Up, 0],
      ["a Cyrillic letter at Q's place", layoutKey("й", "KeyQ"), Up, 0],
      ["A where Q is (AZERTY)", layoutKey("a", "KeyQ"), 0, 0],
      ["the left arrow, a default no more", named("ArrowLeft"), 0, 0],
      ["Z, a default no more", named("z"), 0, 0],
      ["Left Shift", named("Shift"), 0, 0],
    ];
    for (const [what, key, dir, btn] of keys) {
      await key.down();
      if (dir === 0 && btn === 0) {
        await web.sleep(200);
        const held = await page.evaluate(() => window.pelundario.state());
        assert.deepEqual([held.dir, held.btn], [0, 0], what);
      } else {
        await web.waitForState(page, (s) => s.dir === dir && s.btn === btn, 2000).catch((e) => {
          assert.fail(`${what}: ${e.message}`);
        });
      }
      await key.up();
      await web.waitForState(page, (s) => s.dir === 0 && s.btn === 0, 2000);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
