// A thin frame over the picture that gives back what it covered.
#include "platform/console/screen_frame.h"

#include <algorithm>

namespace grendara {
namespace {

// Room for a grabbed block of w x h pixels: its size, then two pixels a word.
std::vector<std::int16_t> blockOf(std::int64_t w, std::int64_t h) {
  std::vector<std::int16_t> block(static_cast<std::size_t>(2 + (w * h + 1) / 2));
  block[0] = static_cast<std::int16_t>(w);
  block[1] = static_cast<std::int16_t>(h);
  return block;
}

}  // namespace

void ScreenFrame::show(Framebuffer& screen, int x1, int y1, int x2, int y2, int width, int colour) {
  hide(screen);
  // Worked out in 64 bits, so that a side next to the end of int stays exact.
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  // A block holds at most 32767 pixels across and down.
  if (width <= 0 || right - left >= 32767 || bottom - top >= 32767) return;
  const std::int64_t w = std::min({std::int64_t{width}, right - left + 1, bottom - top + 1});
  struct Side {
    std::int64_t left, top, right, bottom;
  };
  // Top and bottom run the whole width; the sides fill in between them.
  const Side sides[] = {
      {left, top, right, top + w - 1},
      {left, bottom - w + 1, right, bottom},
      {left, top + w, left + w - 1, bottom - w},
      {right - w + 1, top + w, right, bottom - w},
  };
  for (const Side& side : sides) {
    if (side.right < side.left || side.bottom < side.top) continue;
    // A side that is there lies within the rectangle: its corners are ints.
    Strip strip{static_cast<int>(side.left), static_cast<int>(side.top),
                blockOf(side.right - side.left + 1, side.bottom - side.top + 1)};
    screen.grabBlock(strip.x, strip.y, static_cast<int>(side.right), static_cast<int>(side.bottom),
                     strip.block);
    covered_.push_back(std::move(strip));
  }
  // Every strip is grabbed before any is drawn, so where two overlap both
  // keep the picture's own pixels.
  const auto c = static_cast<unsigned>(colour) & 0xFFu;
  for (const Strip& strip : covered_) {
    std::vector<std::int16_t> solid = blockOf(strip.block[0], strip.block[1]);
    std::fill(solid.begin() + 2, solid.end(), static_cast<std::int16_t>(c | (c << 8)));
    screen.putBlock(strip.x, strip.y, solid);
  }
}

void ScreenFrame::hide(Framebuffer& screen) {
  for (const Strip& strip : covered_) screen.putBlock(strip.x, strip.y, strip.block);
  covered_.clear();
}

}  // namespace grendara
