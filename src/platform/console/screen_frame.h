// A thin frame drawn over the picture for a moment: it keeps the strips of
// the picture it covers and puts them back, so nothing of it stays behind.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/framebuffer.h"

namespace grendara {

class ScreenFrame {
 public:
  // Draws a frame `width` pixels wide in `colour` along the inside of the
  // rectangle (x1, y1)-(x2, y2), corners in either order, both included. A
  // frame already shown is taken away first. The turtle's last point stays.
  void show(Framebuffer& screen, int x1, int y1, int x2, int y2, int width, int colour);
  // Puts back what the frame covered; nothing when no frame is shown.
  void hide(Framebuffer& screen);
  bool shown() const { return !covered_.empty(); }

 private:
  // One side of the frame: where it stands and the grabbed block it covered.
  struct Strip {
    int x, y;
    std::vector<std::int16_t> block;
  };
  std::vector<Strip> covered_;
};

}  // namespace grendara
