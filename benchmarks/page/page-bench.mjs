// The page's figures for ./bench, measured in Debian's Chromium (headless, through Playwright)
// on the page served by scripts/web-serve: the renderer's CPU idle in play, muted and with
// music, beside a static canvas page's and one's redrawn as often as the game's; the first
// frame on loopback and under DevTools network throttling, with the bytes on the wire before
// the click; a script of 3000 turns played in the page and by the desktop's headless game; and
// the time from a keydown to the first animation frame whose canvas differs, in play and at a
// prompt, beside a canvas drawn on keydown; and Lighthouse's performance score of the served
// page, with its phone's and its desktop's presets.
// Prints one "id<TAB>game<TAB>peer" line per figure on standard output, as ./bench's figures
// file takes them; progress goes to standard error.
// Usage: node benchmarks/page/page-bench.mjs PAGE_FOLDER DESKTOP_GAME [--seconds N] [--settle S]
//          [--only WHAT]
//   N: the idle CPU's seconds (default 10); S: the seconds each page is left alone before them,
//   the game's in play (default 60)
//   WHAT: cpu, first-frame, script, latency or lighthouse (default: all of them)
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

import { chromium } from "playwright-core";

const here = dirname(new URL(import.meta.url).pathname);
const root = join(here, "../..");
const [folder, desktopGame, ...rest] = process.argv.slice(2);
if (!folder || !desktopGame) {
  console.error("usage: node benchmarks/page/page-bench.mjs PAGE_FOLDER DESKTOP_GAME [--seconds N] [--settle S] [--only WHAT]");
  process.exit(2);
}
let seconds = 10;
// The idle CPU is the page's as a player idle in play finds it: in its first minute the
// browser is still at work on the game's start (V8 compiles the game's hot WebAssembly to
// optimised code in the background, in bursts up to about 45 s into play, and collects the
// start's garbage), which a longer idle never sees again.
let settle = 60;
let only = null;
for (let i = 0; i < rest.length; i += 2) {
  if (rest[i] === "--seconds") seconds = Number(rest[i + 1]);
  else if (rest[i] === "--settle") settle = Number(rest[i + 1]);
  else if (rest[i] === "--only") only = rest[i + 1];
  else process.exit(2);
}
const wanted = (what) => only === null || only === what;
const say = (text) => console.error(`== page: ${text}`);
const figure = (id, game, peer = "") =>
  console.log(`${id}\t${game === null || game === undefined ? "" : game}\t${peer ?? ""}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const percentile = (values, p) => {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return null;
  return v[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)];
};

// scripts/web-serve on `served`, its address once it prints it.
async function serve(served) {
  const server = spawn(join(root, "scripts/web-serve"), [served, "0"],
    { stdio: ["ignore", "pipe", "ignore"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const line = text.match(/^(http:\S+)\n/m);
      if (line) resolve(line[1]);
    });
    server.on("exit", () => reject(new Error(`web-serve ${served} ended`)));
  });
  return { url, close: () => server.kill() };
}

const scratch = mkdtempSync(join(tmpdir(), "grendara-page-bench-"));
const env = { ...process.env, HOME: scratch, XDG_CONFIG_HOME: join(scratch, "config"),
  XDG_CACHE_HOME: join(scratch, "cache") };
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, env,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
const game = await serve(folder);
const peer = await serve(here);
const browserSession = await browser.newBrowserCDPSession();

// What every measured page carries from its start: the timers it sets, when its key-script
// result arrived, and the key-to-visible probe.
function instrument() {
  const counts = { setTimeout: 0, requestAnimationFrame: 0 };
  window.grendaraBench = { counts, runStartedAt: null, resultAt: null, latencies: [], missed: 0 };
  const setTimeoutOf = window.setTimeout;
  window.setTimeout = function (...args) {
    counts.setTimeout += 1;
    return setTimeoutOf.apply(this, args);
  };
  const rafOf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (...args) {
    counts.requestAnimationFrame += 1;
    return rafOf.apply(this, args);
  };
  // When the game's main starts: the module asked for (grendara.js defines createGrendara) is
  // given one more callback, its runtime's start, which comes just before main.
  let create;
  Object.defineProperty(window, "createGrendara", {
    configurable: true,
    get: () => create,
    set: (made) => {
      create = (options = {}) => made({
        ...options,
        onRuntimeInitialized() {
          window.grendaraBench.runStartedAt ??= performance.now();
          options.onRuntimeInitialized?.();
        },
      });
    },
  });
  let result;
  Object.defineProperty(window, "grendaraResult", {
    configurable: true,
    get: () => result,
    set: (value) => {
      if (window.grendaraBench.resultAt === null) window.grendaraBench.resultAt = performance.now();
      result = value;
    },
  });
  // keydown (before the page's own handlers) to the first animation frame whose canvas
  // differs from the canvas at the keydown.
  window.addEventListener("keydown", (event) => {
    if (!window.grendaraBench.probing) return;
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    const before = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const at = event.timeStamp;
    const look = () => {
      const now = performance.now();
      const after = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let differs = after.length !== before.length;
      for (let i = 0; !differs && i < after.length; i += 4)
        differs = after[i] !== before[i] || after[i + 1] !== before[i + 1] || after[i + 2] !== before[i + 2];
      if (differs) window.grendaraBench.latencies.push(now - at);
      else if (now - at > 1000) window.grendaraBench.missed += 1;
      else rafOf(look);
    };
    rafOf(look);
  }, true);
}

async function newPage({ muted = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  await context.addInitScript(instrument);
  if (muted) await context.addInitScript(() => localStorage.setItem("grendara.mute", "1"));
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  return { context, page, session };
}

// Chromium's processes by kind, with their CPU seconds so far.
async function processes() {
  const { processInfo } = await browserSession.send("SystemInfo.getProcessInfo");
  return processInfo.map((p) => {
    let kind = p.type;
    if (/AudioService/.test(kind)) kind = "audio";
    else if (kind === "GPU") kind = "gpu";
    return { id: p.id, kind, cpu: p.cpuTime };
  });
}

// The share of a core (%) each kind of process used over `secondsOf` seconds, and the page's
// own main-thread tasks (TaskDuration), its timers set and its animation frames asked for.
async function cpuOver(page, session, secondsOf) {
  await session.send("Performance.enable");
  const tasks = async () => (await session.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value;
  const counts = () => page.evaluate(() => ({ ...window.grendaraBench.counts }));
  const before = await processes(), tasksBefore = await tasks(), countsBefore = await counts();
  const start = performance.now();
  await sleep(secondsOf * 1000);
  const after = await processes(), tasksAfter = await tasks(), countsAfter = await counts();
  const span = (performance.now() - start) / 1000;
  const share = {};
  for (const p of after) {
    const was = before.find((b) => b.id === p.id);
    share[p.kind] = (share[p.kind] ?? 0) + (100 * (p.cpu - (was ? was.cpu : 0))) / span;
  }
  return { share, main: (100 * (tasksAfter - tasksBefore)) / span,
    setTimeouts: ((countsAfter.setTimeout - countsBefore.setTimeout) * 10) / span,
    frames: ((countsAfter.requestAnimationFrame - countsBefore.requestAnimationFrame) * 10) / span };
}

// The game's page in play: started by its click, past the title and the menu, `settleFor`
// seconds after the first scene.
async function inPlay({ muted, settleFor = 3 }) {
  const opened = await newPage({ muted });
  const { page } = opened;
  await page.goto(`${game.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats?.firstFrameAt != null, null, { timeout: 20000 });
  await page.click("#start-button");
  await sleep(500);
  await page.keyboard.press("Enter");
  await sleep(300);
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await sleep(settleFor * 1000);  // the first scene painted and the music under way
  return opened;
}

if (wanted("cpu")) {
  say(`renderer CPU idle over ${seconds} s, each page ${settle} s after its start (the game's in ` +
    "play): the static canvas page, one redrawn as often as the game's, then the game muted and " +
    "with music");
  const still = await newPage();
  await still.page.goto(`${peer.url}keydown-canvas.html`);
  await sleep(settle * 1000);
  const stillCpu = await cpuOver(still.page, still.session, seconds);
  await still.context.close();
  const redrawn = await newPage();
  await redrawn.page.goto(`${peer.url}redraw-canvas.html`);
  await sleep(settle * 1000);
  const redrawnCpu = await cpuOver(redrawn.page, redrawn.session, seconds);
  await redrawn.context.close();
  const rows = {};
  for (const muted of [true, false]) {
    const opened = await inPlay({ muted, settleFor: settle });
    rows[muted ? "muted" : "music"] = await cpuOver(opened.page, opened.session, seconds);
    await opened.context.close();
  }
  for (const [name, r] of Object.entries({ still: stillCpu, redrawn: redrawnCpu, ...rows }))
    say(`${name}: renderer ${r.share.renderer?.toFixed(2)}%, main thread's tasks ${r.main.toFixed(2)}%, ` +
      `audio ${(r.share.audio ?? 0).toFixed(2)}%, gpu ${(r.share.gpu ?? 0).toFixed(2)}%, ` +
      `${r.setTimeouts.toFixed(0)} setTimeout and ${r.frames.toFixed(0)} animation frames in 10 s`);
  const withAudio = (r) => r.share.renderer + (r.share.audio ?? 0);
  figure("page.cpu.muted", rows.muted.share.renderer, stillCpu.share.renderer);
  figure("page.cpu.redrawn", redrawnCpu.share.renderer, stillCpu.share.renderer);
  figure("page.cpu.music", withAudio(rows.music), withAudio(stillCpu));
  figure("page.timers.muted", rows.muted.setTimeouts, stillCpu.setTimeouts);
  figure("page.timers.music", rows.music.setTimeouts, stillCpu.setTimeouts);
}

if (wanted("first-frame")) {
  say("first frame on loopback and at 9 Mbit/s with 60 ms latency, and the bytes before the click");
  const firstFrame = async (throttled) => {
    const { context, page, session } = await newPage();
    let bytes = 0;
    await session.send("Network.enable");
    session.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
    if (throttled) {
      await session.send("Network.emulateNetworkConditions", { offline: false, latency: 60,
        downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    }
    await page.goto(`${game.url}index.html`);
    await page.waitForFunction(() => window.grendaraStats?.firstFrameAt != null, null, { timeout: 60000 });
    const at = await page.evaluate(() => window.grendaraStats.firstFrameAt);
    // Whatever the page fetches on its own before a click.
    await page.waitForLoadState("networkidle");
    await sleep(1000);
    await context.close();
    return { at, bytes };
  };
  const loopback = [], throttled = [];
  let bytes = 0;
  for (let i = 0; i < 5; ++i) {
    const run = await firstFrame(false);
    loopback.push(run.at);
    bytes = run.bytes;
  }
  for (let i = 0; i < 3; ++i) throttled.push((await firstFrame(true)).at);
  say(`first frames on loopback ${loopback.map((t) => t.toFixed(0)).join(", ")} ms; ` +
    `throttled ${throttled.map((t) => t.toFixed(0)).join(", ")} ms; ${bytes} bytes before the click`);
  figure("page.first-frame", median(loopback));
  figure("page.first-frame.throttled", median(throttled));
  figure("page.bytes", bytes / 1e6);

  // After the click the music's soundfont comes: its bytes on the wire, as the browser asks
  // for it (brotli, from scripts/web-serve).
  const soundfontBytes = async () => {
    const { context, page, session } = await newPage();
    const soundfont = new Set();
    let fetched = 0;
    await session.send("Network.enable");
    session.on("Network.responseReceived", (event) => {
      if (/\/soundfont\.[0-9a-f]+\.sf2$/.test(event.response.url)) soundfont.add(event.requestId);
    });
    session.on("Network.loadingFinished", (event) => {
      if (soundfont.has(event.requestId)) fetched += event.encodedDataLength;
    });
    await page.goto(`${game.url}index.html`);
    await page.waitForFunction(() => window.grendaraStats?.firstFrameAt != null, null, { timeout: 60000 });
    await page.click("#start-button");
    const end = Date.now() + 30000;
    while (fetched === 0 && Date.now() < end) await sleep(100);
    await context.close();
    return fetched;
  };
  const soundfont = await soundfontBytes();
  say(`${soundfont} bytes of soundfont after the click`);
  figure("page.soundfont", soundfont / 1e6);
}

if (wanted("script")) {
  say("a script of 3000 turns in the page and on the desktop, each less the empty script's run");
  // Both sides time the game's own run and what it leaves: the page from its main's start to
  // its result (the state dump and the screenshot), the desktop from its start to its exit,
  // writing the same two files. The page's loading before main is not the script's run, and
  // it grows with the address: with these 3000 turns in keys= main starts some 15 ms later
  // than with an empty one. Nine of each, the machine being shared: the median.
  // 3000 turns of play: the crosshair about the view, a shot, idle turns, and an Enter that
  // after the bears' last bite plays again from the start menu.
  let keys = "\\n1\\n";
  const pattern = "888888222222666666444444 \\i\\i\\n";
  const turnsOf = (text) => text.replace(/\\[in]/g, "i").length;
  let body = "";
  while (turnsOf(body) + turnsOf(pattern) <= 3000) body += pattern;
  while (turnsOf(body) < 3000) body += "\\i";
  keys += body;
  const clock = 36000;
  const pageRun = async (script) => {
    const { context, page } = await newPage();
    const asked = new URLSearchParams({ keys: script, clock: String(clock) });
    await page.goto(`${game.url}index.html?${asked}`);
    await page.waitForFunction(() => window.grendaraBench.resultAt !== null, null, { timeout: 120000 });
    const ran = await page.evaluate(() => window.grendaraBench.resultAt - window.grendaraBench.runStartedAt);
    await context.close();
    return ran;
  };
  const keysFile = join(scratch, "script.keys"), emptyFile = join(scratch, "empty.keys");
  writeFileSync(keysFile, keys);
  writeFileSync(emptyFile, "");
  const desktopRun = (file) => {
    const start = performance.now();
    execFileSync(desktopGame, ["--headless", "--keys", file, "--clock", String(clock),
      "--dump-state", join(scratch, "script.json"), "--screenshot", join(scratch, "script.png")],
      { env: { ...process.env, XDG_CONFIG_HOME: join(scratch, "config"), XDG_DATA_HOME: join(scratch, "data"), HOME: scratch } });
    return performance.now() - start;
  };
  const pageTimes = [], desktopTimes = [];
  for (let i = 0; i < 9; ++i) {
    pageTimes.push((await pageRun(keys)) - (await pageRun("")));
    desktopTimes.push(desktopRun(keysFile) - desktopRun(emptyFile));
  }
  say(`page ${pageTimes.map((t) => t.toFixed(0)).join(", ")} ms; desktop ${desktopTimes.map((t) => t.toFixed(0)).join(", ")} ms`);
  figure("page.script", median(pageTimes), median(desktopTimes));
}

if (wanted("latency")) {
  say("keydown to the first animation frame whose canvas differs, 30 presses each");
  const presses = async (page, keysToPress) => {
    await page.evaluate(() => {
      window.grendaraBench.latencies = [];
      window.grendaraBench.missed = 0;
      window.grendaraBench.probing = true;
    });
    for (const key of keysToPress) {
      await page.keyboard.press(key);
      // Apart enough for the picture to settle, at a moment unrelated to the frame ticks.
      await sleep(300 + Math.random() * 50);
    }
    return page.evaluate(() => {
      window.grendaraBench.probing = false;
      return { latencies: window.grendaraBench.latencies, missed: window.grendaraBench.missed };
    });
  };
  const alternate = (a, b) => Array.from({ length: 30 }, (_, i) => (i % 2 ? b : a));
  const report = (name, r) => say(`${name}: median ${median(r.latencies)?.toFixed(1)} ms, ` +
    `90th percentile ${percentile(r.latencies, 90)?.toFixed(1)} ms, ${r.missed} never shown`);

  const still = await newPage();
  await still.page.goto(`${peer.url}keydown-canvas.html`);
  await sleep(1000);
  const peerRun = await presses(still.page, alternate("a", "b"));
  await still.context.close();

  // At the title's prompt: a letter typed, then taken back.
  let opened = await newPage({ muted: true });
  await opened.page.goto(`${game.url}index.html`);
  await opened.page.waitForFunction(() => window.grendaraStats?.firstFrameAt != null, null, { timeout: 20000 });
  await opened.page.click("#start-button");
  await sleep(1000);
  const prompt = await presses(opened.page, alternate("a", "Backspace"));
  await opened.context.close();

  // In play: the crosshair a step up, then a step down.
  opened = await inPlay({ muted: true });
  const play = await presses(opened.page, alternate("8", "2"));
  await opened.context.close();

  report("peer", peerRun);
  report("prompt", prompt);
  report("play", play);
  const of = (r, f) => (r.missed ? null : f(r.latencies));
  figure("page.latency.play", of(play, median), median(peerRun.latencies));
  figure("page.latency.play.p90", of(play, (v) => percentile(v, 90)), percentile(peerRun.latencies, 90));
  figure("page.latency.prompt", of(prompt, median), median(peerRun.latencies));
  figure("page.latency.prompt.p90", of(prompt, (v) => percentile(v, 90)), percentile(peerRun.latencies, 90));
}

if (wanted("lighthouse")) {
  say("Lighthouse's performance score, its phone's and its desktop's presets, the median of 3 each");
  const { launch } = await import("chrome-launcher");
  const { default: lighthouse } = await import("lighthouse");
  const { default: desktopConfig } = await import("lighthouse/core/config/desktop-config.js");
  const scores = { mobile: [], desktop: [] };
  const advice = {};
  for (let i = 0; i < 3; ++i) {
    for (const [preset, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
      // A browser of its own each run, its cache and its storage empty.
      const profile = mkdtempSync(join(scratch, "lighthouse-"));
      const chrome = await launch({ chromePath: "/usr/bin/chromium", userDataDir: profile,
        chromeFlags: ["--headless=new", "--no-sandbox"], envVars: { ...env, HOME: profile } });
      try {
        const { lhr } = await lighthouse(`${game.url}index.html`, { port: chrome.port,
          onlyCategories: ["performance"], logLevel: "error" }, config);
        scores[preset].push(Math.round(lhr.categories.performance.score * 100));
        // What Lighthouse would have the page do, with what it says each would save.
        advice[preset] = Object.values(lhr.audits)
          .filter((audit) => audit.score !== null && audit.score < 0.9 &&
            (audit.details?.type === "opportunity" || audit.scoreDisplayMode === "numeric"))
          .map((audit) => `${audit.id} ${audit.displayValue ?? ""}`.trim());
      } finally {
        await chrome.kill();
      }
    }
  }
  for (const preset of ["mobile", "desktop"])
    say(`Lighthouse ${preset}: ${scores[preset].join(", ")}` +
      (advice[preset]?.length ? `; it would have: ${advice[preset].join("; ")}` : ""));
  figure("page.lighthouse.mobile", median(scores.mobile));
  figure("page.lighthouse.desktop", median(scores.desktop));
}

await browser.close();
game.close();
peer.close();
rmSync(scratch, { recursive: true, force: true });
