// The page: the canvas the game draws on, the click that starts the sound,
// the mute button, the line that tells why the game stopped, the pause while
// the page is hidden or out of focus, the word when the sound cannot start,
// the end of the game with its "Play again", and the game itself, started once
// the cipher's libsodium is ready.
import { linkHasScript, linkScript } from "./link.js";
import sodium from "./libsodium-wrappers.mjs";

const canvas = document.getElementById("screen");
const drawing = canvas.getContext("2d", { alpha: false });
// Looked for, not read: a key script in the address may be megabytes long.
const scripted = linkHasScript();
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
  // The game has ended: said over its last picture, with the offer to play again.
  gameEnded() {
    music.stop();
    document.getElementById("ended").hidden = false;
    // Enter plays again: no game listens to the keys any more.
    document.getElementById("again").focus();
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

// The sound that cannot start is said once, with the offer to try again; the game plays on.
function setUpSoundTrouble() {
  const notice = document.getElementById("sound");
  music.onTrouble((why) => {
    document.getElementById("sound-why").textContent = `No sound: ${why}.`;
    notice.hidden = false;
  });
  document.getElementById("sound-again").addEventListener("click", () => {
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

if (!scripted) {
  setUpControls();
  setUpSoundTrouble();
  document.getElementById("again").addEventListener("click", () => {
    document.getElementById("ended").hidden = true;
    startGame(null);
    canvas.focus();
  });
}
const script = scripted ? await linkScript() : null;
await sodium.ready;
globalThis.grendaraSodium = sodium;
if (script?.error) refuseLink(script.error);
else startGame(script);
