// The window's icon: the window manager is handed the game's bear, the very
// picture the desktop's icons are drawn from.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backends/window/window_icon.h"
#include "bear_icon.h"
#include "support/game_window.h"

namespace grendara {
namespace {

using testing::GameWindow;
using testing::WindowPlayerTest;

// The cardinals of a window's property, as xprop lists them.
std::vector<std::uint64_t> cardinals(const testing::XServer& x, const std::string& window,
                                     const std::string& property) {
  // The format reads the property as 32-bit cardinals, and `$0+` prints all of its values, not
  // just the first.
  std::istringstream out(x.run("xprop", {"-id", window, "-f", property, "32c", " $0+", property}));
  std::string name;
  out >> name;
  std::vector<std::uint64_t> values;
  // Values are listed with commas between them; stoull stops at the first character that is no
  // digit, so "48," gives 48.
  for (std::string word; out >> word;) values.push_back(std::stoull(word));
  return values;
}

using WindowIcon = WindowPlayerTest;

TEST_F(WindowIcon, TheWindowShowsTheBearOfTheDesktopsIcons) {
  if (testing::onPath("xprop").empty()) GTEST_SKIP() << "xprop is not installed";
  std::string error;
  const auto bear = icon::drawBearIcon(icon::kIconKind, kWindowIconSize, &error);
  // The size must hold before the loop below indexes the drawing's bytes by it.
  ASSERT_EQ(bear.size, kWindowIconSize) << error;
  GameWindow game(desktop(), folder_, testing::kAtTen);
  ASSERT_TRUE(game.opened()) << game.errors();

  const auto icon = cardinals(desktop(), game.id(), "_NET_WM_ICON");
  // Width and height come first, then one value for each pixel: an icon of 64 would give 2 + 4096
  // = 4098 values. A second icon in the property would make the count larger.
  ASSERT_EQ(icon.size(), 2u + kWindowIconSize * kWindowIconSize) << "one icon, of its own size";
  EXPECT_EQ(icon[0], static_cast<std::uint64_t>(kWindowIconSize));
  EXPECT_EQ(icon[1], static_cast<std::uint64_t>(kWindowIconSize));
  int opaque = 0;
  for (int i = 0; i < kWindowIconSize * kWindowIconSize; ++i) {
    const std::uint8_t* p = &bear.rgba[static_cast<std::size_t>(i) * 4];
    // The drawing holds bytes in the order R, G, B, A, the property one number with alpha on top:
    // 10 20 30 FF in hex becomes FF102030. Widening each byte before the shift keeps a high alpha
    // out of an int's sign bit.
    const std::uint64_t argb =
        std::uint64_t{p[3]} << 24 | std::uint64_t{p[0]} << 16 | std::uint64_t{p[1]} << 8 | p[2];
    ASSERT_EQ(icon[2 + i], argb) << "pixel " << i % kWindowIconSize << ", " << i / kWindowIconSize;
    opaque += p[3] == 255;
  }
  // Two blank pictures would match pixel for pixel; asking for over an eighth of the pixels to be
  // opaque rules that out.
  EXPECT_GT(opaque, kWindowIconSize * kWindowIconSize / 8) << "a bear, not a blank";
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
