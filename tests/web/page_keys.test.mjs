// The page's own keys in headless Chromium, as a player presses them: F1's
// keys over the canvas with the game paused until F1 or Escape, the sound keys
// with the level shown and the mute button in step, and the pause while the
// page is hidden or out of focus, keys typed meanwhile never the game's.
// Usage: node --test tests/web/ (GRENDARA_PAGE names the page's folder).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { pageSuite } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const suite = pageSuite(folder);

// The page at its title, started by its click.
async function startedPage() {
  const page = await suite.browser.newPage();
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  await page.click("#start-button");
  return page;
}

const picture = (page) => page.evaluate(() => document.getElementById("screen").toDataURL());
const shown = (page, id) => page.evaluate((id) => !document.getElementById(id).hidden, id);
const paused = (page) => page.evaluate(() => globalThis.grendaraPage.paused());

// Waits until the canvas shows something other than `before`.
async function pictureMovesOn(page, before) {
  await page.waitForFunction((before) => document.getElementById("screen").toDataURL() !== before,
    before, { timeout: 20000 });
}

test("F1 shows the keys over the still title until Escape, which the game never sees", async () => {
  const page = await startedPage();
  const title = await picture(page);
  await page.keyboard.press("F1");
  assert.ok(await shown(page, "keys"));
  assert.ok(await paused(page));
  // Each key the page lists is one the desktop's --help lists, in the same words.
  const help = execFileSync(game, ["--help"], { encoding: "utf8" }).split("\n")
    .map((line) => line.trim().replace(/ +/g, " "));
  const keys = (await page.textContent("#keys")).split("\n")
    .filter((line) => line && !line.startsWith("Keys of") && !line.includes(":"));
  assert.ok(keys.length >= 14, keys.join("\n"));
  for (const line of keys) assert.ok(help.includes(line.replace(/ +/g, " ")), line);
  await page.keyboard.press("Enter");  // not the game's while the keys show
  await sleep(1000);
  assert.equal(await picture(page), title, "the Enter typed under the keys reached the game");
  await page.keyboard.press("Escape");
  assert.ok(!(await shown(page, "keys")));
  assert.ok(!(await paused(page)));
  await page.keyboard.press("F1");
  await page.keyboard.press("F1");
  assert.ok(!(await shown(page, "keys")), "F1 again closes the keys");
  await page.keyboard.press("Enter");
  await pictureMovesOn(page, title);
  await page.close();
});

test("F8 mutes with the button in step, F9 and F10 step the volume with the level shown",
  async () => {
    const page = await startedPage();
    const level = () => page.textContent("#level");
    await page.keyboard.press("F8");
    assert.equal(await level(), "Muted");
    assert.ok(await shown(page, "level"));
    assert.equal(await page.textContent("#mute"), "Unmute");
    assert.equal(await page.evaluate(() => localStorage.getItem("grendara.mute")), "1");
    await page.keyboard.press("F8");
    assert.equal(await level(), "Volume 100%");
    assert.equal(await page.textContent("#mute"), "Mute");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("F9");
    assert.equal(await level(), "Volume 70%");
    assert.equal(await page.evaluate(() => globalThis.grendaraPage.music.volume), 70);
    await page.keyboard.press("F10");
    assert.equal(await level(), "Volume 80%");
    // The button mutes as F8 does, and F9 brings the sound back a step lower.
    await page.click("#mute");
    assert.ok(await page.evaluate(() => globalThis.grendaraPage.music.muted));
    await page.keyboard.press("F9");
    assert.equal(await level(), "Volume 70%");
    assert.equal(await page.textContent("#mute"), "Mute");
    await page.waitForFunction(() => document.getElementById("level").hidden, null,
      { timeout: 5000 });
    await page.close();
  });

test("hidden or out of focus the page stands still: its keys are not the game's", async () => {
  const page = await startedPage();
  const title = await picture(page);
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "visibilityState",
      { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  for (const [what, away, back] of [
    ["hidden", () => hide(true), () => hide(false)],
    ["out of focus", () => page.evaluate(() => window.dispatchEvent(new Event("blur"))),
      () => page.evaluate(() => window.dispatchEvent(new Event("focus")))],
  ]) {
    await away();
    assert.ok(await paused(page), what);
    assert.ok(await shown(page, "paused"), what);
    await page.keyboard.press("Enter");
    await sleep(1000);
    assert.equal(await picture(page), title, `${what}: the Enter reached the game`);
    await back();
    assert.ok(!(await paused(page)), what);
    assert.ok(!(await shown(page, "paused")), what);
  }
  await page.keyboard.press("Enter");
  await pictureMovesOn(page, title);
  await page.close();
});
