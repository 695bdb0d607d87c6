// Where the picture goes in the window: the largest rectangle of the PC
// monitor's 4:3 shape, centred, and the window's first size.
#pragma once

namespace grendara {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// The largest 4:3 rectangle centred in an area of `width` x `height` pixels.
Rect letterbox(int width, int height);

// The window opens at 1280x960, or smaller at 4:3 when the usable part of the
// desktop is smaller.
Size initialWindowSize(int usableWidth, int usableHeight);

}  // namespace grendara
