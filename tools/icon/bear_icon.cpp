// Drawing the icon: the bear on a play screen filled with a colour it never
// uses, its pixels found against that colour, then averaged down to the icon.
#include "bear_icon.h"

#include <algorithm>
#include <cmath>

#include "backends/headless/headless_backend.h"
#include "bears/drawings.h"
#include "bears/kinds.h"
#include "platform/console_platform.h"
#include "platform/time/pacing.h"

namespace grendara::icon {
namespace {

constexpr int kPlayMode = 8;
// Samples per icon pixel along each axis: the average gives the small sizes
// smooth edges instead of a bear with holes.
constexpr int kSamples = 8;

// A colour the bear's drawing never paints, so every pixel of it is background.
int unusedColour(const BearKind& kind) {
  bool used[16] = {};
  for (const figures::Step& step : kind.drawing) used[step.colour & 15] = true;
  for (int colour = 0; colour < 16; ++colour)
    if (!used[colour]) return colour;
  return -1;
}

struct Bounds {
  int left, top, right, bottom;  // inclusive
};

}  // namespace

Picture drawBearIcon(int kind, int size, std::string* error) {
  const auto failed = [&](const std::string& why) {
    if (error) *error = why;
    return Picture{};
  };
  const BearKind* row = findKind(kind);
  if (!row) return failed("there is no bear of kind " + std::to_string(kind));
  if (size < 8) return failed("an icon must be at least 8 pixels across");
  const int background = unusedColour(*row);
  if (background < 0) return failed("bear " + std::to_string(kind) + " uses every colour");

  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return failed(fontError);
  HeadlessBackend backend;
  ConsolePlatform platform(backend, *fonts, kPacing);
  platform.setScreenMode(kPlayMode);
  const Framebuffer& screen = platform.screen();
  platform.fillBox(0, 0, screen.width() - 1, screen.height() - 1, background);
  // Where the game would place it: the middle of its rolled range, its own row.
  drawBearAt(platform, kind, row->placedX.offset + (row->placedX.die + 1) / 2, row->placedY);

  Bounds bear{screen.width(), screen.height(), -1, -1};
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (screen.pixel(x, y) == background) continue;
      bear = {std::min(bear.left, x), std::min(bear.top, y), std::max(bear.right, x),
              std::max(bear.bottom, y)};
    }
  }
  if (bear.right < 0) return failed("bear " + std::to_string(kind) + " drew nothing");
  if (bear.left == 0 || bear.top == 0 || bear.right == screen.width() - 1 ||
      bear.bottom == screen.height() - 1)
    return failed("bear " + std::to_string(kind) + " runs off the screen");

  // The monitor is 4:3 whatever the mode: a play-screen pixel is this many
  // times taller than it is wide.
  const double tall = 0.75 * screen.width() / screen.height();
  const double wide = bear.right - bear.left + 1;
  const double high = (bear.bottom - bear.top + 1) * tall;
  const double margin = size / 16.0;
  const double scale = (size - 2 * margin) / std::max(wide, high);
  const double left = (size - wide * scale) / 2, top = (size - high * scale) / 2;

  Picture picture{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      int sum[3] = {}, opaque = 0;
      for (int b = 0; b < kSamples; ++b) {
        for (int a = 0; a < kSamples; ++a) {
          const double u = (i + (a + 0.5) / kSamples - left) / scale;
          const double v = (j + (b + 0.5) / kSamples - top) / scale / tall;
          if (u < 0 || v < 0 || u >= wide || v >= high / tall) continue;
          const int colour =
              screen.pixel(bear.left + static_cast<int>(u), bear.top + static_cast<int>(v));
          if (colour == background) continue;
          const Rgb rgb = screen.displayColour(colour);
          sum[0] += rgb.r;
          sum[1] += rgb.g;
          sum[2] += rgb.b;
          ++opaque;
        }
      }
      std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(j) * size + i) * 4];
      if (opaque == 0) continue;
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>((sum[c] + opaque / 2) / opaque);
      out[3] = static_cast<std::uint8_t>((opaque * 255 + kSamples * kSamples / 2) /
                                         (kSamples * kSamples));
    }
  }
  return picture;
}

}  // namespace grendara::icon
