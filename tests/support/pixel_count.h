// Pixel counting over rectangles of the test screen.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "support/test_platform.h"

namespace grendara::testing {

// Pixels of `colour` in the rectangle (x1, y1)-(x2, y2), both corners
// included, clipped to the screen.
inline int countColour(const TestGame& t, int colour, int x1, int y1, int x2, int y2) {
  const Framebuffer& fb = t.platform.screen();
  int n = 0;
  for (int y = std::max(0, y1); y <= std::min(fb.height() - 1, y2); ++y) {
    for (int x = std::max(0, x1); x <= std::min(fb.width() - 1, x2); ++x)
      n += fb.pixel(x, y) == colour ? 1 : 0;
  }
  return n;
}

// Pixels in the rectangle whose colour is none of `allowed`.
inline int countOther(const TestGame& t, std::initializer_list<int> allowed, int x1, int y1, int x2,
                      int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      bool ok = false;
      for (int c : allowed) ok = ok || t.pixel(x, y) == c;
      n += ok ? 0 : 1;
    }
  }
  return n;
}

}  // namespace grendara::testing
