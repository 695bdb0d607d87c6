// Where the picture goes in the window: the largest rectangle of the PC
// monitor's 4:3 shape, or the largest whole-pixel picture nearest that shape,
// centred; the window's first size and the screenshot's scale.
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

// How the picture fills the window: stretched to the 4:3 rectangle, or each
// game pixel a whole number of screen pixels across and down.
enum class Scaling { fit, integer };

// The whole-pixel factors of a picture shown `sx` screen pixels across and
// `sy` down for each game pixel, and where it lands.
struct IntegerLayout {
  int sx = 0, sy = 0;
  Rect picture;
  bool operator==(const IntegerLayout&) const = default;
};

// Of the whole factors whose picture fits the area, those whose shape is
// nearest 4:3, the larger picture winning a tie; centred. Factors of 0 and
// the 4:3 rectangle when not even one screen pixel per game pixel fits.
IntegerLayout integerLayout(int width, int height, int pictureWidth, int pictureHeight);

// Where a picture of `pictureWidth` x `pictureHeight` shows in the area.
Rect pictureRect(Scaling scaling, int width, int height, int pictureWidth, int pictureHeight);

// The screenshot's whole factors: 1280 pixels wide, and the rows the whole
// number of times as tall that comes nearest 4:3 (640x200 2x5 gives
// 1280x1000, 640x350 2x3 gives 1280x1050, 320x200 4x5 gives 1280x1000).
IntegerLayout screenshotScale(int pictureWidth, int pictureHeight);

// The window opens at `wanted` (1280x960 unless the settings say), or the
// largest 4:3 size that fits the usable part of the desktop when it is smaller.
Size initialWindowSize(int usableWidth, int usableHeight, Size wanted = {1280, 960});

}  // namespace grendara
