// The page speaks the browser's language: navigator.languages, in its order,
// chooses the catalog packed into the page's data, and its title is the native game's
// title in that language, pixel for pixel; a language the game lacks, and
// English, show the picture the game always had.
import assert from "node:assert/strict";
import {describe, it} from "node:test";

import * as web from "./support.mjs";

const session = web.serveAndLaunch();

async function titleIn(languages) {
  const page = await session.browser.newPage();
  await page.setViewport({width: 1280, height: 900});
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push("page: " + e.message));
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, "languages", {get: () => list});
    Object.defineProperty(navigator, "language", {get: () => list[0]});
  }, languages);
  await page.goto(session.server.base + "index.html");
  await web.waitForTitle(page);
  const pixels = await web.canvasPixels(page);
  assert.deepEqual(page.errors, []);
  await page.close();
  return pixels;
}

describe("the page's language", () => {
  it("follows navigator.languages", async () => {
    const cases = [
      {languages: ["de-DE", "de"], settings: "language = de\n"},
      {languages: ["pt-BR"], settings: "language = pt\n"},
      {languages: ["xx-YY"], settings: undefined},
      // A language the game lacks first: the next one the browser asks for.
      {languages: ["xx-YY", "it-IT"], settings: "language = it\n"},
      {languages: ["en-US", "de"], settings: undefined},
    ];
    for (const c of cases) {
      const native = web.runNative("30 0 0\n", ["screenshot"], undefined, c.settings);
      assert.equal(web.firstPixelDifference(await titleIn(c.languages),
                                            web.bmpPixels(native.screenshot)), "",
                   c.languages.join(","));
    }
  });
});
