// Sharp nearest-neighbour scaling of the picture into its rectangle of the
// window, one changed part at a time, for displays drawn on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/window/letterbox.h"

namespace grendara {

// How a 32-bit output pixel holds the three 8-bit channels.
struct PixelPacking {
  int redShift = 16, greenShift = 8, blueShift = 0;
  std::uint32_t alwaysSet = 0;  // an alpha channel, fully opaque
  std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return (std::uint32_t{r} << redShift) | (std::uint32_t{g} << greenShift) |
           (std::uint32_t{b} << blueShift) | alwaysSet;
  }
};

// The smallest rectangle holding every pixel that differs between two RGB
// pictures of `width` x `height`; empty (w = 0) when they are the same.
Rect changedBox(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                int width, int height);

// The RGB picture with each pixel `sx` pixels wide and `sy` tall, as opaque
// RGBA (the screenshot as the player sees it).
std::vector<std::uint8_t> wholePixelRgba(const std::vector<std::uint8_t>& rgb, int width,
                                         int height, int sx, int sy);

class PictureScaler {
 public:
  // A picture of `width` x `height` pixels shown in `target` of the output.
  PictureScaler(int width, int height, Rect target);

  // The picture pixel each output column and row of the target shows: the
  // one under the output pixel's centre.
  int sourceColumn(int x) const { return columns_[static_cast<std::size_t>(x - target_.x)]; }
  int sourceRow(int y) const { return rows_[static_cast<std::size_t>(y - target_.y)]; }

  // The output rectangle in which the picture rectangle `box` shows.
  Rect outputOf(Rect box) const;

  // Writes the part of the RGB picture in `box`, scaled, into the output
  // (`pitch` pixels per row); returns the output rectangle written.
  Rect scale(const std::uint8_t* rgb, Rect box, std::uint32_t* output, int pitch,
             const PixelPacking& packing) const;

  bool sameAs(int width, int height, Rect target) const {
    return width == width_ && height == height_ && target == target_;
  }

 private:
  int width_, height_;
  Rect target_;
  std::vector<int> columns_, rows_;  // per output column / row of the target
};

}  // namespace grendara
