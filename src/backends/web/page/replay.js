// Replays in the page: every live game is recorded as the desktop's --record
// records it, and "Download recording" saves it as a key script that the
// desktop's --keys plays to the same game. A recording opened from a file or
// dropped on the page plays back at the speed chosen (1, 4 or 16 times real
// time; the game itself is the recorded one), and then the keyboard takes over.
// The page reloads to play it, the recording kept over the reload in
// sessionStorage, byte for byte.
import { downloadFile } from "./download.js";
import { linkHasScript } from "./link.js";

const stashKey = "grendara.replay";
const paces = [1, 4, 16];
// The largest recording the page takes in: what the game checks it against.
const largestRecording = 1 << 20;

const scripted = linkHasScript();
const recorded = [];
const startedAt = new Date();
let note = null;
const two = (n) => String(n).padStart(2, "0");
// Named as the desktop names F12's pictures, by the local time the game started.
const recordingName = (when) =>
  `grendara-${when.getFullYear()}${two(when.getMonth() + 1)}${two(when.getDate())}-` +
  `${two(when.getHours())}${two(when.getMinutes())}${two(when.getSeconds())}.keys`;
// Bytes as a string of one character each, so sessionStorage keeps them exactly.
const bytesToText = (bytes) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return text;
};
const textToBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

function say(text) {
  if (note) note.textContent = text;
}

globalThis.grendaraReplay = {
  recorded(bytes) {
    recorded.push(bytes);
  },
  // Whether this load plays a recording: it starts at the click, not under the overlay.
  waiting: () => sessionStorage.getItem(stashKey) !== null,
  // The recording to play, taken once: the next load plays live again.
  take() {
    const stashed = sessionStorage.getItem(stashKey);
    if (stashed === null) return null;
    sessionStorage.removeItem(stashKey);
    const { pace, text } = JSON.parse(stashed);
    say(`Replaying at ${pace}×`);
    return { pace, bytes: textToBytes(text) };
  },
  ended(state, png) {
    window.grendaraReplayed = {
      state: JSON.parse(state),
      screenshot: "data:image/png;base64," + btoa(bytesToText(png)),
    };
    say("The replay has ended: the game is yours");
  },
  refused(line) {
    say(line);
  },
  // The recording so far, as the file it downloads as.
  recording: () => new Blob(recorded, { type: "text/plain" }),
  name: () => recordingName(startedAt),
};

function download() {
  downloadFile(globalThis.grendaraReplay.recording(), globalThis.grendaraReplay.name());
}
async function play(file, pace) {
  if (file.size > largestRecording) {
    say(`Not played: ${file.name} is larger than ${largestRecording} bytes`);
    return;
  }
  const text = bytesToText(new Uint8Array(await file.arrayBuffer()));
  sessionStorage.setItem(stashKey, JSON.stringify({ pace, text }));
  location.reload();
}
const isRecording = (file) => /\.(keys|txt)$/i.test(file.name);
if (!scripted) {
  const bar = document.getElementById("bar");
  const save = document.createElement("button");
  save.type = "button";
  save.id = "download-recording";
  save.textContent = "Download recording";
  save.title = "The keys of this game as a file the desktop's grendara --keys plays";
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.id = "replay-file";
  chooser.accept = ".keys,.txt,text/plain";
  chooser.hidden = true;
  const open = document.createElement("button");
  open.type = "button";
  open.id = "replay-button";
  open.textContent = "Replay";
  open.title = "Play back a recording (or drop one on the page)";
  const speed = document.createElement("select");
  speed.id = "replay-speed";
  speed.setAttribute("aria-label", "Replay speed");
  for (const pace of paces) speed.append(new Option(`${pace}×`, String(pace)));
  // Reloaded to play a recording, the list shows the pace it plays at.
  const waitingPace = JSON.parse(sessionStorage.getItem(stashKey) ?? "null")?.pace;
  if (paces.includes(waitingPace)) speed.value = String(waitingPace);
  note = document.createElement("span");
  note.id = "replay-note";
  note.setAttribute("role", "status");
  bar.prepend(save, open, speed, chooser, note);
  const pace = () => Number(speed.value);
  const canvas = document.getElementById("screen");
  save.addEventListener("click", () => {
    download();
    canvas.focus();
  });
  open.addEventListener("click", () => chooser.click());
  chooser.addEventListener("change", () => {
    if (chooser.files.length) play(chooser.files[0], pace());
  });
  speed.addEventListener("change", () => canvas.focus());
  // Caught on the way down, before anything else the page does with dropped files.
  const recordingIn = (event) =>
    Array.from(event.dataTransfer?.files ?? []).find(isRecording) ?? null;
  window.addEventListener("dragover", (event) => {
    if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
  }, true);
  window.addEventListener("drop", (event) => {
    const file = recordingIn(event);
    if (!file) return;
    event.preventDefault();
    event.stopPropagation();
    play(file, pace());
  }, true);
}
