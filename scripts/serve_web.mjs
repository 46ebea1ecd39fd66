// A static server for the browser version, as a host should serve it: the
// right types, the pre-compressed copy (.br, else .gz) where the browser
// takes it, and cache rules that keep the hashed files for a year and
// check index.html, sw.js and the manifest on every visit. Plain Node.js,
// no packages; on loopback unless told otherwise.
//
//   node scripts/serve_web.mjs [SITE] [PORT] [ADDRESS]
//       (defaults: build-web/site, 8000, 127.0.0.1)
//
// siteHandler is also the browser tests' server.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";

export const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".replay": "text/plain; charset=utf-8",
};

// Names the page looks up afresh on each visit; everything else carries
// its content's hash in its name and never changes.
const fresh = new Set(["index.html", "sw.js", "manifest.webmanifest"]);

function acceptedEncodings(request) {
  const accepted = new Set();
  for (const part of String(request.headers["accept-encoding"] || "").split(",")) {
    const [name, ...params] = part.trim().split(";");
    if (params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) continue;
    if (name) accepted.add(name.trim().toLowerCase());
  }
  return accepted;
}

// A request handler for the files of root; extra(pathname) may name a file
// outside it (the tests' replays). Unknown and hidden names are 404, and no
// name reaches above root.
export function siteHandler(root, extra = () => null) {
  return (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, {Allow: "GET, HEAD"});
      response.end();
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch (e) {
      response.writeHead(400);
      response.end();
      return;
    }
    let file = extra(pathname);
    const name = pathname === "/" ? "index.html" : pathname.slice(1);
    if (!file) {
      if (name.includes("/") || name.startsWith(".") || name.includes("\0")) {
        response.writeHead(404);
        response.end();
        return;
      }
      file = path.join(root, name);
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": fresh.has(name) || extra(pathname) ? "no-cache" : "public, max-age=31536000, immutable",
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    const accepted = acceptedEncodings(request);
    let sent = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepted.has(encoding) && fs.existsSync(file + suffix)) {
        sent = file + suffix;
        headers["Content-Encoding"] = encoding;
        break;
      }
    }
    fs.stat(sent, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404);
        response.end();
        return;
      }
      headers["Content-Length"] = stat.size;
      headers["Last-Modified"] = stat.mtime.toUTCString();
      response.writeHead(200, headers);
      if (request.method === "HEAD") {
        response.end();
        return;
      }
      fs.createReadStream(sent).pipe(response);
    });
  };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const root = path.resolve(process.argv[2] || "build-web/site");
  const port = Number(process.argv[3] || 8000);
  const address = process.argv[4] || "127.0.0.1";
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve_web: ${root} holds no index.html (./build.sh web builds it)`);
    process.exit(2);
  }
  const server = http.createServer(siteHandler(root));
  server.listen(port, address, () => {
    const host = address === "127.0.0.1" ? "localhost" : address;
    console.log(`Pelundario: http://${host}:${server.address().port}/ (Ctrl-C stops the server)`);
  });
}
