// The block copies and the arcs, which take short cuts for speed (whole rows
// copied at once, an arc's points worked out once for all arcs of its shape),
// against plain pixel-by-pixel references over tables of cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/console/framebuffer.h"

namespace grendara {
namespace {

constexpr double kPi = std::numbers::pi;

Framebuffer patterned(int mode) {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(mode));
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) fb.plotPoint(x, y, (x * 7 + y * 13 + 5) % 256);
  }
  return fb;
}

// What grabBlock must leave: the header, the pixels two to a word, low byte
// first, 0 off the screen and in an odd count's last high byte.
std::vector<std::int16_t> referenceGrab(const Framebuffer& fb, int left, int top, int w, int h,
                                        std::size_t size) {
  std::vector<std::int16_t> words(size, 0x5A5A);
  words[0] = static_cast<std::int16_t>(w);
  words[1] = static_cast<std::int16_t>(h);
  std::vector<unsigned> bytes;
  for (int y = top; y < top + h; ++y) {
    for (int x = left; x < left + w; ++x) bytes.push_back(static_cast<unsigned>(fb.pixel(x, y)));
  }
  if (bytes.size() % 2) bytes.push_back(0);
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    words[2 + i / 2] = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
  return words;
}

struct BlockCase {
  const char* name;
  int mode, x1, y1, x2, y2;  // the grabbed corners
  int putX, putY;            // where it is put back
};

const BlockCase kBlockCases[] = {
    {"inside, odd width", 13, 100, 60, 148, 108, 101, 61},
    {"inside, even width", 9, 10, 10, 41, 20, 10, 11},
    {"one pixel", 9, 5, 5, 5, 5, 639, 349},
    {"odd count, one row", 8, 12, 5, 10, 5, 0, 0},
    {"over the left edge", 9, -7, 30, 20, 50, -3, 31},
    {"over the right edge", 9, 620, 30, 650, 40, 630, 31},
    {"over the top", 13, 40, -5, 60, 10, 40, -2},
    {"over the bottom", 13, 40, 190, 61, 205, 40, 195},
    {"off the screen altogether", 9, -60, -60, -10, -10, 700, 400},
    {"corners swapped", 7, 60, 90, 20, 70, 21, 71},
    {"wider than the screen", 7, -10, 3, 330, 4, 0, 100},
    {"the melt's square at its last place", 9, 270, 149, 318, 197, 270, 150},
};

TEST(BlockReference, GrabGivesTheReferenceWords) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb = patterned(c.mode);
    const int left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
    const int w = std::max(c.x1, c.x2) - left + 1, h = std::max(c.y1, c.y2) - top + 1;
    const std::size_t size = 2 + (static_cast<std::size_t>(w) * h + 1) / 2 + 3;
    std::vector<std::int16_t> buffer(size, 0x5A5A);
    const DrawCost cost = fb.grabBlock(c.x1, c.y1, c.x2, c.y2, buffer);
    EXPECT_EQ(buffer, referenceGrab(fb, left, top, w, h, size));
    EXPECT_EQ(cost.pixels, static_cast<long>(w) * h);
  }
}

TEST(BlockReference, PutWritesTheReferencePixels) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    const Framebuffer source = patterned(c.mode);
    const int w = std::abs(c.x2 - c.x1) + 1, h = std::abs(c.y2 - c.y1) + 1;
    // Words with every bit set somewhere, so the cut to the mode's colours shows.
    std::vector<std::int16_t> buffer(2 + (static_cast<std::size_t>(w) * h + 1) / 2);
    buffer[0] = static_cast<std::int16_t>(w);
    buffer[1] = static_cast<std::int16_t>(h);
    for (std::size_t i = 2; i < buffer.size(); ++i)
      buffer[i] = static_cast<std::int16_t>(0x9D3Bu * i + 0xF00Fu);
    Framebuffer fb = source;
    const DrawCost cost = fb.putBlock(c.putX, c.putY, buffer);
    long written = 0;
    for (int y = 0; y < fb.height(); ++y) {
      for (int x = 0; x < fb.width(); ++x) {
        const int r = y - c.putY, col = x - c.putX;
        int want = source.pixel(x, y);
        if (r >= 0 && r < h && col >= 0 && col < w) {
          const std::size_t k = static_cast<std::size_t>(r) * w + col;
          const auto word = static_cast<std::uint16_t>(buffer[2 + k / 2]);
          want = ((k % 2) ? word >> 8 : word & 0xFF) & (source.mode().colours - 1);
          ++written;
        }
        ASSERT_EQ(fb.pixel(x, y), want) << x << "," << y;
      }
    }
    EXPECT_EQ(cost.pixels, written);
  }
}

// One arc drawn alone on a blank screen of its mode.
struct Arc {
  int mode, cx, cy;
  double radius;
  double from, to;
};

Framebuffer alone(const Arc& a, DrawCost* cost) {
  Framebuffer fb;
  fb.setMode(*screenModeByNumber(a.mode));
  *cost = fb.drawArc(a.cx, a.cy, a.radius, 2, a.from, a.to);
  return fb;
}

TEST(ArcReference, EachArcIsTheSameAfterAnyOther) {
  // Shapes that differ in one thing only follow each other, and the same shape comes back
  // at other places and in another mode, whose pixels stretch it differently.
  const Arc arcs[] = {
      {9, 320, 100, 80, 1.0, 2.0},       {9, 10, 60, 80, 1.0, 2.0},
      {9, 630, 90, 80, 1.0, 2.0},        {9, 320, 100, 80, 1.0, 2.5},
      {9, 320, 100, 80, 0.5, 2.0},       {9, 320, 100, 81, 0.5, 2.0},
      {13, 160, 100, 81, 0.5, 2.0},      {13, 160, 100, 80, 1.0, 2.0},
      {9, 320, 100, 80, 1.0, 2.0},       {9, 320, 340, 80, 1.0 + 2 * kPi, 2.0},
      {9, 320, 100, 40, 1.5 * kPi, 0.5}, {9, 320, 100, 40, -1.0, -2.0},
      {8, 320, 100, 0, 0.0, 2 * kPi},    {8, 320, 100, 300, 0.0, kPi},
  };
  Framebuffer fb;
  int mode = -1;
  for (const Arc& a : arcs) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << a.mode << " at " << a.cx << "," << a.cy << " radius " << a.radius
                 << " from " << a.from << " to " << a.to);
    if (a.mode != mode) fb.setMode(*screenModeByNumber(a.mode));
    mode = a.mode;
    fb.clear();
    const DrawCost cost = fb.drawArc(a.cx, a.cy, a.radius, 2, a.from, a.to);
    DrawCost want;
    const Framebuffer reference = alone(a, &want);
    EXPECT_EQ(cost.pixels, want.pixels);
    EXPECT_EQ(fb.pixels(), reference.pixels());
  }
}

}  // namespace
}  // namespace grendara
