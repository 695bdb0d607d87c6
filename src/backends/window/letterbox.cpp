// The 4:3 arithmetic of the window: the picture's rectangle and the first size.
#include "backends/window/letterbox.h"

#include <algorithm>
#include <cmath>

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

IntegerLayout integerLayout(int width, int height, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || width < pictureWidth || height < pictureHeight)
    return {0, 0, letterbox(width, height)};
  const double monitor = std::log(4.0 / 3.0);
  IntegerLayout best;
  double bestOff = 0;
  long long bestArea = 0;
  for (int sx = 1; sx <= width / pictureWidth; ++sx) {
    for (int sy = 1; sy <= height / pictureHeight; ++sy) {
      const long long w = 1LL * sx * pictureWidth, h = 1LL * sy * pictureHeight;
      // How far the shape is from 4:3, the same for too wide as for too tall.
      const double off = std::abs(std::log(static_cast<double>(w) / h) - monitor);
      const bool nearer = best.sx == 0 || off < bestOff - 1e-9;
      if (nearer || (off < bestOff + 1e-9 && w * h > bestArea)) {
        best.sx = sx;
        best.sy = sy;
        bestOff = off;
        bestArea = w * h;
      }
    }
  }
  const int w = best.sx * pictureWidth, h = best.sy * pictureHeight;
  best.picture = {(width - w) / 2, (height - h) / 2, w, h};
  return best;
}

Rect pictureRect(Scaling scaling, int width, int height, int pictureWidth, int pictureHeight) {
  if (scaling == Scaling::integer)
    return integerLayout(width, height, pictureWidth, pictureHeight).picture;
  return letterbox(width, height);
}

IntegerLayout screenshotScale(int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  const int sx = std::max(1, 1280 / pictureWidth);
  const double rows = sx * pictureWidth * 3.0 / 4.0 / pictureHeight;
  const int sy = std::max(1, static_cast<int>(std::lround(rows)));
  return {sx, sy, {0, 0, sx * pictureWidth, sy * pictureHeight}};
}

Size initialWindowSize(int usableWidth, int usableHeight, Size wanted) {
  if (wanted.w <= usableWidth && wanted.h <= usableHeight) return wanted;
  // A whole number of 4x3 blocks keeps the window exactly 4:3.
  const int blocks = std::max(
      1, std::min({std::min(wanted.w / 4, wanted.h / 3), usableWidth / 4, usableHeight / 3}));
  return {blocks * 4, blocks * 3};
}

}  // namespace grendara
