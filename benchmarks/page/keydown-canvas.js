// The peer canvas's one script: it draws on keydown and at no other time.
"use strict";
const canvas = document.getElementById("screen");
const drawing = canvas.getContext("2d", { alpha: false });
drawing.fillStyle = "#000";
drawing.fillRect(0, 0, 640, 200);
window.grendaraStats = { firstFrameAt: performance.now() };
let presses = 0;
document.addEventListener("keydown", () => {
  presses += 1;
  drawing.fillStyle = presses % 2 ? "#fff" : "#000";
  drawing.fillRect(316, 96, 8, 8);
});
