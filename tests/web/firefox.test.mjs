// The page in Debian's Firefox ESR, driven over WebDriver BiDi by Puppeteer:
// key scripts leave the desktop's state and the very pictures Chromium shows,
// the keyboard plays it, and a save lands in the browser's storage as the
// desktop writes it. Skipped where firefox-esr is not installed.
// Usage: node --test tests/web/
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import puppeteer from "puppeteer-core";

import {
  decodePng, desktopRun, desktopSaves, launchChromium, pngOf, scratchFolder, serve, storedFile,
  typeKeys
} from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const firefoxPath = "/usr/bin/firefox-esr";
const clock = 36000;
const toPlay = "\\n1\\n";
const cheat = (points) => toPlay + `~xwwfl pkp tkyb hnawfp\\n${points}\\n`;
const saveAs = (name) => `f666S\\n${name}\\n\\n`;

const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });

describe("the page in Firefox", { skip: !existsSync(firefoxPath) && "no firefox-esr" }, () => {
  let scratch, server, firefox, chromium;
  let homes = 0;
  const desktopHome = () => {
    const made = join(scratch.folder, `desktop-${++homes}`);
    mkdirSync(made);
    return made;
  };
  before(async () => {
    scratch = scratchFolder();
    server = await serve(folder);
    const profile = join(scratch.folder, "firefox");
    mkdirSync(profile);
    firefox = await puppeteer.launch({ browser: "firefox", executablePath: firefoxPath,
      headless: true, userDataDir: profile, env: { ...process.env, HOME: profile } });
    chromium = await launchChromium(join(scratch.folder, "chromium"));
  });
  after(async () => {
    await firefox?.close();
    await chromium?.close();
    server?.close();
    scratch?.remove();
  });

  // Plays `keys` as ?keys=&clock= in a fresh page of `browser` (Firefox by Puppeteer, Chromium
  // by Playwright: their waits take their arguments in another order).
  async function scripted(keys) {
    const address = `${server.url}index.html?${new URLSearchParams({ keys, clock })}`;
    const context = await firefox.createBrowserContext();
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.grendaraResult, { timeout: 60000 });
    const inFirefox = await page.evaluate(() => window.grendaraResult);
    await context.close();
    const other = await chromium.newPage();
    await other.goto(address);
    await other.waitForFunction(() => window.grendaraResult, null, { timeout: 60000 });
    const inChromium = await other.evaluate(() => window.grendaraResult);
    await other.close();
    return { inFirefox, inChromium };
  }

  const cases = [
    { name: "title", keys: "" },
    { name: "menu", keys: toPlay },
    { name: "walk", keys: toPlay + "888888\\i" },
    { name: "cheat", keys: cheat(1234) },
    { name: "save and load", keys: cheat(1234) + saveAs("game.sav") +
      "~xwwfl pkp tkyb hnawfp\\n99\\n6L\\nY\\ngame.sav\\n\\n" },
  ];
  for (const { name, keys } of cases) {
    test(`a key script: ${name}`, async () => {
      const { inFirefox, inChromium } = await scripted(keys);
      assert.equal(inFirefox.error, undefined);
      const desktop = desktopRun(game, desktopHome(), "run", keys, clock);
      assert.deepEqual(named(inFirefox.state), named(desktop.state));
      const firefoxPicture = decodePng(pngOf(inFirefox.screenshot));
      assert.ok(firefoxPicture.rgb.equals(decodePng(desktop.png).rgb),
        "Firefox's picture differs from the desktop's");
      assert.ok(firefoxPicture.rgb.equals(decodePng(pngOf(inChromium.screenshot)).rgb),
        "Firefox's picture differs from Chromium's");
    });
  }

  // The canvas once it has shown the same picture for half a second.
  async function settledCanvas(page) {
    let last = null;
    for (let i = 0; i < 40; ++i) {
      const now = pngOf(await page.evaluate(() => document.getElementById("screen").toDataURL()));
      if (last && now.equals(last)) return decodePng(now);
      last = now;
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    throw new Error("the page's picture never settled");
  }

  test("the keyboard plays it, and a save is stored as the desktop writes it", async () => {
    const context = await firefox.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${server.url}index.html`);
    await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null,
      { timeout: 20000 });
    await page.click("#start-button");
    await page.keyboard.press("Enter");
    const home = desktopHome();
    const menu = decodePng(desktopRun(game, home, "menu", "\\n", clock).png);
    assert.ok((await settledCanvas(page)).rgb.equals(menu.rgb),
      "Firefox's canvas at the menu differs from the desktop's picture");
    const keys = cheat(1234) + saveAs("game.sav");
    await typeKeys(page, keys.slice(2).replaceAll("\\n", "\n"));
    desktopRun(game, home, "player", keys, clock);
    const expected = readFileSync(join(desktopSaves(home), "game.sav"));
    const end = Date.now() + 20000;
    let saved = null;
    while (!saved && Date.now() < end) {
      saved = await storedFile(page, "/saves/game.sav");
      if (!saved) await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.ok(saved, "the save is not in Firefox's storage");
    assert.ok(Buffer.from(saved).equals(expected), "Firefox's save differs from the desktop's");
    await context.close();
  });
});
