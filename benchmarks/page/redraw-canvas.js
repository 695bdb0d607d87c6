// The redrawn peer's one script: every 260 ms (a turn of the game idle in play, whose crosshair
// wobbles) a band of 64 rows of the picture is put on the canvas, as the game's page puts the
// rows that changed, and the next animation frame asked for.
"use strict";
const canvas = document.getElementById("screen");
const drawing = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
const width = 640, height = 200, band = 64;
const picture = new Uint32Array(width * height).fill(0xff000000);
let turn = 0;
setInterval(() => {
  turn += 1;
  const top = 40 + (turn % 3) * 4;
  for (let y = top; y < top + band; ++y)
    for (let x = 288; x < 352; ++x) picture[y * width + x] = turn % 2 ? 0xffffffff : 0xff000000;
  const pixels = new Uint8ClampedArray(picture.buffer);
  drawing.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, band);
  requestAnimationFrame(() => {});
}, 260);
