// The page answers every link and every end: what it refuses to play it refuses in the
// desktop's words with the desktop's exit status, in the page and in window.grendaraResult;
// the bytes a link carries (keys=, keys64=, #keys=, script=) play as the desktop plays them
// from a file; a sound that cannot start is said once and can be tried again while the game
// plays on; and the end of the game is said over its last picture, with "Play again" going
// back to the title. Usage: node --test tests/web/
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import {
  decodePng, desktopAnswer, openToPlay, pageSuite, picture, pngOf, settledPicture, typeKeys
} from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const game = process.env.GRENDARA_GAME ?? join(root, "build/grendara");
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const toPlay = "\\n1\\n";
// The longest key script the desktop and the page read.
const scriptLimit = 64 << 20;

const suite = pageSuite(folder);

let desktopFolders = 0;
const desktopFolder = () => join(suite.scratch.folder, `answer-${++desktopFolders}`);

// A form's value for `bytes`: each byte as %XX, so that any byte rides as itself.
const percent = (bytes) => Array.from(Buffer.from(bytes), (b) => "%" + b.toString(16).padStart(2,
  "0")).join("");
const base64url = (bytes) => Buffer.from(bytes).toString("base64url");

// The page with `query` (and `fragment`) in its address.
const link = (query, fragment = "") =>
  `${suite.server.url}index.html?${query}${fragment ? "#" + fragment : ""}`;

// The page's grendaraResult once it is there.
async function result(page, timeout = 60000) {
  await page.waitForFunction(() => window.grendaraResult, null, { timeout });
  return page.evaluate(() => window.grendaraResult);
}

function samePlay(web, desktop, what) {
  assert.equal(desktop.status, 0, `${what}: the desktop refused: ${desktop.line}`);
  assert.equal(web.error, undefined, `${what}: the page refused: ${web.error}`);
  assert.equal(web.status, 0);
  const named = (state) => ({ ...state, trackFile: state.trackFile.replace(/^.*\//, "") });
  assert.deepEqual(named(web.state), named(desktop.state), `${what}: the state differs`);
  const a = decodePng(pngOf(web.screenshot)), b = decodePng(desktop.png);
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  assert.ok(a.rgb.equals(b.rgb), `${what}: the page's picture differs from the desktop's`);
}

describe("the page refuses what the desktop refuses, in its words and with its status", () => {
  // Each: the page's address, and the desktop's run that asks the same: the key script's bytes
  // in a file named as the page names the script, and the options.
  const cases = [
    { name: "a script over the limit", query: "script=long.keys", file: "long.keys",
      bytes: () => "\\p".repeat(scriptLimit / 2) + "1", beside: true },
    { name: "a malformed script", query: `keys=${encodeURIComponent(toPlay + "\\q")}`,
      file: "keys=", bytes: () => toPlay + "\\q" },
    { name: "a malformed script in the fragment", query: "clock=36000",
      fragment: `keys=${encodeURIComponent(toPlay + "\\t{x}")}`, file: "#keys=",
      bytes: () => toPlay + "\\t{x}", options: ["--clock", "36000"] },
    { name: "a malformed script by script=", query: "script=bad.keys", file: "bad.keys",
      bytes: () => "\\n\\c{1}", beside: true },
    { name: "a script's \\c that differs from clock=",
      query: `keys=${encodeURIComponent("\\c{50000}" + toPlay)}&clock=36000`, file: "keys=",
      bytes: () => "\\c{50000}" + toPlay, options: ["--clock", "36000"] },
    { name: "a keys64= script's \\c that differs from clock=",
      query: `keys64=${base64url("\\c{50000.5}" + toPlay)}&clock=50000`, file: "keys64=",
      bytes: () => "\\c{50000.5}" + toPlay, options: ["--clock", "50000"] },
    { name: "a script's \\s that differs from speed=",
      query: `keys=${encodeURIComponent("\\s{200}" + toPlay)}&speed=100`, file: "keys=",
      bytes: () => "\\s{200}" + toPlay, options: ["--speed", "100"] },
    { name: "a script's \\f{0} with noflash=1",
      query: `keys=${encodeURIComponent("\\f{0}" + toPlay)}&noflash=1`, file: "keys=",
      bytes: () => "\\f{0}" + toPlay, options: ["--no-flash"] },
    { name: "a script's \\f{1} with noflash=0",
      query: `keys=${encodeURIComponent("\\f{1}" + toPlay)}&noflash=0`, file: "keys=",
      bytes: () => "\\f{1}" + toPlay, options: ["--flash"] },
  ];
  for (const speed of ["0", "100001", "1.5", ""])
    cases.push({ name: `speed=${speed}`, query: `keys=${encodeURIComponent(toPlay)}&speed=` +
      encodeURIComponent(speed), file: "keys=", bytes: () => toPlay, options: ["--speed", speed] });
  // The last is quoted in the message as text, never as markup.
  const clocks = ["nan", "NaN", "inf", "-inf", "1e999", "-1", "86400", "", "0x10", "36000s",
    " 36000", "<b>36000</b>"];
  for (const clock of clocks)
    cases.push({ name: `clock=${clock}`, query: `keys=${encodeURIComponent(toPlay)}&clock=` +
      encodeURIComponent(clock), file: "keys=", bytes: () => toPlay, options: ["--clock", clock] });
  for (const { name, query, fragment, file, bytes, options, beside } of cases) {
    test(name, async () => {
      const script = bytes();
      const desktop = desktopAnswer(game, desktopFolder(), file, script, options);
      assert.equal(desktop.status, 2, `the desktop did not refuse: ${desktop.line}`);
      assert.match(desktop.line, /^grendara: [^\n]*$/);
      if (beside) writeFileSync(join(suite.beside, file), script);
      const page = await suite.browser.newPage();
      await page.goto(link(query, fragment), { waitUntil: "commit" });
      const refused = await result(page, 30000);
      const message = desktop.line;
      assert.deepEqual(refused, { error: message, status: 2 });
      assert.equal(await page.textContent("#message"), message);
      assert.equal(await page.locator("#message *").count(), 0, "the message holds markup");
      assert.ok(await page.isVisible("#message"), "the page does not show the message");
      await page.close();
    });
  }
});

describe("the page refuses what only a link can ask, in one line and with status 2", () => {
  const script = encodeURIComponent(toPlay + "\n");
  const cases = [
    // The desktop takes any bytes from a file; text in the address must be UTF-8 text.
    { name: "a byte that is not UTF-8 in keys=", query: `keys=${script}ab%FF`,
      message: "grendara: keys=: key script line 2, column 3: the byte 0xFF is not UTF-8 text " +
        "(keys64= carries any bytes)" },
    { name: "an overlong form in keys=", query: `keys=${encodeURIComponent("é")}%C0%80`,
      message: "grendara: keys=: key script line 1, column 2: the byte 0xC0 is not UTF-8 text " +
        "(keys64= carries any bytes)" },
    { name: "a sequence cut short in #keys=", query: "", fragment: `keys=${script}%E2%82`,
      message: "grendara: #keys=: key script line 2, column 1: the byte 0xE2 is not UTF-8 text " +
        "(keys64= carries any bytes)" },
    { name: "a keys64= that is not base64url", query: "keys64=XG4x*", message:
      "grendara: keys64= is not base64url: '*' at character 5" },
    { name: "a keys64= one character too long", query: "keys64=XG4xX", message:
      "grendara: keys64= is not base64url: one character too many" },
    { name: "noflash= neither 1 nor 0", query: `keys=${script}&noflash=yes`,
      message: "grendara: noflash= needs 1 or 0, not 'yes'" },
    { name: "two key scripts", query: `keys=${script}`, fragment: "keys64=XG4x",
      message: "grendara: the address gives more than one key script: keys= and #keys64=" },
    { name: "script= of a file not there", query: "script=missing.keys",
      message: "grendara: cannot read key script 'missing.keys' (the server answers 404 Not Found)" },
  ];
  for (const name of ["../index.html", "a/b.keys", "a\\b.keys", "..", ".", "", "http:x.keys",
    "https://example.com/x.keys", "%2E%2E%2Fx"]) {
    const decoded = decodeURIComponent(name);
    cases.push({ name: `script=${name}`, query: `script=${encodeURIComponent(decoded)}`,
      message: "grendara: script= names a file beside the page, with no '/', '\\', '..' or ':', " +
        `not '${decoded}'` });
  }
  for (const { name, query, fragment, message } of cases) {
    test(name, async () => {
      const page = await suite.browser.newPage();
      const asked = [];
      page.on("request", (request) => asked.push(new URL(request.url()).pathname));
      await page.goto(link(query, fragment), { waitUntil: "commit" });
      const refused = await result(page, 30000);
      assert.deepEqual(refused, { error: message, status: 2 });
      assert.equal(await page.textContent("#message"), message);
      assert.ok(!asked.some((path) => path.endsWith(".keys") && path !== "/missing.keys"),
        `the page asked for ${asked.join(" ")}`);
      await page.close();
    });
  }
});

describe("the bytes a link carries play as the desktop plays them from a file", () => {
  // Keys typed at the cheat console stand on its line in the picture, byte for byte.
  const notUtf8 = Buffer.concat([Buffer.from(toPlay + "~ab"), Buffer.from([0xff, 0xe9, 0x80]),
    Buffer.from("c")]);
  const text = toPlay + "~a b+c\u00e9\u20ac";
  const cases = [
    { name: "keys64= with bytes that are not UTF-8",
      query: `keys64=${base64url(notUtf8)}&clock=36000`, bytes: notUtf8 },
    { name: "#keys64= with bytes that are not UTF-8, padded", query: "clock=36000",
      fragment: `keys64=${Buffer.from(notUtf8).toString("base64").replaceAll("+", "-")
        .replaceAll("/", "_")}`, bytes: notUtf8 },
    { name: "#keys= with UTF-8 text, a space as + and %2B", query: "clock=36000",
      fragment: "keys=" + encodeURIComponent(text).replaceAll("%20", "+"), bytes: text },
    { name: "keys= with every byte written as %XX", query: `keys=${percent(text)}&clock=36000`,
      bytes: text },
    // Far past what a server takes in an address: the fragment never goes to one.
    { name: "#keys= in an address of a megabyte", query: "clock=36000",
      fragment: `keys=${encodeURIComponent(toPlay + "\\p".repeat(1 << 18) + "6")}`,
      bytes: toPlay + "\\p".repeat(1 << 18) + "6" },
  ];
  for (const { name, query, fragment, bytes } of cases) {
    test(name, async () => {
      const page = await suite.browser.newPage();
      await page.goto(link(query, fragment));
      const web = await result(page);
      samePlay(web, desktopAnswer(game, desktopFolder(), "k", bytes, ["--clock", "36000"]), name);
      await page.close();
    });
  }

  test("a 5 MB script by script= plays to the desktop's state and picture", async () => {
    // Polls and steps east, three cells over, past the first megabytes of a long recording.
    const step = "\\p".repeat(997) + "6";
    const script = toPlay + step.repeat(Math.ceil((5 << 20) / step.length)) + "~";
    assert.ok(script.length >= 5 << 20);
    writeFileSync(join(suite.beside, "long-recording.keys"), script);
    const page = await suite.browser.newPage();
    await page.goto(link("script=long-recording.keys&clock=36000"));
    const web = await result(page, 120000);
    const desktop = desktopAnswer(game, desktopFolder(), "long-recording.keys", script,
      ["--clock", "36000"]);
    assert.notEqual(desktop.state.mapX, 45, "the script walks nowhere");
    samePlay(web, desktop, "the 5 MB script");
    await page.close();
  });
});

function samePicture(web, desktop, what) {
  const a = decodePng(web), b = decodePng(desktop);
  assert.deepEqual([a.width, a.height], [b.width, b.height], what);
  assert.ok(a.rgb.equals(b.rgb), `${what}: the page's picture differs from the desktop's`);
}

describe("the end of the game is said over its last picture, and Play again starts anew", () => {
  // Each ends the game as a player does: the menu's exit, or the quit with its credits.
  // Play again by a click, or by Enter on its button, which has the focus.
  for (const { name, keys, again } of [
    { name: "the menu's 2", keys: "\\n2\\n", again: (page) => page.click("#again") },
    { name: "x, y, Enter, Enter at the credits", keys: "\\n1\\nxy\\n\\n",
      again: (page) => page.keyboard.press("Enter") }]) {
    test(name, async () => {
      const page = await suite.browser.newPage();
      await openToPlay(page, suite.server.url);
      await typeKeys(page, keys.replaceAll("\\n", "\n"));
      await page.waitForSelector("#ended", { state: "visible", timeout: 20000 });
      assert.equal((await page.textContent("#ended p")).trim(), "The game has ended");
      const last = desktopAnswer(game, desktopFolder(), "k", keys, ["--clock", "36000"]);
      // Keys after the end draw nothing: the last picture stays.
      await page.keyboard.type("18x");
      samePicture(await settledPicture(page), last.png, "the last picture");
      await again(page);
      assert.ok(await page.isHidden("#ended"));
      const title = desktopAnswer(game, desktopFolder(), "k", "", ["--clock", "36000"]);
      samePicture(await settledPicture(page), title.png, "the title after Play again");
      // The fresh game plays: Enter at its title brings its menu.
      await page.keyboard.press("Enter");
      const menu = desktopAnswer(game, desktopFolder(), "k", "\\n", ["--clock", "36000"]);
      samePicture(await settledPicture(page), menu.png, "the menu after Play again");
      await page.close();
    });
  }

  test("a scripted run's end leaves its result and no Play again", async () => {
    const page = await suite.browser.newPage();
    await page.goto(link(`keys=${encodeURIComponent("\\n2\\n")}&clock=36000`));
    const web = await result(page);
    samePlay(web, desktopAnswer(game, desktopFolder(), "k", "\\n2\\n", ["--clock", "36000"]),
      "the menu's exit");
    assert.ok(await page.isHidden("#ended"));
    await page.close();
  });
});

// The soundfont's name carries its content's hash.
const soundfontFile = /\/soundfont\.[0-9a-f]+\.sf2$/;

describe("a sound that cannot start is said once, tried again, and holds nothing up", () => {
  const cases = [
    { name: "an audio context that stays suspended",
      why: "No sound: the browser does not start the sound.",
      // The browser's resume() never settles, until the test lets it.
      set: (page) => page.addInitScript(() => {
        const resume = AudioContext.prototype.resume;
        window.grendaraStuck = true;
        AudioContext.prototype.resume = function () {
          return window.grendaraStuck ? new Promise(() => {}) : resume.call(this);
        };
      }),
      mend: (page) => page.evaluate(() => (window.grendaraStuck = false)) },
    { name: "a soundfont that does not load",
      why: "No sound: the soundfont could not be loaded.",
      set: (page) => page.route(soundfontFile, (route) => route.fulfill({ status: 404 })),
      mend: (page) => page.unroute(soundfontFile) },
  ];
  for (const { name, why, set, mend } of cases) {
    test(name, async () => {
      // No worker: a soundfont it kept from another test would be no trouble at all, and the
      // routes never see what a worker fetches.
      const context = await suite.browser.newContext({ serviceWorkers: "block" });
      const page = await context.newPage();
      await set(page);
      await openToPlay(page, suite.server.url);
      await page.waitForSelector("#sound", { state: "visible", timeout: 10000 });
      assert.equal(await page.textContent("#sound-why"), why);
      assert.equal(await page.locator("#sound").count(), 1);
      // The game goes on meanwhile: Enter at the title brings the menu.
      await page.keyboard.press("Enter");
      const menu = desktopAnswer(game, desktopFolder(), "k", "\\n", ["--clock", "36000"]);
      samePicture(await settledPicture(page), menu.png, "the menu without sound");
      await mend(page);
      const soundfont = page.waitForResponse((response) =>
        soundfontFile.test(response.url()) && response.status() === 200);
      await page.click("#sound-again");
      await soundfont;
      await new Promise((resolve) => setTimeout(resolve, 4000));
      assert.ok(await page.isHidden("#sound"), "the sound's trouble is said again after a retry");
      await context.close();
    });
  }
});
