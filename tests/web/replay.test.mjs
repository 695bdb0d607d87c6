// The touch pad and the replays of the page: on a phone's screen taps on the
// pad and the system keyboard play a walk, a shot and a named save as the key
// script of their keys does; every live game is recorded as --record records
// it, and its download plays on the desktop's --keys to the very state and
// picture, as it plays in the page opened from a file or dropped on it.
// Usage: node --test tests/web/ (GRENDARA_GAME names the desktop game,
// GRENDARA_PAGE the page's folder).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import { decodePng, desktopRun, desktopSaves, pageSuite, storedFile, typeKeys } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");

const suite = pageSuite(folder);
const pause = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

// The keys a key script presses, one a string, with the polls, the time and the start left out.
function keysOf(script) {
  const keys = [];
  for (let i = 0; i < script.length; ++i) {
    const c = script[i];
    if (c === "\r") continue;
    if (c === "\n") {
      keys.push("\n");
      continue;
    }
    if (c !== "\\") {
      keys.push(c);
      continue;
    }
    const e = script[++i];
    if (e === "\n" || e === "i") continue;
    if ("ptcsf".includes(e)) {
      if (script[i + 1] === "{") i = script.indexOf("}", i);
      continue;
    }
    keys.push({ n: "\n", e: "\x1b", b: "\b", "\\": "\\" }[e]);
  }
  return keys;
}

// The desktop's headless run of the recording at `path`, as it stands.
function desktopReplay(path, name) {
  const scratch = join(suite.scratch.folder, name);
  execFileSync("mkdir", ["-p", join(scratch, "data")]);
  const env = { ...process.env, XDG_CONFIG_HOME: join(scratch, "config"),
    XDG_DATA_HOME: join(scratch, "data"), HOME: scratch };
  delete env.GRENDARA_CIPHER_KEY;
  execFileSync(game, ["--headless", "--keys", path, "--screenshot", join(scratch, "end.png"),
    "--dump-state", join(scratch, "end.json")], { cwd: scratch, env });
  return {
    folder: scratch,
    state: JSON.parse(readFileSync(join(scratch, "end.json"), "utf8")),
    png: readFileSync(join(scratch, "end.png")),
  };
}

const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });
const fromDataUrl = (url) => Buffer.from(url.replace(/^data:image\/png;base64,/, ""), "base64");

function samePicture(a, b, what) {
  const x = decodePng(a), y = decodePng(b);
  assert.deepEqual([x.width, x.height], [y.width, y.height]);
  assert.ok(x.rgb.equals(y.rgb), `${what} differs from the desktop's`);
}

// The canvas's picture as a PNG's bytes: the game's own pixels, one a pixel.
async function shownPicture(page) {
  return fromDataUrl(await page.evaluate(() => document.getElementById("screen").toDataURL()));
}

// The live game's recording, downloaded by the page's control, as a file in the scratch folder.
async function downloadRecording(page, name) {
  const [download] = await Promise.all([page.waitForEvent("download"),
    page.click("#download-recording")]);
  assert.match(download.suggestedFilename(), /^grendara-\d{8}-\d{6}\.keys$/);
  const path = join(suite.scratch.folder, name);
  await download.saveAs(path);
  return path;
}

// The reloaded page holds the replay until its overlay is answered, then waits for the replay
// to be used up; what it left, as the desktop's run leaves it.
async function replayed(page) {
  const button = page.locator("#start-button");
  await button.waitFor({ state: "visible" });
  assert.equal(await button.textContent(), "Click to start the replay");
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.grendaraStats.firstFrameAt), null,
    "the replay began under the overlay");
  await button.click();
  await page.waitForFunction(() => window.grendaraReplayed, null, { timeout: 60000 });
  const result = await page.evaluate(() => window.grendaraReplayed);
  return { state: result.state, png: fromDataUrl(result.screenshot) };
}

async function openPage(page) {
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
}

describe("a phone's touch screen", () => {
  // The walk, the shot and the save: Enter at the title, 1 and Enter at the menu, a shot, its
  // cooldown waited out, the step to 50 and three cells east to the gun store, S to save, the
  // save's name and the Enter after it; then the cheat console, where the game stands still.
  const script = "\\n1\\n \\i\\i\\i\\i\\i\\i\\i\\i\\i\\if666S\\ngame.sav\\n\\n~";
  let recording;
  let live;

  test("taps on the pad play a walk, a shot and a named save as their key script", async () => {
    const context = await suite.browser.newContext({ viewport: { width: 844, height: 390 },
      hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await openPage(page);
    assert.ok(await page.evaluate(() => document.body.classList.contains("touch")));
    await page.tap("#start-button");

    // The pad lies beside the picture, never over it, and takes no focus.
    const box = (selector) => page.locator(selector).boundingBox();
    const picture = await box("#screen");
    for (const side of ["#pad-left", "#pad-right"]) {
      const pad = await box(side);
      assert.ok(pad.x + pad.width <= picture.x + 0.5 || pad.x >= picture.x + picture.width - 0.5,
        `${side} lies over the picture`);
      assert.ok(pad.width > 100 && picture.width > 400);
    }

    const tap = async (key) => {
      await page.tap(`.pad button[data-key="${key}"]`);
      await pause(300);
    };
    // Typed at a prompt on the system keyboard, brought up by the pad's keyboard button.
    const type = async (text, numeric = false) => {
      await page.waitForSelector("#keyboard-button:not([hidden])");
      await page.tap("#keyboard-button");
      assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
      assert.equal(await page.evaluate(() => document.activeElement.inputMode),
        numeric ? "numeric" : "text");
      await page.keyboard.insertText(text);
      await pause(200);
    };
    await tap(13);
    await type("1");
    await tap(13);
    await pause(800);
    // The keyboard button goes with the prompt.
    assert.ok(await page.locator("#keyboard-button").isHidden());
    await tap(" ");
    await pause(3000);  // the shot's cooldown is over
    await tap("f");
    for (let i = 0; i < 3; ++i) await tap("6");
    await pause(800);
    await type("S");
    await tap(13);
    await type("game.sav");
    await tap(13);
    await tap(13);
    await pause(800);
    await tap("~");
    await pause(800);
    assert.equal(await page.evaluate(() => document.activeElement.tagName), "CANVAS");

    recording = await downloadRecording(page, "touch-recording.keys");
    live = await shownPicture(page);
    const stored = await storedFile(page, "/saves/game.sav");
    await context.close();

    // Every tap and every character typed is one key, as the key script's.
    assert.deepEqual(keysOf(readFileSync(recording, "latin1")), keysOf(script));
    const desktop = desktopRun(game, suite.scratch.folder, "touch", script, 36000);
    const replay = desktopReplay(recording, "touch-replay");
    for (const field of ["mapX", "mapY", "aimX", "aimY", "interval", "storeChoice", "saveFile",
      "cooldownLeft", "key"])
      assert.deepEqual(replay.state[field], desktop.state[field], field);
    // The game in the page is the recording's, to the picture and the save.
    samePicture(live, replay.png, "the page's picture");
    assert.deepEqual(stored.map((byte) => byte & 0xff),
      Array.from(readFileSync(join(desktopSaves(replay.folder), "game.sav"))));
  });

  test("a recording dropped on the page plays back to the same game", async () => {
    const context = await suite.browser.newContext({ viewport: { width: 844, height: 390 },
      hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await openPage(page);
    await page.tap("#start-button");
    await page.selectOption("#replay-speed", "16");
    const bytes = Array.from(readFileSync(recording));
    await Promise.all([page.waitForNavigation(), page.evaluate((bytes) => {
      const carried = new DataTransfer();
      carried.items.add(new File([new Uint8Array(bytes)], "touch.keys"));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true,
        cancelable: true }));
    }, bytes)]);
    const web = await replayed(page);
    const desktop = desktopReplay(recording, "touch-replay-again");
    assert.deepEqual(named(web.state), named(desktop.state));
    samePicture(web.png, desktop.png, "the page's replay");
    samePicture(live, web.png, "the live game's picture");
    await context.close();
  });
});

test("a game played on the page's keyboard replays on the desktop and opened from a file",
  async () => {
    const page = await suite.browser.newPage();
    await openPage(page);
    await page.click("#start-button");
    // Past the menu, a walk north and east, a shot, and the cheat console, where it stands still.
    await typeKeys(page, "\n1\n");
    await pause(600);
    await typeKeys(page, "f8");
    await pause(600);
    await typeKeys(page, "6");
    await pause(600);
    await page.keyboard.press("ArrowUp");
    await pause(600);
    await typeKeys(page, " ");
    await pause(2500);
    await typeKeys(page, "~");
    await pause(800);
    const path = await downloadRecording(page, "keyboard-recording.keys");
    const live = await shownPicture(page);
    const text = readFileSync(path, "latin1");
    // It starts as --record starts: the clock, the speed and the flashes.
    const start = text.match(/^\\c\{([0-9.]+)\}\\s\{100\}\\f\{0\}\\\n/);
    assert.ok(start, `the recording starts ${JSON.stringify(text.slice(0, 40))}`);
    // The time of day the game started at, as the machine's clock has it.
    const now = new Date();
    const today = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
    assert.ok(Math.abs(Number(start[1]) - today) < 300 || Math.abs(Number(start[1]) - today) > 86100,
      `the recording starts at ${start[1]}, the clock says ${today}`);
    assert.deepEqual(keysOf(text), keysOf("\\n1\\nf868 ~"));
    const desktop = desktopReplay(path, "keyboard-replay");
    samePicture(live, desktop.png, "the page's picture");

    // Opened from a file at four times real time, it plays back to the desktop's state.
    await page.selectOption("#replay-speed", "4");
    await Promise.all([page.waitForNavigation(), page.setInputFiles("#replay-file", path)]);
    const web = await replayed(page);
    assert.equal(await page.inputValue("#replay-speed"), "4", "the pace shown after the reload");
    assert.deepEqual(named(web.state), named(desktop.state));
    samePicture(web.png, desktop.png, "the page's replay");
    // Replayed, the game is recorded again, the very keys at the very moments.
    const again = await downloadRecording(page, "again-recording.keys");
    const replayAgain = desktopReplay(again, "again-replay");
    assert.deepEqual(named(replayAgain.state), named(desktop.state));
    await page.close();
  });

test("a prompt that reads a number brings up the keyboard's digits", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 844, height: 390 },
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await openPage(page);
  await page.tap("#start-button");
  const mode = () => page.evaluate(() => document.getElementById("typing").inputMode);
  const typeAtPrompt = async (text) => {
    await page.waitForSelector("#keyboard-button:not([hidden])");
    await page.tap("#keyboard-button");
    await page.keyboard.insertText(text);
    await pause(200);
    await page.tap('.pad button[data-key="13"]');
    await pause(600);
  };
  await typeAtPrompt("");
  await typeAtPrompt("1");
  await page.tap('.pad button[data-key="~"]');
  await pause(600);
  assert.equal(await mode(), "text");
  await typeAtPrompt("xwwfl pkp tkyb hnawfp");
  assert.equal(await mode(), "numeric");
  await typeAtPrompt("1234");
  const path = await downloadRecording(page, "number-recording.keys");
  await context.close();
  assert.equal(desktopReplay(path, "number-replay").state.bearPoints, 1234);
});

test("a crosshair key held on the pad repeats by its timings, and lets go at once", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 844, height: 390 },
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await openPage(page);
  await page.tap("#start-button");
  await typeKeys(page, "\n1\n");
  await pause(600);
  // Held a second: one key at once, the first repeat after 350 ms, then one each 90 ms.
  const hold = (type) => page.evaluate((type) => document.querySelector(
    '.pad button[data-key="6"]').dispatchEvent(new PointerEvent(type, { pointerId: 7,
    pointerType: "touch", bubbles: true, cancelable: true })), type);
  await hold("pointerdown");
  await pause(1000);
  await hold("pointerup");
  await pause(600);
  const sixes = async () => keysOf(await page.evaluate(
    () => globalThis.grendaraReplay.recording().text())).filter((key) => key === "6").length;
  const held = await sixes();
  assert.ok(held >= 6 && held <= 10, `${held} keys in a second's hold`);
  // Let go, it presses no more.
  await pause(500);
  assert.equal(await sixes(), held);
  await context.close();
});

test("a file that is no key script is refused in one line, and the game plays live", async () => {
  const page = await suite.browser.newPage();
  await openPage(page);
  await Promise.all([page.waitForNavigation(), page.setInputFiles("#replay-file",
    { name: "bad.keys", mimeType: "text/plain", buffer: Buffer.from("\\n1\\q") })]);
  await page.click("#start-button");
  await page.waitForFunction(() => /^grendara: /.test(
    document.getElementById("replay-note").textContent), null, { timeout: 20000 });
  console.log(`refused: ${await page.evaluate(() =>
    document.getElementById("replay-note").textContent)}`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.grendaraReplayed), undefined);
  await page.close();
});
