// Saves that travel: a save made on the desktop, chosen or dropped on the
// page, loads there; one made in the page, downloaded, loads on the desktop;
// and what is no save is not brought in. Usage: node --test tests/web/
// (GRENDARA_GAME names the desktop game, GRENDARA_PAGE the page's folder).
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  decodePng, desktopRun, desktopSaves as savesOf, eventually, openToPlay, pageSuite, picture,
  storedFile, typeKeys
} from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const clock = 36000;
const toPlay = "\\n1\\n";
const cheat = (points) => toPlay + `~xwwfl pkp tkyb hnawfp\\n${points}\\n`;
const saveAs = (name) => `f666S\\n${name}\\n\\n`;
const loadFrom = (name) => `f666L\\nY\\n${name}\\n\\n`;
const typed = (keys) => keys.replaceAll("\\n", "\n");

const suite = pageSuite(folder);

let desktopFolders = 0;
function desktopFolder() {
  const made = join(suite.scratch.folder, `desktop-${++desktopFolders}`);
  mkdirSync(join(made, "data", "grendara", "saves"), { recursive: true });
  return made;
}

async function openWithSaves(page) {
  await openToPlay(page, suite.server.url);
  await page.waitForFunction(() => globalThis.grendaraSaves, null, { timeout: 20000 });
}

const statusTop = 150;  // the status lines below the view begin at this row of the picture
const statusOf = (png) => {
  const { width, rgb } = decodePng(png);
  return rgb.subarray(statusTop * width * 3);
};
// Loads the save `name` at the page's keyboard: true once the status lines show the desktop's
// after loading the same save.
async function loadsAsOnTheDesktop(page, home, name) {
  await typeKeys(page, typed(toPlay + loadFrom(name)));
  const loaded = desktopRun(game, home, `load-${name}`, toPlay + loadFrom(name), clock);
  const same = async () => statusOf(await picture(page)).equals(statusOf(loaded.png)) || null;
  return { same: (await eventually(same)) === true, loaded };
}

// Drops `bytes` as a file named `name` on the page, as a file manager would.
function drop(page, name, bytes) {
  return page.evaluate(([name, bytes]) => {
    const carried = new DataTransfer();
    carried.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true }));
  }, [name, Array.from(bytes)]);
}

test("a desktop save, chosen or dropped, loads in the page", async () => {
  const home = desktopFolder();
  desktopRun(game, home, "chosen", cheat(1234) + saveAs("chosen.sav"), clock);
  desktopRun(game, home, "dropped", cheat(2345) + saveAs("dropped.sav"), clock);
  const chosen = readFileSync(join(savesOf(home), "chosen.sav"));
  const dropped = readFileSync(join(savesOf(home), "dropped.sav"));
  for (const [how, name, bytes, points] of [
    ["chosen", "chosen.sav", chosen, 1234], ["dropped", "dropped.sav", dropped, 2345]]) {
    const context = await suite.browser.newContext();
    const page = await context.newPage();
    await openWithSaves(page);
    if (how === "chosen") {
      await page.setInputFiles("#import-save", { name, mimeType: "application/octet-stream",
        buffer: bytes });
    } else {
      await drop(page, name, bytes);
    }
    // In the browser's storage as the very bytes dovadez wrote, and loaded at the store.
    const stored = await eventually(() => storedFile(page, `/saves/${name}`));
    assert.ok(stored && Buffer.from(stored).equals(bytes), `${how}: the stored save differs`);
    const { same, loaded } = await loadsAsOnTheDesktop(page, home, name);
    assert.equal(loaded.state.bearPoints, points);
    assert.ok(same, `${how}: the page's status lines after the load differ from the desktop's`);
    await context.close();
  }
});

test("a page save, downloaded, loads on the desktop", async () => {
  const context = await suite.browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await openWithSaves(page);
  await typeKeys(page, typed(cheat(4321) + saveAs("page.sav")));
  const stored = await eventually(() => storedFile(page, "/saves/page.sav"));
  assert.ok(stored, "the page's save is not in the browser's storage");
  await page.focus("#export-save");
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.selectOption("#export-save", "page.sav"),
  ]);
  assert.equal(download.suggestedFilename(), "page.sav");
  const home = desktopFolder();
  await download.saveAs(join(savesOf(home), "page.sav"));
  const exported = readFileSync(join(savesOf(home), "page.sav"));
  assert.ok(exported.equals(Buffer.from(stored)), "the downloaded save is not the stored one");
  const loaded = desktopRun(game, home, "loaded", toPlay + loadFrom("page.sav"), clock);
  assert.equal(loaded.state.bearPoints, 4321);
  await context.close();
});

test("what is no save is not brought in", async () => {
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  await openWithSaves(page);
  const cases = [
    { name: ".hidden.sav", bytes: Buffer.from("1 2 3\n"), says: /no name/ },
    { name: "caf\u00e9.sav", bytes: Buffer.from("1 2 3\n"), says: /no name/ },
    { name: "large.sav", bytes: Buffer.alloc(4097, 0x20), says: /larger than 4096 bytes/ },
  ];
  for (const { name, bytes, says } of cases) {
    await drop(page, name, bytes);
    await page.waitForFunction((name) => document.getElementById("saves-note").textContent
      .includes(name), name);
    assert.match(await page.textContent("#saves-note"), says, name);
    assert.equal(await storedFile(page, `/saves/${name}`), null, name);
    assert.ok(!(await page.evaluate(() => globalThis.grendaraSaves.names())).includes(name));
  }
  await context.close();
});
