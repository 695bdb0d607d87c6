// The window's own keys, pressed by a player on a desktop with a window
// manager: Alt+Enter for full screen and back, F12 for a screenshot, Alt+F4
// to close; none of them changes the game's picture.
#include <gtest/gtest.h>

#if defined(GRENDARA_HAVE_WINDOW) && defined(GRENDARA_HAVE_X11)

#include <cstdio>
#include <regex>
#include <set>

#include "support/case_name.h"
#include "support/game_window.h"

namespace grendara {
namespace {

using testing::enlarged;
using testing::GameWindow;
using testing::Picture;
using testing::samePicture;
using testing::WindowPicture;
using testing::WindowPlayerTest;
using Geometry = testing::XServer::Geometry;

constexpr Geometry kFullScreen{0, 0, 1920, 1080};

// The window as full screen shows the game: the picture centred between
// black bars, and sharp: every pixel of it one of the game picture's own
// colours, none blended from two.
::testing::AssertionResult sharpBetweenBlackBars(const WindowPicture& window, const Picture& game) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < game.height; ++y)
    for (int x = 0; x < game.width; ++x) {
      const auto c = game.at(x, y);
      colours.insert(std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2]);
    }
  const auto area = testing::pictureArea(window.width, window.height, game.width, game.height);
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x) {
      const std::uint32_t c = window.at(x, y);
      const bool inPicture = area.holds(x, y);
      if (inPicture ? colours.count(c) > 0 : c == 0) continue;
      char rgb[8];
      std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(c));
      return ::testing::AssertionFailure()
             << "window pixel (" << x << ", " << y << ") is " << rgb
             << (inPicture ? ", a colour the game's picture does not have" : ", not a black bar");
    }
  return ::testing::AssertionSuccess();
}

using WindowKeys = WindowPlayerTest;

// Full screen at the title, through the menu into play (the forest two cells
// north of home, held at the cheat console), and back to the window there.
TEST_F(WindowKeys, AltEnterFillsTheScreenWithTheSamePictureAndAgainGoesBackToTheWindow) {
  const auto title = headlessPicture("");
  const auto menu = headlessPicture("\n");
  GameWindow game(desktop(), folder_, recorded());
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(samePicture(game.showing(title), title, folder_, "title"));
  const Geometry windowed = game.geometry();
  ASSERT_LT(windowed.width, kFullScreen.width);

  game.press({"alt+Return"});
  EXPECT_EQ(game.waitForGeometry(10, [](const Geometry& g) { return g == kFullScreen; }),
            kFullScreen);
  // Alt+Enter is no Enter for the game: the title still waits.
  const auto fullTitle = game.showing(title);
  EXPECT_TRUE(samePicture(fullTitle, title, folder_, "full-screen-title"));
  EXPECT_TRUE(sharpBetweenBlackBars(fullTitle.window, title));

  // The menu's taller mode is shown by whole pixels too, centred.
  game.type("\n");
  const auto fullMenu = game.showing(menu);
  EXPECT_TRUE(samePicture(fullMenu, menu, folder_, "full-screen-menu"));
  EXPECT_TRUE(sharpBetweenBlackBars(fullMenu.window, menu));

  game.type("1\n888888~");
  const auto fullPlay =
      game.atPrompt(testing::kPlayWidth, testing::kPlayHeight, testing::kCheatRow);
  ASSERT_TRUE(fullPlay.settled) << "no cheat console in full screen";
  EXPECT_EQ(game.geometry(), kFullScreen);
  EXPECT_TRUE(sharpBetweenBlackBars(fullPlay.window, fullPlay.picture));

  game.press({"alt+Return"});
  const Geometry back = game.waitForGeometry(10, [&](const Geometry& g) {
    return g.width == windowed.width && g.height == windowed.height;
  });
  EXPECT_EQ(back.width, windowed.width);
  EXPECT_EQ(back.height, windowed.height);
  const auto windowedPlay = game.showing(fullPlay.picture);
  EXPECT_EQ(game.close(), 0) << game.errors();

  const auto replayed = testing::readPicture(replay().shot());
  EXPECT_TRUE(samePicture(fullPlay, replayed, folder_, "full-screen-play"));
  EXPECT_TRUE(samePicture(windowedPlay, replayed, folder_, "windowed-play"));
}

// At scale = integer the window shows every game pixel as the same whole
// block of screen pixels, the picture centred in black bars; in each mode,
// in windows of 1000 x 700 and 1280 x 960 and full screen at 1920 x 1080.
TEST_F(WindowKeys, AtIntegerScaleEachGamePixelIsTheSameWholeBlockCentred) {
  const Picture title = headlessPicture(""), menu = headlessPicture("\n");
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 200);
  ASSERT_EQ(menu.height, 350);
  struct Shown {
    int windowW, windowH;
    int titleX, titleY, menuX, menuY;  // the whole factors nearest 4:3 that fit
    bool fullscreen = false;
  };
  for (const Shown s : {Shown{1000, 700, 1, 2, 1, 1}, Shown{1280, 960, 2, 4, 2, 2},
                        Shown{1920, 1080, 2, 5, 2, 3, true}}) {
    const std::string size = std::to_string(s.windowW) + "x" + std::to_string(s.windowH);
    SCOPED_TRACE(size);
    std::vector<std::string> args{"--scale", "integer", "--window-size", size};
    if (s.fullscreen) args.push_back("--fullscreen");
    GameWindow game(desktop(), folder_, args);
    ASSERT_TRUE(game.opened()) << game.errors();
    for (const bool atMenu : {false, true}) {
      const Picture& shown = atMenu ? menu : title;
      SCOPED_TRACE(atMenu ? "the menu" : "the title");
      const auto seen = game.showing(shown);
      ASSERT_TRUE(samePicture(seen, shown, folder_, "integer-" + size));
      const WindowPicture& w = seen.window;
      ASSERT_EQ(w.width, s.windowW);
      ASSERT_EQ(w.height, s.windowH);
      const Picture big =
          atMenu ? enlarged(shown, s.menuX, s.menuY) : enlarged(shown, s.titleX, s.titleY);
      const int x0 = (w.width - big.width) / 2, y0 = (w.height - big.height) / 2;
      for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) {
          const bool inside = x >= x0 && x < x0 + big.width && y >= y0 && y < y0 + big.height;
          const auto c = inside ? big.at(x - x0, y - y0) : std::array<std::uint8_t, 3>{};
          const std::uint32_t expected =
              std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]};
          ASSERT_EQ(w.at(x, y), expected) << "window pixel (" << x << ", " << y << ")";
        }
      if (!atMenu) game.type("\n");
    }
    EXPECT_EQ(game.close(), 0) << game.errors();
  }
}

struct ScreenshotFolder {
  const char* what;
  // Where the pictures folder is, and where HOME is, under the test's folder;
  // an empty pictures folder is one not set.
  const char* pictures;
  const char* home;
  const char* expected;
};

void PrintTo(const ScreenshotFolder& c, std::ostream* os) {
  *os << c.what;
}

class WindowScreenshot : public WindowPlayerTest,
                         public ::testing::WithParamInterface<ScreenshotFolder> {};

TEST_P(WindowScreenshot, F12WritesThePictureByWholePixelsAsAPngAndTheTitleSaysWhere) {
  const ScreenshotFolder& c = GetParam();
  for (const char* dir : {c.expected, c.home}) std::filesystem::create_directories(folder_ / dir);
  const std::string pictures = *c.pictures ? (folder_ / c.pictures).string() : "";
  const auto title = headlessPicture("");
  GameWindow game(desktop(), folder_, testing::kAtTen,
                  {"XDG_PICTURES_DIR=" + pictures, "HOME=" + (folder_ / c.home).string()});
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(samePicture(game.showing(title), title, folder_, "title"));

  game.press({"F12"});
  const std::string told = "Grendara - screenshot saved to ";
  const std::string said =
      game.waitForTitle(10, [&](const std::string& t) { return t.rfind(told, 0) == 0; });
  ASSERT_EQ(said.rfind(told, 0), 0u) << "the title is '" << said << "'";
  const std::filesystem::path file = said.substr(told.size());
  EXPECT_EQ(file.parent_path(), folder_ / c.expected);
  EXPECT_TRUE(
      std::regex_match(file.filename().string(), std::regex(R"(grendara-\d{8}-\d{6}\.png)")))
      << file;
  // As the player sees it: 1280 x 1000, each of the title's 640 x 200 pixels 2 x 5.
  testing::Seen saved;
  saved.picture = testing::readPicture(file);
  EXPECT_EQ(saved.picture.width, 1280);
  EXPECT_EQ(saved.picture.height, 1000);
  EXPECT_TRUE(samePicture(saved, enlarged(title, 2, 5), folder_, "screenshot"));
  // The title tells of it for a while, then is what it was again (F1 not
  // pressed yet); the game itself went on waiting at its prompt.
  const std::string before = "Grendara - F1: keys";
  EXPECT_EQ(game.waitForTitle(15, [&](const std::string& t) { return t == before; }), before);
  EXPECT_TRUE(samePicture(game.showing(title), title, folder_, "title-after"));
  EXPECT_EQ(game.close(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WindowScreenshot,
    ::testing::Values(ScreenshotFolder{"the pictures folder named by XDG_PICTURES_DIR", "pictures",
                                       "home", "pictures"},
                      ScreenshotFolder{"Pictures in HOME when no pictures folder is named", "",
                                       "home", "home/Pictures"}),
    testing::ByWhat());

struct Closing {
  const char* what;
  std::string keys;  // typed before the window is closed
  bool inPlay;       // else at the title's prompt
};

void PrintTo(const Closing& c, std::ostream* os) {
  *os << c.what;
}

class WindowClosed : public WindowPlayerTest, public ::testing::WithParamInterface<Closing> {};

// "Ammo:" in the first status line: the game is in play.
bool showsPlay(const Picture& window, const Picture& play) {
  for (int y = 152; y < 160; ++y)
    for (int x = 152; x < 192; ++x)
      if (window.at(x, y) != play.at(x, y)) return false;
  return true;
}

TEST_P(WindowClosed, AltF4EndsTheGameWithStatusZero) {
  const Closing& c = GetParam();
  const auto title = headlessPicture("");
  const auto play = headlessPicture(testing::kToPlay);
  GameWindow game(desktop(), folder_, testing::kAtTen);
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(samePicture(game.showing(title), title, folder_, "title"));
  game.type(c.keys);
  if (c.inPlay) {
    ASSERT_TRUE(game.waitForWindow(20, [&](const WindowPicture& w) {
      return showsPlay(testing::unscale(w, play.width, play.height), play);
    })) << "no play after the menu";
  }
  game.press({"alt+F4"});
  EXPECT_EQ(game.waitForEnd(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowClosed,
                         ::testing::Values(Closing{"at the title's prompt", "", false},
                                           Closing{"in play, where the game polls the keys",
                                                   testing::kToPlay, true}),
                         testing::ByWhat());

}  // namespace
}  // namespace grendara

#endif
