// The page: the canvas the game draws on, the click that starts the sound,
// the mute button, the line that tells why the game stopped, the pause while
// the page is hidden or out of focus, and the game itself, started once the
// cipher's libsodium is ready.
import sodium from "./libsodium-wrappers.mjs";
import "./touch.js";
import "./replay.js";

const canvas = document.getElementById("screen");
const drawing = canvas.getContext("2d", { alpha: false });
// Looked for, not decoded: a key script in the address may be a megabyte long.
const scripted = /[?&]keys(=|&|$)/.test(location.search);
const music = createGrendaraMusic();

// Measured by the tests: when the first picture was shown, and when each one since.
const stats = { loadedAt: performance.now(), firstFrameAt: null, frameTimes: [] };
window.grendaraStats = stats;

// Why the game stands still: the Pause key, the page hidden, the focus
// elsewhere. A key script's run never pauses: it waits for no player.
const pause = { byKey: false, hidden: false, unfocused: false };
const pausedNotice = document.getElementById("paused");
function isPaused() {
  return !scripted && (pause.byKey || pause.hidden || pause.unfocused);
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
  showPicture(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    drawing.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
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
  music,
};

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
  document.getElementById("start-button").addEventListener("click", () => {
    start.hidden = true;
    bar.hidden = false;
    music.unlock();
    canvas.focus();
  });
  mute.addEventListener("click", () => {
    music.setMuted(!music.muted);
    localStorage.setItem("grendara.mute", music.muted ? "1" : "0");
    showMute();
    canvas.focus();
  });
}

if (!scripted) setUpControls();
await sodium.ready;
globalThis.grendaraSodium = sodium;
window.grendara = createGrendara({
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
});
