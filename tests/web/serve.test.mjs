// What a host gets from the page's folder: every file written compressed
// beside itself (brotli and gzip, each giving back the very bytes), the big
// files named by their content's hash and fetched by those names; and
// scripts/web-serve sending the encoding the browser asks for, with the
// right type, Vary, and a year's cache for hashed names, no-cache and an ETag
// for the rest. Usage: node --test tests/web/
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";

const root = new URL("../..", import.meta.url).pathname;
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const hash16 = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);

describe("the page's folder", () => {
  const names = readdirSync(folder);
  const originals = names.filter((name) => !/\.(br|gz)$/.test(name));

  test("every file is there as .br and .gz, each decompressing to the file itself", () => {
    assert.ok(originals.includes("index.html"));
    for (const name of originals) {
      const bytes = readFileSync(join(folder, name));
      assert.ok(names.includes(name + ".br") && names.includes(name + ".gz"), name);
      assert.ok(brotliDecompressSync(readFileSync(join(folder, name + ".br"))).equals(bytes), name);
      assert.ok(gunzipSync(readFileSync(join(folder, name + ".gz"))).equals(bytes), name);
    }
    // Nothing compressed is left over from a file no longer there.
    for (const name of names.filter((n) => /\.(br|gz)$/.test(n)))
      assert.ok(originals.includes(name.replace(/\.(br|gz)$/, "")), name);
  });

  test("the big files carry their content's hash and are fetched by that name", () => {
    const referrers = { soundfont: "music.js", grendara: "grendara.js" };
    for (const [stem, ext] of [["soundfont", "sf2"], ["grendara", "data"], ["grendara", "wasm"]]) {
      const found = originals.filter((n) => new RegExp(`^${stem}\\.[0-9a-f]{16}\\.${ext}$`).test(n));
      assert.equal(found.length, 1, `one ${stem}.HASH.${ext}: ${found}`);
      assert.equal(found[0].split(".")[1], hash16(readFileSync(join(folder, found[0]))), found[0]);
      assert.ok(!originals.includes(`${stem}.${ext}`), `${stem}.${ext} is gone`);
      const referrer = readFileSync(join(folder, referrers[stem]), "utf8");
      assert.ok(referrer.includes(`"${found[0]}"`), `${referrers[stem]} fetches ${found[0]}`);
    }
  });

  test("the soundfont is the cut one, under a quarter of the desktop's on the wire", () => {
    const soundfont = originals.find((n) => /^soundfont\..*\.sf2$/.test(n));
    const desktops = 5969788; // Debian's TimGM6mb.sf2
    const sent = readFileSync(join(folder, soundfont + ".br")).length;
    assert.ok(sent < desktops / 4, `${sent} bytes`);
  });
});

// Fetches `path` with the given request headers, undecoded.
function fetchRaw(url, path, headers = {}) {
  return new Promise((resolve, reject) => {
    get(url + path, { headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

describe("scripts/web-serve", () => {
  let served, server, url;
  const files = {
    "index.html": "<!doctype html><p>the page</p>".repeat(20),
    "page.js": "export const page = 1;\n".repeat(20),
    "soundfont.0123456789abcdef.sf2": "RIFF sound ".repeat(50),
    "grendara.fedcba9876543210.wasm": "\0asm wasm ".repeat(50),
    "plain.css": "p { color: red }\n", // written without compressed twins
  };
  before(async () => {
    served = mkdtempSync(join(tmpdir(), "grendara-serve-"));
    for (const [name, text] of Object.entries(files)) {
      writeFileSync(join(served, name), text);
      if (name === "plain.css") continue;
      writeFileSync(join(served, name + ".br"), brotliCompressSync(Buffer.from(text)));
      writeFileSync(join(served, name + ".gz"), gzipSync(Buffer.from(text)));
    }
    server = spawn("python3", [join(root, "scripts/web-serve"), served],
      { stdio: ["ignore", "pipe", "ignore"] });
    url = await new Promise((resolve, reject) => {
      server.stdout.once("data", (line) => resolve(String(line).trim()));
      server.once("exit", () => reject(new Error("web-serve ended")));
    });
  });
  after(() => {
    server.kill();
    rmSync(served, { recursive: true, force: true });
  });

  const cases = [
    { path: "", accept: "gzip, deflate, br", encoding: "br", file: "index.html",
      type: "text/html", cache: "no-cache" },
    { path: "index.html", accept: "gzip", encoding: "gzip", file: "index.html",
      type: "text/html", cache: "no-cache" },
    { path: "page.js?x=1", accept: "br;q=0, gzip;q=0.5", encoding: "gzip", file: "page.js",
      type: "text/javascript", cache: "no-cache" },
    { path: "page.js", accept: "", encoding: undefined, file: "page.js",
      type: "text/javascript", cache: "no-cache" },
    { path: "page.js", accept: "*", encoding: "br", file: "page.js",
      type: "text/javascript", cache: "no-cache" },
    { path: "soundfont.0123456789abcdef.sf2", accept: "br", encoding: "br",
      file: "soundfont.0123456789abcdef.sf2", type: "application/octet-stream",
      cache: "public, max-age=31536000, immutable" },
    { path: "grendara.fedcba9876543210.wasm", accept: "identity", encoding: undefined,
      file: "grendara.fedcba9876543210.wasm", type: "application/wasm",
      cache: "public, max-age=31536000, immutable" },
    { path: "plain.css", accept: "br, gzip", encoding: undefined, file: "plain.css",
      type: "text/css", cache: "no-cache" },
  ];
  for (const c of cases) {
    test(`${c.path || "/"} asked with "${c.accept}" comes as ${c.encoding ?? "itself"}`, async () => {
      const answer = await fetchRaw(url, c.path, { "Accept-Encoding": c.accept });
      assert.equal(answer.status, 200);
      assert.equal(answer.headers["content-encoding"], c.encoding);
      assert.equal(answer.headers["content-type"], c.type);
      assert.equal(answer.headers["vary"], "Accept-Encoding");
      assert.equal(answer.headers["cache-control"], c.cache);
      assert.ok(answer.headers["etag"]);
      const decoded = { br: brotliDecompressSync, gzip: gunzipSync }[c.encoding]?.(answer.body)
        ?? answer.body;
      assert.equal(String(decoded), files[c.file]);
      assert.equal(Number(answer.headers["content-length"]), answer.body.length);
    });
  }

  test("a page asked again with its ETag is not sent again; another encoding's tag is", async () => {
    const first = await fetchRaw(url, "index.html", { "Accept-Encoding": "br" });
    const again = await fetchRaw(url, "index.html",
      { "Accept-Encoding": "br", "If-None-Match": first.headers["etag"] });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers["cache-control"], "no-cache");
    const other = await fetchRaw(url, "index.html",
      { "Accept-Encoding": "gzip", "If-None-Match": first.headers["etag"] });
    assert.equal(other.status, 200);
    assert.equal(other.headers["content-encoding"], "gzip");
  });

  test("a file not there is not found", async () => {
    assert.equal((await fetchRaw(url, "nothing.js", { "Accept-Encoding": "br" })).status, 404);
  });
});
