// Scaling the picture into the window on the CPU: which pixels changed, and
// that drawing only a changed part gives what drawing all of it would.
#include "backends/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace grendara {
namespace {

// An RGB picture whose every pixel has its own colour.
std::vector<std::uint8_t> numbered(int width, int height, int seed = 0) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return rgb;
}

void setPixel(std::vector<std::uint8_t>& rgb, int width, int x, int y, int channel, int value) {
  rgb[static_cast<std::size_t>((y * width + x) * 3 + channel)] = static_cast<std::uint8_t>(value);
}

TEST(ChangedBox, IsTheBoundingBoxOfTheDifferingPixels) {
  const auto before = numbered(10, 6);
  EXPECT_EQ(changedBox(before, before, 10, 6).w, 0);  // nothing changed

  auto one = before;
  setPixel(one, 10, 9, 2, 2, 1);  // only the blue byte of the last pixel of row 2
  EXPECT_EQ(changedBox(before, one, 10, 6), (Rect{9, 2, 1, 1}));

  auto two = before;
  setPixel(two, 10, 1, 4, 0, 1);
  setPixel(two, 10, 7, 1, 1, 1);
  EXPECT_EQ(changedBox(before, two, 10, 6), (Rect{1, 1, 7, 4}));
}

TEST(PictureScaler, EachOutputPixelShowsThePicturePixelUnderItsCentre) {
  const PictureScaler doubled(640, 200, {0, 0, 1280, 960});
  EXPECT_EQ(doubled.sourceColumn(0), 0);
  EXPECT_EQ(doubled.sourceColumn(1), 0);
  EXPECT_EQ(doubled.sourceColumn(1279), 639);
  // 200 rows over 960: row 0 covers output rows 0-4 (centres below 4.8), row 1 starts at 5.
  EXPECT_EQ(doubled.sourceRow(4), 0);
  EXPECT_EQ(doubled.sourceRow(5), 1);
  EXPECT_EQ(doubled.sourceRow(959), 199);

  const PictureScaler offset(4, 3, {10, 20, 8, 6});
  EXPECT_EQ(offset.outputOf({0, 0, 4, 3}), (Rect{10, 20, 8, 6}));  // all of it fills the target
  EXPECT_EQ(offset.outputOf({1, 2, 1, 1}), (Rect{12, 24, 2, 2}));
}

TEST(PictureScaler, ShrunkPicturePixelsBetweenCentresShowNowhere) {
  const PictureScaler half(8, 8, {0, 0, 4, 4});
  EXPECT_EQ(half.sourceColumn(0), 1);  // centre 0.5 of 4 lands on picture column 1
  EXPECT_EQ(half.outputOf({0, 0, 1, 1}).w, 0);
}

TEST(PictureScaler, AtTheIntegerLayoutEachGamePixelIsTheSameWholeBlockOfScreenPixels) {
  struct Case {
    int windowW, windowH, pictureW, pictureH;
  };
  const Case cases[] = {{1280, 960, 640, 200},  {1280, 960, 640, 350},  {1280, 960, 320, 200},
                        {1920, 1080, 640, 200}, {1920, 1080, 640, 350}, {1920, 1080, 320, 200},
                        {1000, 700, 640, 200},  {1000, 700, 640, 350},  {1000, 700, 320, 200}};
  for (const Case& c : cases) {
    const IntegerLayout l = integerLayout(c.windowW, c.windowH, c.pictureW, c.pictureH);
    const PictureScaler scaler(c.pictureW, c.pictureH, l.picture);
    for (int x = l.picture.x; x < l.picture.x + l.picture.w; ++x)
      ASSERT_EQ(scaler.sourceColumn(x), (x - l.picture.x) / l.sx) << c.windowW << "x" << c.windowH;
    for (int y = l.picture.y; y < l.picture.y + l.picture.h; ++y)
      ASSERT_EQ(scaler.sourceRow(y), (y - l.picture.y) / l.sy) << c.windowW << "x" << c.windowH;
  }
}

TEST(WholePixelRgba, RepeatsEachPixelAcrossAndDownOpaque) {
  const auto rgb = numbered(3, 2);
  const auto rgba = wholePixelRgba(rgb, 3, 2, 2, 3);
  ASSERT_EQ(rgba.size(), 6u * 6u * 4u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint8_t* out = rgba.data() + (y * 6 + x) * 4;
      const std::uint8_t* in = rgb.data() + ((y / 3) * 3 + x / 2) * 3;
      ASSERT_EQ(out[0], in[0]) << x << "," << y;
      ASSERT_EQ(out[1], in[1]);
      ASSERT_EQ(out[2], in[2]);
      ASSERT_EQ(out[3], 255);
    }
  }
}

TEST(PictureScaler, DrawingAChangedPartMatchesDrawingTheWholePicture) {
  // An odd picture into an odd target, away from the output's corner.
  const int width = 7, height = 5, outW = 25, outH = 16;
  const Rect target{3, 2, 17, 11};
  const PictureScaler scaler(width, height, target);
  const PixelPacking packing{16, 8, 0, 0xFF000000u};
  const std::uint32_t untouched = 0x12345678;

  const auto before = numbered(width, height);
  auto after = before;
  setPixel(after, width, 2, 1, 0, 200);
  setPixel(after, width, 4, 3, 1, 9);
  const Rect box = changedBox(before, after, width, height);

  std::vector<std::uint32_t> partial(outW * outH, untouched);
  scaler.scale(before.data(), {0, 0, width, height}, partial.data(), outW, packing);
  const Rect written = scaler.scale(after.data(), box, partial.data(), outW, packing);
  EXPECT_EQ(written, scaler.outputOf(box));

  std::vector<std::uint32_t> whole(outW * outH, untouched);
  scaler.scale(after.data(), {0, 0, width, height}, whole.data(), outW, packing);
  EXPECT_EQ(partial, whole);

  // Outside the target nothing is written; inside, each pixel has its picture pixel's colour.
  EXPECT_EQ(whole[0], untouched);
  EXPECT_EQ(whole[(target.y + target.h) * outW + target.x], untouched);
  const int x = target.x + 5, y = target.y + 4;
  const std::uint8_t* p = &after[(scaler.sourceRow(y) * width + scaler.sourceColumn(x)) * 3];
  EXPECT_EQ(whole[y * outW + x], 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]);
}

}  // namespace
}  // namespace grendara
