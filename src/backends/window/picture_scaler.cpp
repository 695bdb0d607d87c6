// Nearest-neighbour scaling with lookup tables; a row the one above already
// showed is copied instead of scaled again.
#include "backends/window/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace grendara {
namespace {

// For each of `outSize` output pixels, the source pixel under its centre.
std::vector<int> nearest(int outSize, int sourceSize) {
  // A size of 0 or less gives an empty map, and the loop with its division never runs.
  std::vector<int> map(static_cast<std::size_t>(std::max(outSize, 0)));
  for (int i = 0; i < outSize; ++i) {
    // Doubling both sides keeps the half pixel of the centre in whole numbers. With 200 rows shown
    // in 960, row 4 gives 1800 / 1920 = 0 and row 5 gives 2200 / 1920 = 1. The values never
    // decrease, which the binary search in span relies on.
    map[static_cast<std::size_t>(i)] =
        static_cast<int>((2LL * i + 1) * sourceSize / (2LL * outSize));
  }
  return map;
}

// The output span [first, last) whose source pixels lie in [from, to).
std::pair<int, int> span(const std::vector<int>& map, int from, int to) {
  // When the picture shrinks, a source pixel may show nowhere: 200 rows in 100 map to 1, 3, 5 and
  // so on, so [0, 1) gives an empty span.
  const auto first = std::lower_bound(map.begin(), map.end(), from);
  const auto last = std::lower_bound(first, map.end(), to);
  return {static_cast<int>(first - map.begin()), static_cast<int>(last - map.begin())};
}

}  // namespace

Rect changedBox(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                int width, int height) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  if (width <= 0 || height <= 0 || before.size() < rowBytes * height ||
      after.size() < rowBytes * height) {
    // Buffers too short to compare count as changed all over.
    return {0, 0, std::max(width, 0), std::max(height, 0)};
  }
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = before.data() + rowBytes * y;
    const std::uint8_t* b = after.data() + rowBytes * y;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    // The rows are known to differ, so both scans stop at a differing byte without checking the
    // row's ends.
    std::size_t first = 0, last = rowBytes;
    while (a[first] == b[first]) ++first;
    while (a[last - 1] == b[last - 1]) --last;
    // Byte offsets become pixel columns: a lone difference at byte 7 leaves first at 7 and last at
    // 8, both column 2.
    left = std::min(left, static_cast<int>(first / 3));
    right = std::max(right, static_cast<int>((last - 1) / 3));
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<std::uint8_t> wholePixelRgba(const std::vector<std::uint8_t>& rgb, int width,
                                         int height, int sx, int sy) {
  if (width <= 0 || height <= 0 || sx <= 0 || sy <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * height * 3)
    return {};
  const std::size_t outRow = static_cast<std::size_t>(width) * sx * 4;
  std::vector<std::uint8_t> out(outRow * height * sy);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* first = out.data() + outRow * y * sy;
    std::uint8_t* o = first;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      for (int i = 0; i < sx; ++i) {
        *o++ = p[0];
        *o++ = p[1];
        *o++ = p[2];
        *o++ = 255;
      }
    }
    // Only the first of the sy equal rows is built pixel by pixel, so it must be finished before
    // it is copied.
    for (int i = 1; i < sy; ++i) std::memcpy(first + outRow * i, first, outRow);
  }
  return out;
}

PictureScaler::PictureScaler(int width, int height, Rect target)
    : width_(width),
      height_(height),
      target_(target),
      columns_(nearest(target.w, width)),
      rows_(nearest(target.h, height)) {}

Rect PictureScaler::outputOf(Rect box) const {
  const auto [x0, x1] = span(columns_, box.x, box.x + box.w);
  const auto [y0, y1] = span(rows_, box.y, box.y + box.h);
  // The spans count from the target's corner, so that corner is added back.
  return {target_.x + x0, target_.y + y0, x1 - x0, y1 - y0};
}

Rect PictureScaler::scale(const std::uint8_t* rgb, Rect box, std::uint32_t* output, int pitch,
                          const PixelPacking& packing) const {
  const Rect out = outputOf(box);
  const std::size_t rowPixels = static_cast<std::size_t>(out.w);
  const std::uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = out.y; y < out.y + out.h; ++y) {
    // Both y and out.x count from the output's own origin, while rgb below is the whole picture,
    // not just the box.
    std::uint32_t* row = output + static_cast<std::ptrdiff_t>(y) * pitch + out.x;
    const int source = sourceRow(y);
    // Equal source rows are always neighbours, so remembering one row is enough. The copy reads
    // back from the output itself, and the starting -1 matches no source row, so the first row is
    // always scaled.
    if (source == previousSource) {
      std::memcpy(row, previous, rowPixels * sizeof(std::uint32_t));
    } else {
      const std::uint8_t* line = rgb + static_cast<std::size_t>(source) * width_ * 3;
      for (int x = 0; x < out.w; ++x) {
        const std::uint8_t* p = line + static_cast<std::size_t>(sourceColumn(out.x + x)) * 3;
        row[x] = packing.pack(p[0], p[1], p[2]);
      }
    }
    previous = row;
    previousSource = source;
  }
  return out;
}

}  // namespace grendara
