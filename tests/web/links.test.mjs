// What a link to the page with ?keys= can and cannot do: its script plays in a
// scratch folder, so it neither overwrites nor reads the saves the player keeps;
// the page answers at once while it plays; it stops at the page's cap on game
// time, saying so in the page and in window.grendaraResult (what it refuses to
// play, answers.test.mjs holds to the desktop's words). Usage: node --test tests/web/
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  decodePng, desktopRun, desktopSaves as savesOf, eventually, openToPlay, pageSuite, picture,
  pngOf, settledPicture, storedFile, typeKeys
} from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const clock = 36000;
const toPlay = "\\n1\\n";
const cheat = (points) => toPlay + `~xwwfl pkp tkyb hnawfp\\n${points}\\n`;
const saveAs = (name) => `f666S\\n${name}\\n\\n`;
const loadFrom = (name) => `f666L\\nY\\n${name}\\n\\n`;
// A script's escapes as the keyboard types them: \n is Enter.
const typed = (keys) => keys.replaceAll("\\n", "\n");
// Each of these passes a thousand turns of waiting for a key, 250 seconds of game time.
const longPause = "\\p{5000000}";

const suite = pageSuite(folder);

// A fresh folder for a desktop run, with no saves in it but those it makes.
let desktopFolders = 0;
function desktopFolder() {
  const made = join(suite.scratch.folder, `desktop-${++desktopFolders}`);
  mkdirSync(made);
  return made;
}

// The page's address with a key script and the clock it starts at.
function address(keys, clockText = String(clock)) {
  const asked = new URLSearchParams({ keys, clock: clockText });
  return `${suite.server.url}index.html?${asked}`;
}

// The page's grendaraResult once it is there.
async function result(page, timeout = 60000) {
  await page.waitForFunction(() => window.grendaraResult, null, { timeout });
  return page.evaluate(() => window.grendaraResult);
}

// A test that may find the page stuck in a script fails on its own, and leaves it so.
const bounded = { timeout: 60000 };

// Closes a page or context, not waiting on one that is stuck in a script.
async function closeSoon(target) {
  await Promise.race([target.close(), new Promise((resolve) => setTimeout(resolve, 5000))]);
}

function sameState(web, desktop) {
  const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });
  assert.deepEqual(named(web), named(desktop));
}

function samePicture(web, desktop, what) {
  const a = decodePng(web), b = decodePng(desktop);
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  assert.ok(a.rgb.equals(b.rgb), `${what}: the page's picture differs from the desktop's`);
}

// The status lines below the view begin at this row of the picture.
const statusTop = 150;

test("a link's key script neither overwrites nor reads the player's saves", async () => {
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  const playerKeys = cheat(1234) + saveAs("game.sav");

  // The player saves at the keyboard: the save lands in the browser's storage, scrambled with
  // the very bytes the desktop writes.
  await openToPlay(page, suite.server.url);
  await typeKeys(page, typed(playerKeys));
  const saved = await eventually(() => storedFile(page, "/saves/game.sav"));
  assert.ok(saved, "the player's save is not in the browser's storage");
  const desktopHome = desktopFolder();
  desktopRun(game, desktopHome, "player", playerKeys, clock);
  const playerSave = readFileSync(join(savesOf(desktopHome), "game.sav"));
  assert.ok(Buffer.from(saved).equals(playerSave), "the page's save differs from the desktop's");

  // A link saves another game under the same name: it plays and saves as on the desktop, but
  // only in its own scratch folder.
  const hostileKeys = cheat(4321) + saveAs("game.sav");
  await page.goto(address(hostileKeys));
  const hostile = await result(page);
  assert.equal(hostile.error, undefined);
  const desktopHostile = desktopRun(game, desktopFolder(), "hostile", hostileKeys, clock);
  sameState(hostile.state, desktopHostile.state);
  samePicture(pngOf(hostile.screenshot), desktopHostile.png, "the link's save");
  assert.ok(Buffer.from(await storedFile(page, "/saves/game.sav")).equals(playerSave),
    "the link's save overwrote the player's");

  // A link that loads the player's save by name finds none, as the desktop in an empty folder.
  const readerKeys = toPlay + loadFrom("game.sav");
  await page.goto(address(readerKeys));
  const reader = await result(page);
  const desktopReader = desktopRun(game, desktopFolder(), "reader", readerKeys, clock);
  assert.notEqual(reader.state.bearPoints, 1234, "the link read the player's save");
  sameState(reader.state, desktopReader.state);
  samePicture(pngOf(reader.screenshot), desktopReader.png, "the link's load");

  // After a reload the player loads the save at the keyboard: it is the game they saved, its
  // points in the status lines below the view as the desktop shows them.
  const loadKeys = toPlay + loadFrom("game.sav");
  await openToPlay(page, suite.server.url);
  await typeKeys(page, typed(loadKeys).replace(/\n$/, ""));
  const desktopAtPrompt = desktopRun(game, desktopHome, "loaded", loadKeys.replace(/\\n$/, ""),
    clock);
  samePicture(await settledPicture(page), desktopAtPrompt.png, "the player's load");
  await page.keyboard.press("Enter");
  const desktopLoaded = desktopRun(game, desktopHome, "load", loadKeys, clock);
  assert.equal(desktopLoaded.state.bearPoints, 1234);
  const status = (png) => {
    const { width, rgb } = decodePng(png);
    return rgb.subarray(statusTop * width * 3);
  };
  const sameStatus = async () => status(await picture(page)).equals(status(desktopLoaded.png));
  assert.ok(await eventually(async () => (await sameStatus()) || null),
    "the status lines after the player's load differ from the desktop's");
  assert.ok(Buffer.from(await storedFile(page, "/saves/game.sav")).equals(playerSave),
    "the player's save changed");
  await context.close();
});

test("the page answers within 100 ms while a link's long pause plays", bounded, async () => {
  const page = await suite.browser.newPage();
  // Well under the page's cap on game time: 60 thousand turns, over four hours of game time.
  const keys = toPlay + longPause.repeat(60);
  await page.goto(address(keys), { waitUntil: "load" });
  // The first question after a load also waits on the test's own side, for the page's context.
  let done = await page.evaluate(() => window.grendaraResult ?? null);
  const roundTrips = [];
  while (done === null) {
    const start = performance.now();
    done = await page.evaluate(() => window.grendaraResult ?? null);
    roundTrips.push(performance.now() - start);
    if (roundTrips.length > 100000) assert.fail("the script never finished");
  }
  const slowest = Math.max(...roundTrips);
  console.log(`page: ${roundTrips.length} round trips while the pause played, slowest ` +
    `${slowest.toFixed(1)} ms`);
  assert.ok(slowest < 100, `the page took ${slowest.toFixed(0)} ms to answer`);
  assert.ok(roundTrips.length >= 10, "the script ended before the page was asked anything");
  assert.equal(done.error, undefined);
  // The page's turns to answer change nothing of the game.
  const desktop = desktopRun(game, desktopFolder(), "pause", keys, clock);
  sameState(done.state, desktop.state);
  samePicture(pngOf(done.screenshot), desktop.png, "the long pause");
  await closeSoon(page);
});

test("a link's script stops at the page's cap of six hours of game time", bounded, async () => {
  const page = await suite.browser.newPage();
  // Nearly the longest script the page takes, of pauses of a thousand turns each: months of
  // game time.
  const keys = toPlay + longPause.repeat(90000);
  await page.goto(address(keys), { waitUntil: "commit" });
  const stopped = await result(page, 30000);
  const message = "grendara: the key script plays on past six hours of game time, the most a " +
    "page plays";
  assert.equal(stopped.error, message);
  assert.equal(stopped.status, 2);
  assert.equal(await page.textContent("#message"), message);
  // What the run came to when it stopped is left as ever.
  assert.equal(typeof stopped.state.bearPoints, "number");
  assert.ok(decodePng(pngOf(stopped.screenshot)).width > 0);
  await closeSoon(page);
});
