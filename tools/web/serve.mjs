// Serves a static folder (the browser build in build/web) over plain HTTP.
//   node tools/web/serve.mjs [FOLDER] [PORT] [HOST]     (defaults: build/web 8080 127.0.0.1)
// The tests start it in-process through serveFolder().
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

// Resolves once listening; the returned server's address() has the port (0 picks a free one).
export function serveFolder(folder, port = 0, host = "127.0.0.1") {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, "http://localhost");
      let path = decodeURIComponent(url.pathname);
      if (path.endsWith("/")) path += "index.html";
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end("forbidden");
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const body = await readFile(file);
      res.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        // A rebuilt page is always the one served.
        "Cache-Control": "no-store",
      });
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder = "build/web", port = "8080", host = "127.0.0.1"] = process.argv.slice(2);
  const server = await serveFolder(folder, Number(port), host);
  const { port: p } = server.address();
  console.log(`Serving ${folder} on http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${p}/ (Ctrl+C stops)`);
  if (host === "0.0.0.0")
    console.log(`On a phone on the same network, open http://THIS-MACHINE'S-ADDRESS:${p}/`);
}
