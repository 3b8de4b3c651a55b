// A small static file server on 127.0.0.1 for the browser version: the site's folder and
// nothing else, with the content types a browser insists on (application/wasm for streaming
// compile), and the site's precompressed .br or .gz copy of a file when the browser takes it.
// Counts what it sends, for the tests and the measurements.
//
//   node tests/web/static_server.mjs [SITE_FOLDER] [PORT]      (serves until stopped)
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

/// Serves `folder` on `port` (a free one by default), sending the precompressed copies in
/// `encodings` that the browser accepts; resolves to
/// { url, close(), requests: [{ path, bytes, encoding, status }] }.
export async function serveFolder(folder, { port = 0, encodings: offered = ["br", "gzip"] } = {}) {
  const base = path.resolve(folder);
  const requests = [];
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, "http://localhost");
    const file = path.resolve(base, "." + decodeURIComponent(pathname === "/" ? "/index.html" : pathname));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    const encodings = [["br", ".br"], ["gzip", ".gz"]].filter(
      ([name]) => offered.includes(name) && accepted.includes(name),
    );
    const candidates = [...encodings.map(([name, ext]) => [name, file + ext]), [null, file]];
    const found = candidates.find(([, candidate]) => fs.existsSync(candidate) && fs.statSync(candidate).isFile());
    if (!found) {
      requests.push({ path: pathname, bytes: 0, status: 404 });
      response.writeHead(404).end();
      return;
    }
    const [encoding, sent] = found;
    const body = fs.readFileSync(sent);
    requests.push({ path: pathname, bytes: body.length, encoding, status: 200 });
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length,
      "Cache-Control": "no-store",
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const address = server.address();
  return {
    url: `http://127.0.0.1:${address.port}`,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections?.();
      }),
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const site = process.argv[2] || path.join(here, "../../build-web/site");
  const served = await serveFolder(site, { port: Number(process.argv[3] || 8000) });
  console.log(`Serving ${path.resolve(site)} on ${served.url}/`);
}
