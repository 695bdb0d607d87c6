// A gamepad in the page: a stand-in for navigator.getGamepads plays a walk
// and a shot to the picture of the key script of the same keys, and the page
// reads the pads only while one is connected. Usage: node --test tests/web/
// (GRENDARA_GAME names the desktop game, GRENDARA_PAGE the page's folder).
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { decodePng, desktopRun, pageSuite } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");

const suite = pageSuite(folder);

// One pad of the browser's standard layout that the test holds in its hand, and a count of the
// page's reads of the pads.
function standInPad() {
  const pad = {
    id: "Grendara's test pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.grendaraTestPad = { pad, reads: 0 };
  Object.defineProperty(navigator, "getGamepads", {
    value: () => {
      window.grendaraTestPad.reads += 1;
      return [pad.connected ? pad : null, null, null, null];
    },
  });
}

const pause = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

// The standard layout's buttons the walk uses, by their index there.
const A = 0, B = 1, START = 9, RIGHT = 15;

async function press(page, button) {
  await page.evaluate((i) => (window.grendaraTestPad.pad.buttons[i].pressed = true), button);
  await pause(120);
  await page.evaluate((i) => (window.grendaraTestPad.pad.buttons[i].pressed = false), button);
  await pause(400);
}

async function stickUp(page) {
  await page.evaluate(() => (window.grendaraTestPad.pad.axes[1] = -1));
  await pause(120);
  await page.evaluate(() => (window.grendaraTestPad.pad.axes[1] = 0));
  await pause(400);
}

const reads = (page) => page.evaluate(() => window.grendaraTestPad.reads);

test("a pad plays the walk and the shot of the key script of its keys", async () => {
  const page = await suite.browser.newPage();
  await page.addInitScript(standInPad);
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  await page.click("#start-button");
  await pause(300);
  // No pad has come: the page has not looked for one.
  assert.equal(await reads(page), 0);
  await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));

  await press(page, START);  // Enter at the title
  await press(page, START);  // Enter at the menu: play
  await pause(600);
  await press(page, B);      // f: the crosshair step to 50
  await press(page, RIGHT);  // 6: east, into the next cell
  await stickUp(page);       // 8: and north
  await press(page, A);      // fire
  await pause(1500);         // the shot's flash is over, turns pass
  assert.ok(await reads(page) > 0);

  const shown = await page.evaluate(() => document.getElementById("screen").toDataURL());
  const web = decodePng(Buffer.from(shown.replace(/^data:image\/png;base64,/, ""), "base64"));
  const desktop = decodePng(
    desktopRun(game, suite.scratch.folder, "pad", "\\n\\nf68 \\i\\i", 36000).png);
  assert.deepEqual([web.width, web.height], [desktop.width, desktop.height]);
  // The same picture but for the sight, whose wobble comes from the clock: the scene of the cell
  // walked to, the minimap, and the status lines with the step of 50 and a round fired. The
  // sight's ring, wobbled, stays within x 320 +- 90 and y 75 +- 50.
  let differing = 0;
  for (let y = 0; y < web.height; ++y)
    for (let x = 0; x < web.width; ++x) {
      if (x >= 225 && x <= 415 && y >= 20 && y <= 130) continue;
      const i = (y * web.width + x) * 3;
      if (web.rgb.compare(desktop.rgb, i, i + 3, i, i + 3) !== 0) ++differing;
    }
  assert.equal(differing, 0, "the page's picture differs from the key script's");

  // The pad gone, the page stops reading the pads.
  await page.evaluate(() => {
    window.grendaraTestPad.pad.connected = false;
    window.dispatchEvent(new Event("gamepaddisconnected"));
  });
  await pause(200);
  const after = await reads(page);
  await pause(500);
  assert.equal(await reads(page), after);
  await page.close();
});
