// The page: the canvas the game draws on, the click that starts the sound,
// the mute button, the line that tells why the game stopped, the pause while
// the page is hidden or out of focus, the word when the sound cannot start,
// the end of the game with its "Play again", and the game itself, started once
// the cipher's libsodium is ready.
import { linkHasScript, linkScript } from "./link.js";
import sodium from "./libsodium-wrappers.mjs";
import "./gamepad.js";
import "./saves.js";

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
