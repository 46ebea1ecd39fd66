// Figures of the browser build in Debian's headless Chromium: the size of
// the folder to serve (as is, and gzip-compressed as a server sends it), the
// time from navigation to the first picture on the canvas, and the main
// thread's time per animation frame during play (a recorded Endless game in
// real time, sound running), as median, 99th percentile and maximum against
// the 16.7 ms of a frame.
//
//   node scripts/measure_web.mjs [SITE] [SECONDS]   (defaults: build-web/site, 10)
//
// Needs tests/web's puppeteer-core (PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const site = path.resolve(process.argv[2] || "build-web/site");
const seconds = Number(process.argv[3] || 10);
process.env.PELUNDARIO_SITE = site;
const web = await import("../tests/web/support.mjs");

const Loads = 7;        // page loads for the first-frame figure
const WarmUpMs = 3000;  // loading, the title and the first pairs before measuring

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// What a browser downloads on a first visit, as is and as a server sends
// the folder's pre-compressed copies (brotli, else gzip, else as is); the
// copies themselves and the host rules are not downloads.
function folderSize() {
  let raw = 0, gzip = 0, brotli = 0;
  const lines = [];
  const sent = (name, suffix, bytes) => {
    const copy = path.join(site, name + suffix);
    return fs.existsSync(copy) ? fs.statSync(copy).size : bytes.length;
  };
  for (const name of fs.readdirSync(site).sort()) {
    if (/\.(gz|br)$/.test(name) || name.startsWith(".") || name.startsWith("_")) continue;
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = fs.existsSync(path.join(site, name + ".gz"))
        ? sent(name, ".gz", bytes) : zlib.gzipSync(bytes, {level: 9}).length;
    const br = sent(name, ".br", bytes);
    raw += bytes.length;
    gzip += packed;
    brotli += br;
    lines.push(`  ${name.padEnd(32)} ${String(bytes.length).padStart(9)} B  gzip ` +
               `${String(packed).padStart(8)} B  brotli ${String(br).padStart(8)} B`);
  }
  return {raw, gzip, brotli, lines};
}

const size = folderSize();
console.log(`folder ${site}`);
for (const line of size.lines) console.log(line);
console.log(`  total ${(size.raw / 1e6).toFixed(3)} MB, gzip ${(size.gzip / 1e3).toFixed(0)} KB, ` +
            `brotli ${(size.brotli / 1e3).toFixed(0)} KB (budget 1.5 MB)`);

const server = await web.serve();
const browser = await web.launch();
try {
  const firsts = [];
  for (let i = 0; i < Loads; ++i) {
    const page = await browser.newPage();
    await page.goto(server.base + "index.html");
    await page.waitForFunction(() => window.pelundario.page.firstFrameMs !== null);
    firsts.push(await page.evaluate(() => window.pelundario.page.firstFrameMs));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame after navigation: median ${quantile(firsts, 0.5).toFixed(0)} ms, ` +
              `slowest ${firsts[firsts.length - 1].toFixed(0)} ms of ${Loads} loads (budget 1000 ms)`);

  const page = await browser.newPage();
  await page.goto(server.base + "index.html?replay=/replays/endless.replay");
  await page.evaluate(() => window.pelundario.started);
  await page.mouse.click(320, 200);  // starts the sound
  await web.sleep(WarmUpMs);
  const client = await page.createCDPSession();
  await client.send("Performance.enable");
  const busy = async () => (await client.send("Performance.getMetrics")).metrics
      .find((m) => m.name === "TaskDuration").value;
  const start = await page.evaluate(() => window.pelundario.frameTimes());
  const busyStart = await busy();
  await web.sleep(seconds * 1000);
  const end = await page.evaluate(() => window.pelundario.frameTimes());
  const busyEnd = await busy();
  const state = await page.evaluate(() => window.pelundario.state());

  const measured = Math.min(end.count - start.count, 4096);
  const times = end.ms.slice(end.ms.length - measured).sort((a, b) => a - b);
  const frames = end.framesRun - start.framesRun;
  console.log(`play (${seconds} s of the recorded Endless game, frame ${state.frame}, ` +
              `state ${state.state}, score ${state.score}):`);
  console.log(`  ${measured} animation frames ran ${frames} game frames`);
  console.log(`  game work per animation frame: median ${quantile(times, 0.5).toFixed(3)} ms, ` +
              `p99 ${quantile(times, 0.99).toFixed(3)} ms, max ${times[times.length - 1].toFixed(3)} ms ` +
              `(target median < 1 ms of 16.7)`);
  console.log(`  main thread busy in all (CDP TaskDuration): ` +
              `${(((busyEnd - busyStart) * 1000) / frames).toFixed(3)} ms per game frame`);
  const audio = await page.evaluate(() => window.pelundario.page.audio?.stats);
  if (audio) {
    console.log(`  sound: ${audio.played} blocks played, ${audio.dropped} dropped, ${audio.gaps} gaps`);
  }
  await page.close();
} finally {
  await browser.close();
  server.close();
}
