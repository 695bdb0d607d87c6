// F1's keys overlay, met as a player meets it on a desktop with a window
// manager: the title tells of it until it is first opened, it shows over the
// picture with the game still (no keys taken, no time at the prompt), F1 or
// Escape closes it, and neither F1 nor that Escape is ever the game's.
#include <gtest/gtest.h>

#if defined(GRENDARA_HAVE_WINDOW) && defined(GRENDARA_HAVE_X11)

#include <chrono>
#include <regex>

#include "support/game_window.h"

namespace grendara {
namespace {

using testing::GameWindow;
using testing::Picture;
using testing::samePicture;
using testing::WindowPicture;
using testing::WindowPlayerTest;

using WindowKeysHelp = WindowPlayerTest;

// The overlay's white on blue over most of the middle of the picture, the
// game's own picture at its sides: a box of text, never the game drawn anew.
bool showsKeys(const Picture& shown, const Picture& game) {
  long blue = 0, white = 0;
  for (int y = 0; y < game.height; ++y)
    for (int x = 0; x < game.width; ++x) {
      const auto c = shown.at(x, y);
      const bool inBox = std::abs(x - game.width / 2) <= 160;
      if (!inBox && c != game.at(x, y)) return false;
      if (!inBox) continue;
      if (c[0] == 0 && c[1] == 0 && c[2] == 170) ++blue;
      if (c[0] == 255 && c[1] == 255 && c[2] == 255) ++white;
    }
  // About 300 x 180 pixels of box, a fifth of them the letters' ink.
  return blue > 30000 && white > 3000;
}

// The seconds a recording's prompts waited, as its \t{S} say.
double promptSeconds(const std::string& script) {
  double seconds = 0;
  const std::regex wait(R"(\\t\{([0-9.]+)\})");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), wait);
       it != std::sregex_iterator(); ++it)
    seconds += std::stod((*it)[1].str());
  return seconds;
}

// At the title (a prompt) the overlay stays up three seconds: an Enter typed
// meanwhile is not the game's, Escape closes it and is not the game's either,
// and the prompt's time has none of those seconds. At the menu F1 opens and
// closes it. The recording holds no Escape and replays to the window's game.
TEST_F(WindowKeysHelp, F1ShowsTheKeysOverTheStillGameUntilF1OrEscapeClosesIt) {
  const auto title = headlessPicture("");
  const auto menu = headlessPicture("\n");
  std::vector<std::string> args = recorded();
  args.insert(args.end(), {"--dump-state", (folder_ / "window-state.json").string()});
  GameWindow game(desktop(), folder_, args);
  // The title's prompt began after this.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(game.opened()) << game.errors();
  EXPECT_EQ(game.waitForTitle(10, [](const std::string& t) { return t == "Grendara - F1: keys"; }),
            "Grendara - F1: keys");
  ASSERT_TRUE(game.showing(title).settled) << "no title";

  game.press({"F1"});
  auto keysOver = [&](const Picture& under) {
    return [&under](const WindowPicture& w) {
      return showsKeys(testing::unscale(w, under.width, under.height), under);
    };
  };
  const auto shown = game.waitForWindow(10, keysOver(title));
  ASSERT_TRUE(shown) << "no keys over the title after F1";
  EXPECT_EQ(game.waitForTitle(10, [](const std::string& t) { return t == "Grendara"; }),
            "Grendara");
  game.type("\n");  // not taken while the keys show
  testing::XServer::pause(3);
  EXPECT_TRUE(game.waitForWindow(2, keysOver(title))) << "the keys went away by themselves";
  game.press({"Escape"});
  EXPECT_TRUE(samePicture(game.showing(title), title, folder_, "title-after-escape"));
  const double atTitle =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  game.type("\n");
  ASSERT_TRUE(samePicture(game.showing(menu), menu, folder_, "menu"));

  game.press({"F1"});
  EXPECT_TRUE(game.waitForWindow(10, keysOver(menu))) << "no keys over the menu after F1";
  game.press({"F1"});
  EXPECT_TRUE(samePicture(game.showing(menu), menu, folder_, "menu-after-f1"));
  EXPECT_EQ(game.close(), 0) << game.errors();

  const std::string script = testing::slurp(recording());
  EXPECT_EQ(script.find("\\e"), std::string::npos) << script;
  // The title's prompt counted only the time without the keys over it.
  EXPECT_LT(promptSeconds(script), atTitle - 3) << script;
  const testing::Run replayed = replay();
  EXPECT_EQ(testing::slurp(replayed.state()), testing::slurp(folder_ / "window-state.json"));
  EXPECT_EQ(testing::readPicture(replayed.shot()), menu);
}

}  // namespace
}  // namespace grendara

#endif
