// The 4:3 arithmetic of the window: the picture's rectangle and the first size.
#include "backends/window/letterbox.h"

#include <algorithm>

namespace grendara {

Rect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // 64-bit products: a window of tens of thousands of pixels still works.
  const long long w = width, h = height;
  Rect r;
  if (w * 3 <= h * 4) {
    // Full width; the height rounded to the nearest pixel still fits.
    r.w = width;
    r.h = static_cast<int>((w * 3 + 2) / 4);
  } else {
    r.h = height;
    r.w = static_cast<int>((h * 4 + 1) / 3);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

Size initialWindowSize(int usableWidth, int usableHeight) {
  // A whole number of 4x3 blocks keeps the window exactly 4:3.
  const int blocks = std::max(1, std::min({320, usableWidth / 4, usableHeight / 3}));
  return {blocks * 4, blocks * 3};
}

}  // namespace grendara
