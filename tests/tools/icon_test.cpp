// The game's icon: our small bear drawn by the game's own figures, square,
// see-through around it, round where the play screen shows it round.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "bear_icon.h"
#include "platform/console/framebuffer.h"

namespace grendara {
namespace {

using icon::Picture;

std::array<std::uint8_t, 4> at(const Picture& p, int x, int y) {
  const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.size + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}

bool isColour(const std::array<std::uint8_t, 4>& px, int colour) {
  const Rgb rgb = standardPalette()[colour];
  return px[3] == 255 && px[0] == rgb.r && px[1] == rgb.g && px[2] == rgb.b;
}

Picture drawn(int size) {
  std::string error;
  Picture p = icon::drawBearIcon(icon::kIconKind, size, &error);
  EXPECT_EQ(p.size, size) << error;
  EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(size) * size * 4) << error;
  return p;
}

class IconSizes : public ::testing::TestWithParam<int> {};

TEST_P(IconSizes, TheBearStandsInTheMiddleWithClearEdgesAndIsMostlyBrown) {
  const int size = GetParam();
  const Picture p = drawn(size);
  if (p.rgba.empty()) return;
  // The margin all round is see-through: a bear touching the edge was cut off.
  for (int i = 0; i < size; ++i) {
    for (const auto& [x, y] : {std::pair{i, 0}, {i, size - 1}, {0, i}, {size - 1, i}})
      ASSERT_EQ(at(p, x, y)[3], 0) << "edge pixel " << x << "," << y;
  }
  // Its fur is brown and its belly yellow, both in the palette's own colours
  // (its thin dark-grey rims blend into the fur at the small sizes).
  std::map<int, int> counts;
  int opaque = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto px = at(p, x, y);
      opaque += px[3] > 0;
      for (int colour : {6, 14})
        if (isColour(px, colour)) ++counts[colour];
    }
  }
  EXPECT_GT(counts[6], counts[14]);
  EXPECT_GT(counts[14], 0) << "no yellow belly";
  // It fills a good part of the square, not a speck in a corner.
  EXPECT_GT(opaque, size * size / 4);
  EXPECT_TRUE(at(p, size / 2, size / 2)[3] == 255) << "the middle is not the bear";
}

INSTANTIATE_TEST_SUITE_P(InstalledSizes, IconSizes, ::testing::Values(32, 64, 256));

TEST(Icon, TheBellyIsRoundAsOnTheMonitorNotSquashedAsInThePlayScreensPixels) {
  // The belly is a disc: the play screen's pixels are 2.4 times taller than
  // wide, and on the icon, with square pixels, it must be as tall as wide.
  const Picture p = drawn(256);
  int left = p.size, right = -1, top = p.size, bottom = -1;
  for (int y = 0; y < p.size; ++y) {
    for (int x = 0; x < p.size; ++x) {
      if (!isColour(at(p, x, y), 14)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no yellow belly";
  const double wide = right - left + 1, high = bottom - top + 1;
  EXPECT_NEAR(high / wide, 1.0, 0.12) << wide << " wide, " << high << " high";
}

TEST(Icon, AKindThatIsNoBearOrASizeTooSmallDrawsNothingAndSaysWhy) {
  struct Case {
    int kind, size;
  };
  for (const Case& c : {Case{0, 64}, Case{8, 64}, Case{icon::kIconKind, 4}}) {
    std::string error;
    const Picture p = icon::drawBearIcon(c.kind, c.size, &error);
    EXPECT_TRUE(p.rgba.empty()) << "kind " << c.kind << ", size " << c.size;
    EXPECT_FALSE(error.empty()) << "kind " << c.kind << ", size " << c.size;
  }
}

}  // namespace
}  // namespace grendara
