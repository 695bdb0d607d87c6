// What the page's tests stand on: the page's folder served on 127.0.0.1,
// Debian's Chromium driven by Playwright with its files kept in the test's own
// folder, the desktop game's headless runs, the page's lasting storage read
// from IndexedDB, the real keyboard, and PNG pictures decoded to pixels.
import { execFileSync, spawnSync } from "node:child_process";
import {
  createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";

import { after, before } from "node:test";

import { chromium } from "playwright-core";

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Serves `folder` on 127.0.0.1 at a free port; the address ends with "/". An address may be as
// long as the browser lets it be: a key script rides in it. A file not in `folder` is looked
// for in `beside`, where a test may put files to serve beside the page's.
export async function serve(folder, beside = null) {
  const server = createServer({ maxHeaderSize: 4 << 20 }, (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const name = path.endsWith("/") ? path + "index.html" : path;
    const within = (base) => {
      const file = join(base, name);
      return file.startsWith(base) && existsSync(file) ? file : null;
    };
    const file = within(folder) ?? (beside && within(beside));
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Chromium headless, writing nothing outside `home`.
export async function launchChromium(home) {
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache") };
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, env,
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
}

export function scratchFolder() {
  const folder = mkdtempSync(join(tmpdir(), "grendara-web-"));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// What a file of tests shares: `folder` served, Chromium with its files in a scratch folder, both
// started before the file's tests and gone after them; `suite.beside` is a folder whose files
// are served beside the page's. The fields are there once they start.
export function pageSuite(folder) {
  const suite = {};
  before(async () => {
    suite.scratch = scratchFolder();
    suite.beside = join(suite.scratch.folder, "beside");
    mkdirSync(suite.beside);
    suite.server = await serve(folder, suite.beside);
    suite.browser = await launchChromium(suite.scratch.folder);
  });
  after(async () => {
    await suite.browser?.close();
    suite.server?.close();
    suite.scratch?.remove();
  });
  return suite;
}

// Where the desktop's headless runs in `folder` keep their saves.
export const desktopSaves = (folder) => join(folder, "data", "grendara", "saves");

// The desktop game's headless run of `keys` in `folder` (its saves land in desktopSaves(folder)).
export function desktopRun(game, folder, name, keys, clock) {
  const script = join(folder, `${name}.keys`);
  execFileSync("sh", ["-c", 'printf %s "$1" > "$2"', "sh", keys, script]);
  const env = { ...process.env, XDG_CONFIG_HOME: join(folder, "config"),
    XDG_DATA_HOME: join(folder, "data"), HOME: folder };
  delete env.GRENDARA_CIPHER_KEY;
  execFileSync(game, ["--headless", "--keys", script, "--clock", String(clock), "--screenshot",
    join(folder, `${name}.png`), "--dump-state", join(folder, `${name}.json`)], { cwd: folder, env });
  return {
    state: JSON.parse(readFileSync(join(folder, `${name}.json`), "utf8")),
    png: readFileSync(join(folder, `${name}.png`)),
  };
}

// What the desktop game says and does with the key script `bytes` in a file named `name` in a
// fresh `folder`, played headless with `options` besides: its exit status, its one line on
// standard error (when it says one), and the state and picture it leaves.
export function desktopAnswer(game, folder, name, bytes, options = []) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, name), bytes);
  const env = { ...process.env, XDG_CONFIG_HOME: join(folder, "config"),
    XDG_DATA_HOME: join(folder, "data"), HOME: folder };
  delete env.GRENDARA_CIPHER_KEY;
  const run = spawnSync(game, ["--headless", "--keys", name, ...options, "--screenshot",
    join(folder, "out.png"), "--dump-state", join(folder, "out.json")], { cwd: folder, env,
    encoding: "utf8" });
  const answer = { status: run.status, line: run.stderr.trim() };
  if (run.status === 0) {
    answer.state = JSON.parse(readFileSync(join(folder, "out.json"), "utf8"));
    answer.png = readFileSync(join(folder, "out.png"));
  }
  return answer;
}

// A file of the page's lasting storage (emscripten's IDBFS), read from IndexedDB itself; null
// when there is none.
export function storedFile(page, path) {
  return page.evaluate(
    (path) =>
      new Promise((resolve, reject) => {
        // Looking makes nothing: a storage not there yet stays so.
        let missing = false;
        const open = indexedDB.open("/saves");
        open.onupgradeneeded = () => {
          missing = true;
          open.transaction.abort();
        };
        open.onerror = () => (missing ? resolve(null) : reject(open.error));
        open.onsuccess = () => {
          const read = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(path);
          read.onerror = () => reject(read.error);
          read.onsuccess = () => {
            open.result.close();
            resolve(read.result ? Array.from(read.result.contents) : null);
          };
        };
      }),
    path);
}

// Types `text` on the page's keyboard as a player would, a line feed pressing Enter.
export async function typeKeys(page, text) {
  for (const [i, line] of text.split("\n").entries()) {
    if (i > 0) await page.keyboard.press("Enter", { delay: 20 });
    if (line) await page.keyboard.type(line, { delay: 40 });
  }
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing, as RGB bytes.
export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error("only 8-bit RGB or RGBA without interlacing is read here");
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = pixels[i * channels + k];
  return { width, height, rgb };
}

// The bytes of a PNG picture given as a data URL.
export const pngOf = (dataUrl) =>
  Buffer.from(dataUrl.replace(/^data:image\/png;base64,/, ""), "base64");

// Waits until `read` gives something other than null, for at most `timeout` ms.
export async function eventually(read, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (value !== null || Date.now() > end) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The page at `url` as the player opens it, the sound's click done, ready for the keyboard.
export async function openToPlay(page, url) {
  await page.goto(`${url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  await page.click("#start-button");
}

// The canvas's picture as PNG bytes.
export async function picture(page) {
  return pngOf(await page.evaluate(() => document.getElementById("screen").toDataURL()));
}

// The canvas once it has shown the same picture for half a second: the game waits for a key.
export async function settledPicture(page) {
  let last = null;
  for (let i = 0; i < 40; ++i) {
    const now = await picture(page);
    if (last && now.equals(last)) return now;
    last = now;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  throw new Error("the page's picture never settled");
}
