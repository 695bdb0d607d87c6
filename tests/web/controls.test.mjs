// The page's controls and its start: the bar's buttons stay off the picture
// in every window shape and never take the keyboard; keys typed before "Click
// to start" wait for it, and the key that starts it is not the game's; the
// picture keeps a device pixel for each of its columns; F12 downloads the
// picture as the desktop's F12 saves it. Usage: node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import { decodePng, desktopRun, pageSuite } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const clock = 36000;

const suite = pageSuite(folder);

async function openPage(viewport = { width: 800, height: 600 }) {
  const context = await suite.browser.newContext({ viewport, acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  return { context, page };
}

// The canvas's pixels as RGB bytes.
async function canvasPicture(page) {
  const { width, height, rgba } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  });
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = rgba[i * 4 + k];
  return { width, height, rgb };
}

// Waits until the canvas shows the desktop's picture of `keys`.
async function showsDesktop(page, name, keys) {
  const desktop = decodePng(desktopRun(game, suite.scratch.folder, name, keys, clock).png);
  const end = Date.now() + 20000;
  for (;;) {
    const shown = await canvasPicture(page);
    if (shown.width === desktop.width && shown.height === desktop.height &&
        shown.rgb.equals(desktop.rgb)) return;
    if (Date.now() > end) assert.fail(`the page never showed the desktop's ${name} picture`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const overlaps = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

describe("the controls stay off the picture, and it keeps every column", () => {
  const shapes = [
    { width: 800, height: 600 },
    { width: 1920, height: 1080 },
    { width: 400, height: 800 },
  ];
  for (const viewport of shapes) {
    test(`${viewport.width}x${viewport.height}`, async () => {
      const { context, page } = await openPage(viewport);
      const canvas = await page.locator("#screen").boundingBox();
      for (const id of ["start-button", "mute", "fullscreen"]) {
        if (id === "start-button") continue;  // the start's overlay is over the picture by design
        const box = await page.locator(`#${id}`).boundingBox();
        assert.ok(box && box.width > 0, `#${id} is not shown`);
        assert.ok(!overlaps(box, canvas), `#${id} lies on the picture at ${viewport.width}x` +
          `${viewport.height}: ${JSON.stringify(box)} against ${JSON.stringify(canvas)}`);
      }
      await page.click("#start-button");
      const after = await page.locator("#screen").boundingBox();
      for (const id of ["mute", "fullscreen"]) {
        const box = await page.locator(`#${id}`).boundingBox();
        assert.ok(!overlaps(box, after), `#${id} lies on the picture after the start`);
        assert.equal(await page.getAttribute(`#${id}`, "tabindex"), "-1");
      }
      const columns = await page.evaluate(() => document.getElementById("screen").width);
      const ratio = await page.evaluate(() => window.devicePixelRatio);
      assert.ok(after.width * ratio >= columns,
        `${after.width} CSS pixels at ratio ${ratio} drop some of ${columns} columns`);
      const hint = await page.isVisible("#rotate");
      assert.equal(hint, viewport.width < columns / ratio, "the hint to turn the screen");
      await context.close();
    });
  }
});

test("Enter on the start overlay starts the page and leaves the game at its title", async () => {
  const { context, page } = await openPage();
  assert.ok(await page.isVisible("#start"));
  await page.keyboard.press("Enter");
  assert.ok(await page.isHidden("#start"), "Enter did not start the page");
  await new Promise((resolve) => setTimeout(resolve, 500));
  await showsDesktop(page, "title", "");
  // The next Enter is the game's.
  await page.keyboard.press("Enter");
  await showsDesktop(page, "menu", "\\n");
  await context.close();
});

test("a key typed before the start reaches the game after it", async () => {
  const { context, page } = await openPage();
  // The keypad's Enter, which does not start the page, at the title.
  await page.keyboard.press("NumpadEnter");
  await new Promise((resolve) => setTimeout(resolve, 300));
  await showsDesktop(page, "title", "");
  await page.click("#start-button");
  await showsDesktop(page, "menu", "\\n");
  await context.close();
});

test("Space after Tab fires and leaves the mute alone", async () => {
  const { context, page } = await openPage();
  await page.click("#start-button");
  await page.keyboard.press("Enter");
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await showsDesktop(page, "play", "\\n1\\n\\i").catch(() => {});  // the view, whatever its bear
  await page.keyboard.press("Tab");
  const focused = await page.evaluate(() => document.activeElement?.tagName ?? "");
  assert.notEqual(focused, "BUTTON", "Tab gave a button the keyboard");
  // A shot spends a round: the status lines under the view change.
  const status = async () => (await canvasPicture(page)).rgb.subarray(150 * 640 * 3);
  const before = await status();
  await page.keyboard.press("Space");
  const end = Date.now() + 5000;
  while ((await status()).equals(before)) {
    if (Date.now() > end) assert.fail("Space after Tab did not fire");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.equal(await page.textContent("#mute"), "Mute");
  assert.equal(await page.evaluate(() => grendaraPage.music.muted), false);
  await context.close();
});

test("the bar's buttons work by pointer and give the keyboard back to the game", async () => {
  const { context, page } = await openPage();
  await page.click("#start-button");
  await page.click("#mute");
  assert.equal(await page.textContent("#mute"), "Unmute");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  await page.click("#mute");
  assert.equal(await page.textContent("#mute"), "Mute");
  await context.close();
});

test("F12 downloads the picture by whole pixels, named as the desktop names it", async () => {
  const { context, page } = await openPage();
  await page.click("#start-button");
  await showsDesktop(page, "title", "");
  const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("F12")]);
  assert.match(download.suggestedFilename(), /^grendara-\d{8}-\d{6}\.png$/);
  const path = join(suite.scratch.folder, "f12.png");
  await download.saveAs(path);
  const shot = decodePng(readFileSync(path));
  const picture = decodePng(desktopRun(game, suite.scratch.folder, "title-f12", "", clock).png);
  // The desktop's F12: 1280 wide, the rows whole times as tall as come nearest 4:3.
  const sx = Math.floor(1280 / picture.width);
  const sy = Math.round((sx * picture.width * 3) / 4 / picture.height);
  assert.deepEqual([shot.width, shot.height], [picture.width * sx, picture.height * sy]);
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const a = (y * shot.width + x) * 3, b = (((y / sy) | 0) * picture.width + ((x / sx) | 0)) * 3;
      if (shot.rgb[a] !== picture.rgb[b] || shot.rgb[a + 1] !== picture.rgb[b + 1] ||
          shot.rgb[a + 2] !== picture.rgb[b + 2])
        assert.fail(`F12's pixel ${x},${y} is not the game's ${(x / sx) | 0},${(y / sy) | 0}`);
    }
  await context.close();
});
