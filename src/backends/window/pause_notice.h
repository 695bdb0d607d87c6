// The "Paused" notice the window shows over the game's picture while the game
// stands still: drawn into the picture on its way to the display, never into
// the game's framebuffer.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/window/letterbox.h"

namespace grendara {

// Where the notice stands in a picture of `width` x `height` pixels: a box
// in the middle.
Rect pauseNoticeBox(int width, int height);

// Draws the notice over `rgb`, a picture of `width` x `height` RGB pixels.
void drawPauseNotice(std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace grendara
