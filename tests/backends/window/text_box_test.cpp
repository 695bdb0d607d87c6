// The boxes of text over the picture: the keys' overlay fits the narrowest
// of the game's screens (320 x 200) whole, and the box draws its letters in
// the console's font inside its frame, touching nothing outside it.
#include "backends/window/text_box.h"

#include <gtest/gtest.h>

#include "platform/console/psf_font.h"

namespace grendara {
namespace {

const PsfFont& font8() {
  static const auto fonts = [] {
    std::string error;
    auto loaded = ConsoleFonts::load(GRENDARA_FONT_DIR, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }();
  return fonts->font8;
}

TEST(TextBox, TheKeysOverlayFitsEveryScreenOfTheGame) {
  const auto lines = keysOverlayLines();
  for (const auto& [w, h] : {std::pair{640, 200}, std::pair{640, 350}, std::pair{320, 200}}) {
    const Rect box = textBox(lines, font8(), w, h, BoxPlace::middle);
    EXPECT_GE(box.x, 0) << w << "x" << h;
    EXPECT_GE(box.y, 0) << w << "x" << h;
    EXPECT_LE(box.x + box.w, w) << w << "x" << h;
    EXPECT_LE(box.y + box.h, h) << w << "x" << h;
  }
  // Every key of play and of the window is on it.
  for (const char* key : {"Space", "~", "Pause", "Alt+Enter", "F12", "F8", "F9 F10"}) {
    bool found = false;
    for (const std::string& line : lines) found = found || line.rfind(key, 0) == 0;
    EXPECT_TRUE(found) << key;
  }
}

TEST(TextBox, DrawsWhiteLettersOnBlueInsideItsFrameAndNothingElse) {
  constexpr int w = 320, h = 200;
  std::vector<std::uint8_t> rgb(w * h * 3, 7);
  drawTextBox(rgb, w, h, {"Muted"}, font8(), BoxPlace::top);
  const Rect box = textBox({"Muted"}, font8(), w, h, BoxPlace::top);
  EXPECT_EQ(box.w, 5 * 8 + 8);
  EXPECT_EQ(box.y, 8);
  long white = 0, blue = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &rgb[(y * w + x) * 3];
      const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      if (!inside) {
        ASSERT_TRUE(p[0] == 7 && p[1] == 7 && p[2] == 7) << x << "," << y;
        continue;
      }
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
      if (p[0] == 0 && p[1] == 0 && p[2] == 170) ++blue;
    }
  EXPECT_EQ(white + blue, box.w * box.h);
  // The frame, and the ink of five letters.
  EXPECT_GT(white, 2 * (box.w + box.h) + 5 * 10);
}

}  // namespace
}  // namespace grendara
