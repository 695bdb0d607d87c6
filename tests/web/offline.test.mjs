// The page offline: its worker keeps every file of the build in a cache named
// by their contents, so once visited the page plays offline (a key script to
// the desktop's very state), and a new build's worker replaces the old cache
// whole. Usage: node --test tests/web/
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { desktopRun, launchChromium, scratchFolder, serve } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const clock = 36000;

// A copy of the page's folder, served, for a build to be made anew in it.
let scratch, site, server, browser;
before(async () => {
  scratch = scratchFolder();
  site = join(scratch.folder, "site");
  cpSync(folder, site, { recursive: true });
  server = await serve(site);
  browser = await launchChromium(join(scratch.folder, "chromium"));
});
after(async () => {
  await browser?.close();
  server?.close();
  scratch?.remove();
});

// The page opened in a fresh context and started, its worker running: the worker comes with
// the start, never before.
async function visit(context) {
  const page = await context.newPage();
  await page.goto(`${server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  assert.equal(await page.evaluate(() => navigator.serviceWorker.getRegistration()), undefined,
    "a worker before the start");
  await page.click("#start-button");
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  return page;
}

// The worker's caches, each with the files it holds.
function caches(page) {
  return page.evaluate(async () => {
    const found = {};
    for (const name of await self.caches.keys()) {
      const cache = await self.caches.open(name);
      found[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1))
        .sort();
    }
    return found;
  });
}

test("once visited, the page plays offline, a script to the desktop's state", async () => {
  const context = await browser.newContext();
  const page = await visit(context);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
    "the worker does not serve the page");
  const keys = "\\n1\\n~xwwfl pkp tkyb hnawfp\\n1234\\n888\\i";
  await page.goto(`${server.url}index.html?${new URLSearchParams({ keys, clock })}`);
  await page.waitForFunction(() => window.grendaraResult, null, { timeout: 60000 });
  const played = await page.evaluate(() => window.grendaraResult);
  const desktop = desktopRun(game, scratch.folder, "offline", keys, clock);
  const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });
  assert.deepEqual(named(played.state), named(desktop.state));
  await context.close();
});

test("the worker keeps every file of the build, and a new build's cache replaces it", async () => {
  const context = await browser.newContext();
  const page = await visit(context);
  const before = await caches(page);
  // Not the worker, nor the compressed twins a server sends in a file's place.
  const built = readdirSync(site)
    .filter((name) => name !== "sw.js" && !/\.(br|gz|zst)$/.test(name)).sort();
  assert.deepEqual(Object.values(before), [built]);

  // The same files give the same name; a file changed, another.
  const write = () => execFileSync("cmake", [`-DFOLDER=${site}`,
    `-DTEMPLATE=${join(root, "src/backends/web/page/sw.js.in")}`,
    "-P", join(root, "src/backends/web/offline_cache.cmake")]);
  const worker = readFileSync(join(site, "sw.js"), "utf8");
  write();
  assert.equal(readFileSync(join(site, "sw.js"), "utf8"), worker);
  appendFileSync(join(site, "page.css"), "/* a new build */\n");
  write();
  assert.notEqual(readFileSync(join(site, "sw.js"), "utf8"), worker);

  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const end = Date.now() + 20000;
  let after = before;
  while (Object.keys(after).join() === Object.keys(before).join() ||
         Object.keys(after).length !== 1) {
    if (Date.now() > end) assert.fail(`the caches stayed ${Object.keys(after)}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
    after = await caches(page);
  }
  assert.deepEqual(Object.values(after), [built]);
  await page.reload();
  const css = await page.evaluate(() => fetch("page.css").then((response) => response.text()));
  assert.match(css, /a new build/);
  await context.close();
});
