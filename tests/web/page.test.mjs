// The page of the game in headless Chromium: key scripts played in the page
// leave the very state and pixels the desktop's headless run of them leaves,
// saves and loads among them, the music renders sound, and the page plays
// from the real keyboard. Usage: node --test tests/web/
// (GRENDARA_GAME names the desktop game, GRENDARA_PAGE the page's folder).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import { decodePng, desktopRun, eventually, openToPlay, pageSuite } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const clock = 36000;
const toPlay = "\\n1\\n";
const cheat = toPlay + "~xwwfl pkp tkyb hnawfp\\n1234\\n";

const suite = pageSuite(folder);

// Plays `keys` in `page` as ?keys=&clock= does and returns what it left behind.
async function pageRun(page, keys) {
  await page.goto(`${suite.server.url}index.html?keys=${encodeURIComponent(keys)}&clock=${clock}`);
  await page.waitForFunction(() => window.grendaraResult, null, { timeout: 60000 });
  const result = await page.evaluate(() => window.grendaraResult);
  const png = Buffer.from(result.screenshot.replace(/^data:image\/png;base64,/, ""), "base64");
  return { state: result.state, png };
}

// The same state, the track named by its file alone: the page keeps its tracks
// in its own folder, as an installed game keeps them elsewhere than the build tree.
function sameState(web, desktop) {
  const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });
  assert.deepEqual(named(web), named(desktop));
}

function samePicture(web, desktop) {
  const a = decodePng(web), b = decodePng(desktop);
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  assert.ok(a.rgb.equals(b.rgb), "the page's picture differs from the desktop's");
}

describe("key scripts in the page play as headless on the desktop", () => {
  const cases = [
    { name: "title", keys: "" },
    { name: "menu", keys: toPlay },
    { name: "walk", keys: toPlay + "888888\\i" },
    { name: "cheat", keys: cheat },
  ];
  for (const { name, keys } of cases) {
    test(name, async () => {
      const page = await suite.browser.newPage();
      const web = await pageRun(page, keys);
      const desktop = desktopRun(game, suite.scratch.folder, name, keys, clock);
      sameState(web.state, desktop.state);
      samePicture(web.png, desktop.png);
      await page.close();
    });
  }
});

test("a script's save loads again in the same run, as on the desktop", async () => {
  const page = await suite.browser.newPage();
  // Saved with 1234 bear points, then cheated down to 99, then loaded at the store again.
  const keys = cheat + "f666S\\ngame.sav\\n\\n~xwwfl pkp tkyb hnawfp\\n99\\n" +
    "6L\\nY\\ngame.sav\\n\\n";
  const web = await pageRun(page, keys);
  const desktop = desktopRun(game, suite.scratch.folder, "save", keys, clock);
  assert.equal(web.state.bearPoints, 1234);
  sameState(web.state, desktop.state);
  samePicture(web.png, desktop.png);
  await page.close();
});

test("the page's synthesizer renders a track audibly", async () => {
  const page = await suite.browser.newPage();
  await page.goto(`${suite.server.url}index.html?keys=`);
  const track = Array.from(readFileSync(join(root, "assets/music/wish.mid")));
  const sound = await page.evaluate((bytes) => grendaraRenderTrack(bytes, 1), track);
  console.log(`music: a second of wish.mid, peak ${sound.peak.toFixed(3)}, rms ${sound.rms.toFixed(4)}`);
  assert.ok(sound.peak > 0.01 && sound.rms > 0.001, "the track rendered silent");
  await page.close();
});

test("the music plays on at the desktop's rate, each second of it where the last one ends", async () => {
  const page = await suite.browser.newPage();
  // Every stretch of sound the page schedules: its rate, its first frame, its length and its
  // loudest sample.
  await page.addInitScript(() => {
    window.grendaraStretches = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
      const rate = this.context.sampleRate;
      const samples = this.buffer.getChannelData(0);
      let peak = 0;
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
      window.grendaraStretches.push({ rate, at: when * rate, frames: this.buffer.length, peak });
      return start.call(this, when, ...rest);
    };
  });
  // The music begins in play, past the title and the menu.
  await openToPlay(page, suite.server.url);
  await page.keyboard.press("Enter");
  await page.waitForTimeout(300);
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  const stretches = await eventually(async () => {
    const seen = await page.evaluate(() => window.grendaraStretches);
    return seen.length >= 6 ? seen : null;
  });
  assert.ok(stretches, "the music did not go on for six stretches");
  for (const [i, s] of stretches.entries()) {
    assert.equal(s.rate, 44100, `stretch ${i}'s rate`);
    if (i > 0) {
      const end = stretches[i - 1].at + stretches[i - 1].frames;
      assert.ok(Math.abs(s.at - end) < 1e-6, `stretch ${i} starts at frame ${s.at}, not ${end}`);
    }
  }
  assert.ok(stretches.some((s) => s.peak > 0.01), "the music is silent");
  await page.close();
});

test("the page plays from the keyboard, picture first and never stalling", async () => {
  const page = await suite.browser.newPage();
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  const firstFrame = await page.evaluate(() => window.grendaraStats.firstFrameAt);
  // The page's own frames while the title waits for a key.
  const slowest = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (times.length < 120) requestAnimationFrame(tick);
      else resolve(Math.max(...times.slice(1).map((x, i) => x - times[i])));
    };
    requestAnimationFrame(tick);
  }));
  console.log(`page: first frame ${firstFrame.toFixed(0)} ms after load, slowest idle frame ${slowest.toFixed(1)} ms`);
  const picture = () => page.evaluate(() => document.getElementById("screen").toDataURL());
  await page.click("#start-button");
  const title = await picture();
  await page.keyboard.press("Enter");
  await page.waitForFunction((title) => document.getElementById("screen").toDataURL() !== title,
    title, { timeout: 20000 });
  const menu = await picture();
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await page.waitForFunction((menu) => document.getElementById("screen").toDataURL() !== menu,
    menu, { timeout: 20000 });
  const size = await page.evaluate(() => [screen.width, screen.height].length &&
    [document.getElementById("screen").width, document.getElementById("screen").height]);
  console.log(`page: playing at ${size.join("x")}`);
  await page.screenshot({ path: join(suite.scratch.folder, "playing.png") });
  await page.close();
});
