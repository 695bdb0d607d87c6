// The page: the canvas the game draws on, the click that starts the sound,
// the mute button, the line that tells why the game stopped, the pause while
// the page is hidden or out of focus, the word when the sound cannot start,
// the end of the game with its "Play again", and the game itself, started at
// once: the cipher's libsodium loads when a save first needs it, the
// synthesizer at the click.
import { downloadFile } from "./download.js";
import { linkHasScript, linkScript } from "./link.js";
import "./gamepad.js";
import "./saves.js";
import "./touch.js";
import "./replay.js";

const canvas = document.getElementById("screen");
const drawing = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
// Looked for, not read: a key script in the address may be megabytes long.
const scripted = linkHasScript();
const music = createGrendaraMusic();

// Measured by the tests: when the first picture was shown, and when each one since.
const stats = { loadedAt: performance.now(), firstFrameAt: null, frameTimes: [] };
window.grendaraStats = stats;

// Why the game stands still: the Pause key, the page hidden, the focus
// elsewhere. A key script's run never pauses: it waits for no player.
const pause = { byKey: false, hidden: false, unfocused: false, keys: false };
const pausedNotice = document.getElementById("paused");
function isPaused() {
  return !scripted && (pause.byKey || pause.hidden || pause.unfocused || pause.keys);
}
function showPause() {
  pausedNotice.hidden = !isPaused();
  music.hold(isPaused());
}
document.addEventListener("visibilitychange", () => {
  pause.hidden = document.visibilityState === "hidden";
  showPause();
});
window.addEventListener("blur", () => {
  pause.unfocused = true;
  showPause();
});
window.addEventListener("focus", () => {
  pause.unfocused = false;
  showPause();
});

globalThis.grendaraPage = {
  paused: isPaused,
  // The Pause key: pauses, or lets a paused game go on whatever paused it.
  togglePause() {
    if (isPaused()) Object.assign(pause, { byKey: false, hidden: false, unfocused: false });
    else pause.byKey = true;
    showPause();
  },
  // Rows `top` up to `bottom` are new; the others are on the canvas already.
  showPicture(rgba, width, height, top = 0, bottom = height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitPicture();
      top = 0;
      bottom = height;
    }
    // Drawn straight from the game's memory, not from a copy of it; only the
    // new rows, so that the page composes only those again.
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    drawing.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, bottom - top);
    const now = performance.now();
    if (stats.firstFrameAt === null) stats.firstFrameAt = now;
    if (stats.frameTimes.length < 10000) stats.frameTimes.push(now);
  },
  toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else canvas.requestFullscreen().catch(() => {});
  },
  beep() {
    music.beep();
  },
  showMessage(text) {
    const message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  },
  // The game has ended: said over its last picture, with the offer to play again.
  gameEnded() {
    music.stop();
    document.getElementById("ended").hidden = false;
    // Enter plays again: no game listens to the keys any more.
    document.getElementById("again").focus();
  },
  // F12: the picture as the player sees it, downloaded as the desktop saves it.
  saveScreenshot() {
    saveScreenshot(canvas, drawing);
  },
  music,
};

// The canvas is never narrower than one device pixel for each of the
// picture's columns: a narrow window scrolls it sideways rather than drop
// columns, and a narrow upright one hints to turn the screen.
function fitPicture() {
  const least = canvas.width / window.devicePixelRatio;
  canvas.style.setProperty("--least-width", `${least}px`);
  document.getElementById("rotate").hidden =
    scripted || !(window.innerWidth < least && window.innerHeight > window.innerWidth);
}
window.addEventListener("resize", fitPicture);
fitPicture();

function setUpControls() {
  const start = document.getElementById("start");
  const bar = document.getElementById("bar");
  const mute = document.getElementById("mute");
  const showMute = () => {
    mute.textContent = music.muted ? "Unmute" : "Mute";
  };
  music.setMuted(localStorage.getItem("grendara.mute") === "1");
  showMute();
  start.hidden = false;
  bar.hidden = false;
  if (globalThis.grendaraReplay.waiting())
    document.getElementById("start-button").textContent = "Click to start the replay";
  holdKeysUntilStarted(start);
  // The bar's controls take no focus, so Space and Enter stay the game's.
  for (const control of bar.querySelectorAll("button, select")) control.tabIndex = -1;
  for (const button of bar.querySelectorAll("button"))
    button.addEventListener("mousedown", (event) => event.preventDefault());
  mute.addEventListener("click", () => {
    music.setMuted(!music.muted);
    localStorage.setItem("grendara.mute", music.muted ? "1" : "0");
    showMute();
  });
  document.getElementById("fullscreen").addEventListener("click", () => {
    globalThis.grendaraPage.toggleFullscreen();
  });
  // Tab would take the keyboard out of the page and pause the game: the
  // game keeps it, the canvas being the page's one place for keys.
  document.addEventListener("keydown", (event) => {
    if (event.key === "Tab" && start.hidden && !event.altKey && !event.ctrlKey && !event.metaKey)
      event.preventDefault();
  });
}

// The keys' overlay (F1) and the sound keys (F8 sound off and on, F9 and F10
// the volume down and up by 10 %), the page's own as they are the window's:
// the game never sees them, nor the Escape that closes the overlay.
const kKeyLines = [
  ["Keys of play", ""],
  ["4 6 8 2, arrows", "move the crosshair"],
  ["Space", "fire"],
  ["f", "crosshair step 5 or 50"],
  ["> <", "crosshair step +1, -1"],
  ["m", "use a medikit"],
  ["i", "plant an inferno bomb"],
  ["l", "land from space"],
  ["x", "quit"],
  ["~", "cheat console"],
  ["", ""],
  ["Keys of the page", ""],
  ["F1", "show, hide these keys"],
  ["Pause", "pause, and go on"],
  ["Alt+Enter", "full screen"],
  ["F12", "screenshot"],
  ["F8", "sound off, on"],
  ["F9 F10", "volume down, up"],
  ["", ""],
  ["F1 or Escape: back to the game", ""],
];
function setUpPageKeys() {
  const keys = document.getElementById("keys");
  const level = document.getElementById("level");
  keys.textContent = kKeyLines.map(([k, what]) => (what ? k.padEnd(16) + what : k)).join("\n");
  let levelShown = null;
  const showKeys = (shown) => {
    pause.keys = shown;
    keys.hidden = !shown;
    showPause();
    if (shown) pausedNotice.hidden = true;  // the keys stand where it would
  };
  const showLevel = () => {
    level.textContent = music.muted ? "Muted" : `Volume ${music.volume}%`;
    level.hidden = false;
    clearTimeout(levelShown);
    levelShown = setTimeout(() => (level.hidden = true), 1500);
    const mute = document.getElementById("mute");
    if (mute) mute.textContent = music.muted ? "Unmute" : "Mute";
    localStorage.setItem("grendara.mute", music.muted ? "1" : "0");
  };
  const step = (by) => {
    music.setMuted(false);
    const now = music.volume;
    // Steps land on the tens: from 75 % down is 70 % and up 80 %.
    const next =
      by < 0 ? Math.max(0, Math.floor((now - 1) / 10) * 10) : Math.min(100, (Math.floor(now / 10) + 1) * 10);
    music.setVolume(next);
    showLevel();
  };
  window.addEventListener(
    "keydown",
    (event) => {
      const own = {
        F1: () => !event.repeat && showKeys(!pause.keys),
        F8: () => {
          if (event.repeat) return;
          music.setMuted(!music.muted);
          showLevel();
        },
        F9: () => step(-1),
        F10: () => step(1),
        Escape: () => showKeys(false),
      }[event.code];
      if (!own || (event.code === "Escape" && !pause.keys)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      own();
    },
    true,
  );
}
if (!scripted) setUpPageKeys();

// The sound that cannot start is said once, with the offer to try again; the game plays on.
function setUpSoundTrouble() {
  const notice = document.getElementById("sound");
  music.onTrouble((why) => {
    document.getElementById("sound-why").textContent = `No sound: ${why}.`;
    notice.hidden = false;
  });
  const again = document.getElementById("sound-again");
  again.addEventListener("mousedown", (event) => event.preventDefault());
  again.addEventListener("click", () => {
    notice.hidden = true;
    music.retry();
    canvas.focus();
  });
}

// The game, started afresh: a new instance of the module on a blank canvas, from its title.
function startGame(script) {
  drawing.fillStyle = "#000";
  drawing.fillRect(0, 0, canvas.width, canvas.height);
  window.grendara = createGrendara({
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    grendaraScript: script,
  });
}

// A link the page cannot play says why, in the page and in what it leaves behind, as the
// desktop would, and nothing starts.
function refuseLink(line) {
  window.grendaraResult = { error: line, status: 2 };
  globalThis.grendaraPage.showMessage(line);
}

// Played once, the page plays offline after: the worker keeps the build's
// files. It comes at the start, with the sound, so that the first picture and
// everything before the click fetch only what they need. A key script's run
// never starts one and leaves nothing behind.
function keepOffline() {
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("grendara: offline:", error));
}

// Settled when "Click to start" is answered.
let clicked;
const startClicked = new Promise((resolve) => {
  clicked = resolve;
});

// Until "Click to start" is clicked, tapped, or answered with Enter or Space,
// the keys typed wait for it and reach the game after it, in their order; the
// key that starts it is the page's alone.
function holdKeysUntilStarted(overlay) {
  let started = false;
  let startKey = null;
  const held = [];
  const startKeys = new Set(["Enter", "Space"]);
  const begin = () => {
    if (started) return;
    started = true;
    clicked();
    overlay.hidden = true;
    music.unlock();
    keepOffline();
    canvas.focus();
    for (const event of held.splice(0)) document.dispatchEvent(new KeyboardEvent(event.type, event));
  };
  const hold = (event) => {
    if (started) {
      // The start key's own keypress, its repeats and its release.
      if (startKey === null || event.code !== startKey) return;
      if (event.type === "keyup") startKey = null;
      event.stopImmediatePropagation();
      event.preventDefault();
      return;
    }
    // The browser's own keys stay the browser's: shortcuts, Tab, F1 to F11.
    const browsers = event.ctrlKey || event.metaKey || event.key === "Tab" ||
      /^F([1-9]|1[01])$/.test(event.key);
    if (event.type === "keyup" || browsers) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    if (event.type === "keydown" && startKeys.has(event.code)) {
      startKey = event.code;
      begin();
      return;
    }
    const { key, code, location, altKey, ctrlKey, shiftKey, metaKey, repeat } = event;
    held.push({ type: event.type, key, code, location, altKey, ctrlKey, shiftKey, metaKey, repeat,
      bubbles: true, cancelable: true });
  };
  for (const type of ["keydown", "keypress", "keyup"])
    window.addEventListener(type, hold, { capture: true });
  overlay.addEventListener("click", begin);
  document.getElementById("start-button").focus();
}

// The screenshot's whole factors, as the desktop's F12 takes them: 1280
// pixels wide, and the rows the whole number of times as tall that comes
// nearest the monitor's 4:3.
function screenshotScale(width, height) {
  const sx = Math.max(1, Math.floor(1280 / width));
  const sy = Math.max(1, Math.round((sx * width * 3) / 4 / height));
  return { sx, sy };
}

// grendara-YYYYMMDD-HHMMSS.png at the local time, as the desktop names it.
function screenshotName(when) {
  const two = (n) => String(n).padStart(2, "0");
  return `grendara-${when.getFullYear()}${two(when.getMonth() + 1)}${two(when.getDate())}-` +
    `${two(when.getHours())}${two(when.getMinutes())}${two(when.getSeconds())}.png`;
}

function saveScreenshot(canvas, drawing) {
  const { width, height } = canvas;
  const { sx, sy } = screenshotScale(width, height);
  const source = new Uint32Array(drawing.getImageData(0, 0, width, height).data.buffer);
  const picture = new ImageData(width * sx, height * sy);
  const target = new Uint32Array(picture.data.buffer);
  for (let y = 0; y < height * sy; ++y) {
    const row = ((y / sy) | 0) * width;
    for (let x = 0; x < width * sx; ++x) target[y * width * sx + x] = source[row + ((x / sx) | 0)];
  }
  const scaled = document.createElement("canvas");
  scaled.width = picture.width;
  scaled.height = picture.height;
  scaled.getContext("2d").putImageData(picture, 0, 0);
  const name = screenshotName(new Date());
  scaled.toBlob((blob) => downloadFile(blob, name), "image/png");
}

if (!scripted) {
  setUpControls();
  setUpSoundTrouble();
  document.getElementById("again").addEventListener("click", () => {
    document.getElementById("ended").hidden = true;
    startGame(null);
    canvas.focus();
  });
} else {
  // The start overlay is on the page from its first paint; a key script's run has no use for it.
  document.getElementById("start").hidden = true;
}
const script = scripted ? await linkScript() : null;
if (script?.error) refuseLink(script.error);
// A recording plays from the click, in full view and with its music.
else if (!scripted && globalThis.grendaraReplay.waiting()) startClicked.then(() => startGame(null));
else startGame(script);
