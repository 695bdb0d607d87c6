// The gamepads in the page: while one is connected, each animation frame reads
// every pad of the browser's standard layout and hands its buttons and left
// stick to the game, which turns them into its keys as the desktop does. With
// no pad connected nothing is read at all.
let reading = false;

const connected = () => Array.from(navigator.getGamepads?.() ?? []).some((pad) => pad?.connected);

// All the standard pads as one: a button held on any, the stick pushed furthest.
function readPads() {
  let buttons = 0, x = 0, y = 0;
  for (const pad of navigator.getGamepads()) {
    if (!pad?.connected || pad.mapping !== "standard") continue;
    pad.buttons.forEach((button, i) => {
      if (button.pressed && i < 31) buttons |= 1 << i;
    });
    const [stickX = 0, stickY = 0] = pad.axes;
    if (Math.abs(stickX) > Math.abs(x)) x = stickX;
    if (Math.abs(stickY) > Math.abs(y)) y = stickY;
  }
  return { buttons, x, y };
}

function frame() {
  if (!connected()) {
    reading = false;
    globalThis.grendaraPads?.(0, 0, 0);  // a pad gone lets go of all it held
    return;
  }
  const { buttons, x, y } = readPads();
  globalThis.grendaraPads?.(buttons, x, y);
  requestAnimationFrame(frame);
}

window.addEventListener("gamepadconnected", () => {
  if (reading) return;
  reading = true;
  requestAnimationFrame(frame);
});
