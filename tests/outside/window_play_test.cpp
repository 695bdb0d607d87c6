// A player at a real window in play, where the game polls the keyboard
// without waiting and every random value comes from the clock: the window's
// game is recorded, and its picture at the cheat console's prompt is, pixel
// for pixel, the last picture of the headless replay of that recording.
#include <gtest/gtest.h>

#if defined(GRENDARA_HAVE_WINDOW) && defined(GRENDARA_HAVE_X11)

#include "support/case_name.h"
#include "support/game_window.h"

namespace grendara {
namespace {

using testing::GameWindow;
using testing::samePicture;
using testing::WindowPlayerTest;

class WindowPlay : public WindowPlayerTest {
 protected:
  // A game in the window at 10 a.m., recorded, past the title.
  std::unique_ptr<GameWindow> recordedGame() {
    auto game = std::make_unique<GameWindow>(desktop(), folder_, recorded());
    EXPECT_TRUE(game->opened()) << game->errors();
    if (game->opened()) {
      EXPECT_TRUE(game->showing(headlessPicture("")).settled) << "no title";
    }
    return game;
  }
  // Waits for the cheat console's prompt, closes the window, and holds the
  // picture at the prompt against the replay's.
  testing::Run atTheConsoleAsReplayed(GameWindow& game, const std::string& name) {
    const auto prompt =
        game.atPrompt(testing::kPlayWidth, testing::kPlayHeight, testing::kCheatRow);
    EXPECT_TRUE(prompt.settled) << "no cheat console";
    EXPECT_EQ(game.close(), 0) << game.errors();
    const testing::Run replay = this->replay();
    EXPECT_TRUE(samePicture(prompt, testing::readPicture(replay.shot()), folder_, name));
    return replay;
  }
};

TEST_F(WindowPlay, TheCheatConsolesPromptOverTheFirstSceneIsTheReplaysPicture) {
  auto game = recordedGame();
  ASSERT_TRUE(game->opened());
  game->type(testing::kToPlay + "~");
  atTheConsoleAsReplayed(*game, "console");
}

// Two cells north of home the forest begins, its trees scattered anew by the
// clock at each painting: there the shot goes off. Until the gun's delay
// after it has run out, keys do nothing: "~" is typed again until the
// console opens.
TEST_F(WindowPlay, AShotInTheForestAndThePictureAfterItsFlashAreTheReplays) {
  auto game = recordedGame();
  ASSERT_TRUE(game->opened());
  game->type(testing::kToPlay + "888888 ");
  testing::Seen console;
  for (int tries = 0; tries < 20 && !console.settled; ++tries) {
    game->type("~");
    console = game->atPrompt(testing::kPlayWidth, testing::kPlayHeight, testing::kCheatRow, 1);
  }
  const auto replay = atTheConsoleAsReplayed(*game, "after-the-shot");
  // The gun holds one round fewer: the shot was fired, in the forest.
  const std::string state = testing::slurp(replay.state());
  EXPECT_EQ(testing::jsonNumber(state, "ammo"), 6);
  EXPECT_EQ(testing::jsonNumber(state, "mapY"), 25);
}

struct Walk {
  const char* what;
  std::vector<std::string> keys;  // pressed by their X names
  int mapX, mapY;                 // the cell walked onto
};

void PrintTo(const Walk& w, std::ostream* os) {
  *os << w.what;
}

class WindowWalk : public WindowPlay, public ::testing::WithParamInterface<Walk> {};

TEST_P(WindowWalk, PushingTheCrosshairPastTheViewsEdgeShowsTheNextCellsLandscape) {
  const Walk& walk = GetParam();
  auto game = recordedGame();
  ASSERT_TRUE(game->opened());
  game->type(testing::kToPlay);
  game->press(walk.keys);
  game->type("~");
  const std::string state = testing::slurp(atTheConsoleAsReplayed(*game, "walked").state());
  EXPECT_EQ(testing::jsonNumber(state, "mapX"), walk.mapX);
  EXPECT_EQ(testing::jsonNumber(state, "mapY"), walk.mapY);
}

std::vector<std::string> times(int n, const std::string& key) {
  return std::vector<std::string>(static_cast<std::size_t>(n), key);
}

// From home (45,27) at the crosshair's step of 10 and 5 pixels: seven
// steps cross a side, three the top or the bottom. Home and its neighbours
// are plain, two bands the same on every painting; two cells north, the
// forest's trees fall where the clock puts them.
INSTANTIATE_TEST_SUITE_P(
    Edges, WindowWalk,
    ::testing::Values(Walk{"the right arrow seven times crosses east", times(7, "Right"), 46, 27},
                      Walk{"4 seven times crosses west", times(7, "4"), 44, 27},
                      Walk{"the up arrow three times crosses north", times(3, "Up"), 45, 26},
                      Walk{"2 three times crosses south", times(3, "2"), 45, 28},
                      Walk{"8 six times walks two cells north into the forest", times(6, "8"), 45,
                           25}),
    testing::ByWhat());

}  // namespace
}  // namespace grendara

#endif
