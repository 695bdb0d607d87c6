// The touch pad: on a touch screen the page draws the game's keys beside the
// picture, the crosshair keys repeating while held, and at a prompt a button
// that brings up the system keyboard, whose characters reach the game as typed
// keys. Every press is a key in the game's keyboard buffer, as a key pressed
// on a keyboard is. The pad's buttons never take the keyboard's focus.
import { linkHasScript } from "./link.js";

// The crosshair keys repeat while held: the first repeat after `first` ms,
// then one each `every` ms.
const repeatTimings = { first: 350, every: 90 };
// The pad's buttons: their side of the picture, the key each presses (a character,
// or 13 Enter), what each shows and says, and whether it repeats while held.
const buttons = [
  { side: "left", key: "8", label: "↑", name: "Crosshair up", repeats: true, place: "up" },
  { side: "left", key: "4", label: "←", name: "Crosshair left", repeats: true, place: "left" },
  { side: "left", key: "6", label: "→", name: "Crosshair right", repeats: true, place: "right" },
  { side: "left", key: "2", label: "↓", name: "Crosshair down", repeats: true, place: "down" },
  { side: "right", key: " ", label: "Fire", name: "Fire", place: "fire" },
  { side: "right", key: "f", label: "f", name: "Crosshair step 5 or 50" },
  { side: "right", key: "<", label: "<", name: "Crosshair step down by one" },
  { side: "right", key: ">", label: ">", name: "Crosshair step up by one" },
  { side: "right", key: "m", label: "m", name: "Medikit" },
  { side: "right", key: "i", label: "i", name: "Inferno bomb" },
  { side: "right", key: "l", label: "l", name: "Land from space" },
  { side: "right", key: "x", label: "x", name: "Quit" },
  { side: "right", key: "~", label: "~", name: "Cheat console" },
  { side: "right", key: 13, label: "Enter", name: "Enter", place: "enter" },
];

const codeOf = (key) => (typeof key === "number" ? key : key.charCodeAt(0));

// What the system keyboard typed, handed on as the game makes room for it: a
// word it puts in at once is longer than the keyboard buffer's fifteen keys.
const typed = [];
let handing = null;
function handOn() {
  while (typed.length && globalThis.grendaraKey?.(codeOf(typed[0])) !== false) typed.shift();
  handing = typed.length ? setTimeout(handOn, 20) : null;
}
const type = (key) => {
  typed.push(key);
  if (handing === null) handOn();
};
// A button of the pad: lost when the buffer is full, as a key pressed on a keyboard is, but
// never ahead of what was typed before it.
const press = (key) => {
  if (typed.length) type(key);
  else globalThis.grendaraKey?.(codeOf(key));
};
function padButton({ key, label, name, repeats, place }) {
  const button = document.createElement("button");
  button.type = "button";
  button.tabIndex = -1;
  button.textContent = label;
  button.setAttribute("aria-label", name);
  if (place) button.dataset.place = place;
  button.dataset.key = String(key);
  let timer = null;
  const stop = () => {
    clearTimeout(timer);
    timer = null;
  };
  button.addEventListener("pointerdown", (event) => {
    // Held by no focus, scrolled by no drag, zoomed by no double tap.
    event.preventDefault();
    press(key);
    if (!repeats) return;
    stop();
    const again = () => {
      press(key);
      timer = setTimeout(again, repeatTimings.every);
    };
    timer = setTimeout(again, repeatTimings.first);
  });
  // A touch stays the button's until it lifts, wherever the finger slides.
  for (const end of ["pointerup", "pointercancel"])
    button.addEventListener(end, stop);
  button.addEventListener("contextmenu", (event) => event.preventDefault());
  return button;
}
// The system keyboard: a text field off the screen, focused by the keyboard
// button. What the player types there goes to the game as keys: the field's
// text is compared with what was sent before, and the difference is sent as
// Backspaces and characters, so corrections and suggestions the keyboard makes
// reach the game too. Keys that a keyboard sends as key presses (Enter, a
// hardware keyboard's letters) reach the game by the page's key handlers
// instead, and never change the field.
function systemKeyboard(pad) {
  const field = document.createElement("input");
  field.id = "typing";
  field.type = "text";
  field.autocomplete = "off";
  field.spellcheck = false;
  field.setAttribute("autocapitalize", "off");
  field.setAttribute("autocorrect", "off");
  field.setAttribute("enterkeyhint", "done");
  field.setAttribute("aria-label", "Text for the game's prompt");
  let sent = "";
  field.addEventListener("input", () => {
    const text = field.value;
    let same = 0;
    while (same < sent.length && same < text.length && sent[same] === text[same]) ++same;
    for (let i = same; i < sent.length; ++i) type(8);
    for (const character of text.slice(same)) type(character);
    sent = text;
  });
  const form = document.createElement("form");
  form.id = "typing-form";
  form.addEventListener("submit", (event) => {
    // An Enter that no key handler took.
    event.preventDefault();
    type(13);
  });
  form.append(field);

  const open = document.createElement("button");
  open.type = "button";
  open.id = "keyboard-button";
  open.tabIndex = -1;
  open.textContent = "⌨";
  open.setAttribute("aria-label", "Keyboard for the prompt");
  open.hidden = true;
  open.addEventListener("pointerdown", (event) => event.preventDefault());
  open.addEventListener("click", () => {
    field.value = "";
    sent = "";
    field.focus();
  });
  pad.append(open);
  document.body.append(form);

  globalThis.grendaraTouch = {
    promptOpened(number) {
      field.inputMode = number ? "numeric" : "text";
      field.value = "";
      sent = "";
      open.hidden = false;
      open.dataset.number = number ? "1" : "0";
    },
    promptClosed() {
      open.hidden = true;
      if (document.activeElement === field) {
        field.blur();
        document.getElementById("screen").focus();
      }
    },
  };
}

const scripted = linkHasScript();
if (!scripted && matchMedia("(pointer: coarse)").matches) {
  document.body.classList.add("touch");
  const canvas = document.getElementById("screen");
  const sides = {};
  for (const side of ["left", "right"]) {
    sides[side] = document.createElement("div");
    sides[side].id = `pad-${side}`;
    sides[side].className = "pad";
    sides[side].setAttribute("role", "group");
    sides[side].setAttribute("aria-label", side === "left" ? "Crosshair" : "Game keys");
  }
  for (const button of buttons) sides[button.side].append(padButton(button));
  systemKeyboard(sides.right);
  canvas.before(sides.left);
  canvas.after(sides.right);
}
