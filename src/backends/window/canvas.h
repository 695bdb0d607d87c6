// What the presenter draws the picture with: the graphics card's renderer, or
// the window's own pixels written on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/window/letterbox.h"

namespace grendara {

struct Picture {
  const std::vector<std::uint8_t>& rgb;  // the displayed picture, row by row
  int width, height;
  Rect changed;  // the part that differs from the picture shown last
  bool whole;    // nothing of the last picture can be relied on
  Scaling scaling;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Shows the picture in its rectangle of the window, black around it;
  // false when it could not.
  virtual bool show(const Picture& picture) = 0;
  // The window's pixels or the renderer's textures were lost.
  virtual void lose() {}
  // The picture just shown, again: the window was hidden when it was drawn,
  // and a hidden window keeps none of what is drawn in it.
  virtual bool showAgain(const Picture& picture) { return show(picture); }
};

}  // namespace grendara
