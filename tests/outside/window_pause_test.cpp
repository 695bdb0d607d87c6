// The window's pause, met as a player meets it on a desktop with a window
// manager: minimised, or paused by its key, the game stands still, the
// "Paused" notice shows over the picture but never in the game's own, and the
// recording of a game with pauses in it replays headless to the very game.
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

using WindowPause = WindowPlayerTest;

// The game time a recording's polls took, in microseconds at speed `speed`:
// each poll is 50 microseconds of game time at speed 100.
double pollMicros(const std::string& script, int speed) {
  double polls = 0;
  const std::regex run(R"(\\p(\{(\d+)\})?)");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), run);
       it != std::sregex_iterator(); ++it)
    polls += (*it)[2].matched ? std::stod((*it)[2].str()) : 1;
  return polls * 50 * 100 / speed;
}

// The notice's white on blue in the middle of the picture, and nothing of it
// elsewhere: the rest is the game's own picture.
bool showsNotice(const Picture& shown, const Picture& game) {
  long differ = 0, outside = 0;
  for (int y = 0; y < game.height; ++y)
    for (int x = 0; x < game.width; ++x) {
      if (shown.at(x, y) == game.at(x, y)) continue;
      ++differ;
      if (std::abs(x - game.width / 2) > 40 || std::abs(y - game.height / 2) > 12) ++outside;
    }
  const auto centre = shown.at(game.width / 2 - 30, game.height / 2);
  return differ > 200 && outside == 0 && centre[0] == 0 && centre[1] == 0 && centre[2] == 170;
}

// Minimised in the forest for longer than its bears need to kill a player
// (at four times the pace, 8 s are half a minute of play), the game stood
// still: its clock moved on only for the play around the pause, so the bears
// had only those few turns, and the player lives. The recording, which holds
// nothing of the pause, replays to the same state and picture.
TEST_F(WindowPause, MinimisedTheForestStandsStillAndTheRecordingReplaysTheSameGame) {
  constexpr int kSpeed = 400;
  const auto title = headlessPicture("");
  std::vector<std::string> args = recorded();
  args.insert(args.end(), {"--speed", std::to_string(kSpeed), "--dump-state",
                           (folder_ / "window-state.json").string()});
  GameWindow game(desktop(), folder_, args);
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(game.showing(title).settled) << "no title";
  const auto started = std::chrono::steady_clock::now();
  game.type(testing::kToPlay + "888888");
  testing::XServer::pause(0.5);
  desktop().run("xdotool", {"windowminimize", "--sync", game.id()});
  testing::XServer::pause(8);
  desktop().run("xdotool", {"windowactivate", "--sync", game.id()});
  game.type("~");
  const auto prompt = game.atPrompt(testing::kPlayWidth, testing::kPlayHeight, testing::kCheatRow);
  const double played =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_TRUE(prompt.settled) << "no cheat console after the pause";
  EXPECT_EQ(game.close(), 0) << game.errors();

  const std::string script = testing::slurp(recording());
  // Game time passed only while the window was there to play in.
  EXPECT_LT(pollMicros(script, kSpeed) / 1e6, played - 8 + 1) << script;
  const std::string state = testing::slurp(folder_ / "window-state.json");
  EXPECT_GT(testing::jsonNumber(state, "health"), 0) << state;
  EXPECT_EQ(testing::jsonNumber(state, "mapY"), 25);
  const testing::Run replayed = replay();
  EXPECT_EQ(testing::slurp(replayed.state()), state);
  EXPECT_TRUE(samePicture(prompt, testing::readPicture(replayed.shot()), folder_, "replayed"));
}

// The Pause key pauses at the title and, pressed again, lets the game go on;
// the notice shows in the window while F12's screenshot and the game's own
// --screenshot are the game's picture alone. Keys typed while paused are not
// the game's: the title still waits after them.
TEST_F(WindowPause, ThePauseKeyTwiceShowsTheNoticeOnlyInTheWindow) {
  const auto title = headlessPicture("");
  const auto menu = headlessPicture("\n");
  std::filesystem::create_directories(folder_ / "pictures");
  std::vector<std::string> args = recorded();
  args.insert(args.end(), {"--screenshot", (folder_ / "end.png").string()});
  GameWindow game(desktop(), folder_, args,
                  {"XDG_PICTURES_DIR=" + (folder_ / "pictures").string()});
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(game.showing(title).settled) << "no title";

  game.press({"Pause"});
  auto showing = [&](const WindowPicture& w) {
    return showsNotice(testing::unscale(w, title.width, title.height), title);
  };
  ASSERT_TRUE(game.waitForWindow(10, showing)) << "no notice after the Pause key";
  game.type("\n");  // not taken while paused
  // F12 while paused: the game's picture as the player sees it (the title at
  // 2 x 5), without the notice.
  game.press({"F12"});
  const std::string told = "Grendara - screenshot saved to ";
  const std::string said =
      game.waitForTitle(10, [&](const std::string& t) { return t.rfind(told, 0) == 0; });
  ASSERT_EQ(said.rfind(told, 0), 0u) << "the title is '" << said << "'";
  EXPECT_EQ(testing::readPicture(said.substr(told.size())), testing::enlarged(title, 2, 5));
  EXPECT_TRUE(game.waitForWindow(5, showing)) << "the notice went away while paused";

  game.press({"Pause"});
  EXPECT_TRUE(samePicture(game.showing(title), title, folder_, "title-after-pause"));
  game.type("\n");
  EXPECT_TRUE(samePicture(game.showing(menu), menu, folder_, "menu"));
  EXPECT_EQ(game.close(), 0) << game.errors();
  EXPECT_EQ(testing::readPicture(folder_ / "end.png"), menu);

  // The replay, and its --screenshot, are the game's picture without the notice.
  const testing::Run replayed = replay();
  EXPECT_EQ(testing::readPicture(replayed.shot()), menu);
}

// Paused, then closed: the run's --screenshot is the game's own picture.
TEST_F(WindowPause, ClosedWhilePausedTheScreenshotHasNoNotice) {
  const auto title = headlessPicture("");
  GameWindow game(desktop(), folder_,
                  {"--clock", "36000", "--screenshot", (folder_ / "end.png").string()});
  ASSERT_TRUE(game.opened()) << game.errors();
  ASSERT_TRUE(game.showing(title).settled) << "no title";
  game.press({"Pause"});
  ASSERT_TRUE(game.waitForWindow(10, [&](const WindowPicture& w) {
    return showsNotice(testing::unscale(w, title.width, title.height), title);
  })) << "no notice after the Pause key";
  EXPECT_EQ(game.close(), 0) << game.errors();
  EXPECT_EQ(testing::readPicture(folder_ / "end.png"), title);
}

}  // namespace
}  // namespace grendara

#endif
