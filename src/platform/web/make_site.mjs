// Makes the folder to serve from the linked game and the page's sources:
// every file the page loads gets its content's hash in its name, so a
// browser (or the page's service worker) never mixes the files of two
// versions; index.html and sw.js keep their names and name the others.
// Beside each file that compresses a .gz and a .br copy go, for a server
// that sends them as they are.
//
//   node make_site.mjs LINK_DIR PAGE_DIR ICON_DIR SITE_DIR
//
// LINK_DIR holds pelundario.js, .wasm and .data as the linker wrote them.
import {createHash} from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [linkDir, pageDir, iconDir, siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node make_site.mjs LINK_DIR PAGE_DIR ICON_DIR SITE_DIR");
  process.exit(2);
}

const HashHexDigits = 12;
const compressible = new Set([".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".svg"]);

fs.rmSync(siteDir, {recursive: true, force: true});
fs.mkdirSync(siteDir, {recursive: true});

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex");

// PNG's chunk check (zlib.crc32 is newer than some Node.js releases).
const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The icons are written with stored (uncompressed) blocks; the site sends
// them deflated, the same pixels in a tenth of the bytes.
function deflatedPng(png) {
  const Signature = 8;
  const chunks = [];
  const idat = [];
  for (let at = Signature; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IDAT") {
      if (idat.length === 0) chunks.push({type, body: null});
      idat.push(body);
    } else {
      chunks.push({type, body});
    }
    at += 12 + length;
  }
  const pixels = zlib.inflateSync(Buffer.concat(idat));
  const parts = [png.subarray(0, Signature)];
  for (const chunk of chunks) {
    const body = chunk.body || zlib.deflateSync(pixels, {level: 9});
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(chunk.type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    parts.push(head, body, crc);
  }
  return Buffer.concat(parts);
}

// name as the page knows it -> {file: its name on the server, size}
const files = {};
function addHashed(source, name = path.basename(source)) {
  let bytes = fs.readFileSync(source);
  if (name.endsWith(".png")) bytes = deflatedPng(bytes);
  const ext = path.extname(name);
  const file = `${path.basename(name, ext)}.${hashOf(bytes).slice(0, HashHexDigits)}${ext}`;
  fs.writeFileSync(path.join(siteDir, file), bytes);
  files[name] = {file, size: bytes.length};
  return file;
}

for (const name of ["pelundario.js", "pelundario.wasm", "pelundario.data"]) {
  addHashed(path.join(linkDir, name));
}
for (const name of ["page.js", "audio_blocks.js"]) addHashed(path.join(pageDir, name));
const icons = [
  {source: path.join(iconDir, "pelundario.png"), name: "icon-256.png", size: 256},
  {source: path.join(iconDir, "icons", "pelundario-128.png"), name: "icon-128.png", size: 128},
  {source: path.join(iconDir, "icons", "pelundario-32.png"), name: "icon-32.png", size: 32},
];
for (const icon of icons) addHashed(icon.source, icon.name);

const manifest = {
  name: "Pelundario",
  short_name: "Pelundario",
  description: "A falling-pair puzzle game: line up three, eat them up.",
  start_url: "./index.html",
  scope: "./",
  display: "fullscreen",
  orientation: "any",
  background_color: "#0e0b20",
  theme_color: "#1b1438",
  icons: icons.filter((i) => i.size >= 128).map((i) => ({
    src: files[i.name].file, sizes: `${i.size}x${i.size}`, type: "image/png", purpose: "any",
  })),
};
fs.writeFileSync(path.join(siteDir, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// The page names its files through this table (sizes for the progress bar).
let html = fs.readFileSync(path.join(pageDir, "index.html"), "utf8");
html = html.replace("{{files}}", JSON.stringify(files));
for (const [name, f] of Object.entries(files)) html = html.replaceAll(`{{${name}}}`, f.file);
const unfilled = html.match(/\{\{[^}]*\}\}/);
if (unfilled) {
  console.error(`make_site: index.html names ${unfilled[0]}, which is no file of the site`);
  process.exit(1);
}
fs.writeFileSync(path.join(siteDir, "index.html"), html);

// The service worker keeps exactly this version's files; its own text
// changes with every version, which is how the browser learns of one.
const kept = ["index.html", "manifest.webmanifest", ...Object.values(files).map((f) => f.file)].sort();
const versionHash = createHash("sha256");
for (const name of kept) versionHash.update(fs.readFileSync(path.join(siteDir, name)));
const version = versionHash.digest("hex").slice(0, HashHexDigits);
const worker = fs.readFileSync(path.join(pageDir, "sw.js"), "utf8")
    .replace("{{version}}", version)
    .replace("{{files}}", JSON.stringify(kept));
fs.writeFileSync(path.join(siteDir, "sw.js"), worker);

// Cache rules for the common static hosts: Netlify and Cloudflare Pages
// read _headers, Apache .htaccess.
const hashed = "public, max-age=31536000, immutable";
const fresh = "no-cache";
// One rule per file: those hosts merge every rule that matches a path.
const rule = (name, value) => [`/${name}`, `  Cache-Control: ${value}`];
fs.writeFileSync(path.join(siteDir, "_headers"), [
  ...rule("", fresh), ...rule("index.html", fresh), ...rule("sw.js", fresh),
  ...rule("manifest.webmanifest", fresh),
  ...Object.values(files).flatMap((f) => rule(f.file, hashed)), ""].join("\n"));
fs.writeFileSync(path.join(siteDir, ".htaccess"), [
  "AddType application/wasm .wasm",
  "AddType application/manifest+json .webmanifest",
  "<IfModule mod_headers.c>",
  `  Header set Cache-Control "${hashed}"`,
  "  <FilesMatch \"^(index\\.html|sw\\.js|manifest\\.webmanifest)$\">",
  `    Header set Cache-Control "${fresh}"`,
  "  </FilesMatch>",
  "</IfModule>", ""].join("\n"));

for (const name of fs.readdirSync(siteDir)) {
  if (!compressible.has(path.extname(name))) continue;
  const bytes = fs.readFileSync(path.join(siteDir, name));
  fs.writeFileSync(path.join(siteDir, name + ".gz"), zlib.gzipSync(bytes, {level: 9}));
  fs.writeFileSync(path.join(siteDir, name + ".br"), zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
             [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
  }));
}
