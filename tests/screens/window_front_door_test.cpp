// The screens before play in a real window, typed into from outside as a
// player types: Enter at the title, the preview from the menu, then play;
// the window and its 4:3 picture (scale = fit) keep their shape through every mode.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include "support/x_server.h"

namespace grendara {
namespace {

using testing::WindowPicture;
using testing::XServer;

constexpr std::uint32_t kGreen = 0x00AA00, kLightBlue = 0x5555FF, kWhite = 0xFFFFFF;

TEST(WindowFrontDoor, EnterThreeEnterAndOneEnterLeadThroughThePreviewToPlay) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  XServer x;
  ASSERT_TRUE(x.running()) << "Xvfb did not start";

  testing::Run run = testing::prepareRun("");
  // Stretched to fill 4:3, every mode takes the same place.
  std::vector<std::string> args{GRENDARA_BINARY, "--scale", "fit"};
  const auto outputs = testing::outputArguments(run);
  args.insert(args.end(), outputs.begin(), outputs.end());
  // The desktop's libraries keep some memory to the end; the game's own
  // leaks are watched in the headless runs.
  const pid_t game = testing::spawnProgram(
      args, testing::childEnvironment({"ASAN_OPTIONS=detect_leaks=0"}, x.display().c_str()),
      "/dev/null", (run.dir / "stderr.txt").string());
  ASSERT_NE(game, 0);
  const std::string window = x.findWindow("Grendara", 20);
  ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
  x.focus(window);
  const std::string size = x.windowSize(window);

  // The title's red name, then the menu's white lines at the top left.
  ASSERT_TRUE(x.waitFor(window, 10, [](const WindowPicture& p) { return p.share(0xAA0000) > 0; }));
  x.press({"Return"});
  const auto menu = x.waitFor(window, 10, [](const WindowPicture& p) {
    const auto text = p.boundsOf(kWhite);
    return text && text->y2 < p.height / 3 && text->x1 < 10;
  });
  ASSERT_TRUE(menu) << "no menu after Enter at the title";
  EXPECT_EQ(x.windowSize(window), size);

  // The preview's hero stands on a screen all green: the whole picture.
  x.press({"3", "Return"});
  const auto hero =
      x.waitFor(window, 20, [](const WindowPicture& p) { return p.share(kGreen) > 0.8; });
  ASSERT_TRUE(hero) << "no preview after 3";
  const auto previewBox = hero->boundsOf(kGreen);
  EXPECT_EQ(x.windowSize(window), size);

  // Typed during the preview, the keys wait for the menu, which starts play.
  x.press({"1", "Return"});
  const auto play = x.waitFor(window, 30, [](const WindowPicture& p) {
    return p.at(p.width / 2, p.height / 20) == kLightBlue;
  });
  ASSERT_TRUE(play) << "no play after the preview";
  EXPECT_EQ(x.windowSize(window), size);
  // The sky spans the picture's full width, as the green did, and both
  // pictures are the PC monitor's 4:3.
  const auto sky = play->boundsOf(kLightBlue);
  ASSERT_TRUE(previewBox && sky);
  EXPECT_EQ(sky->x1, previewBox->x1);
  EXPECT_EQ(sky->x2, previewBox->x2);
  EXPECT_EQ(sky->y1, previewBox->y1);
  const int width = previewBox->x2 - previewBox->x1 + 1,
            height = previewBox->y2 - previewBox->y1 + 1;
  EXPECT_NEAR(static_cast<double>(width) / height, 4.0 / 3.0, 0.01);

  // Quit: the question, y, and Enter after the credits.
  x.press({"x", "y", "Return"});
  x.pause(0.5);
  x.press({"Return"});
  EXPECT_EQ(testing::waitForExit(game, 20), 0) << testing::slurp(run.dir / "stderr.txt");
  const std::string state = testing::slurp(run.state());
  EXPECT_EQ(testing::jsonNumber(state, "mapX"), 45);
  EXPECT_NE(state.find("\"quitAnswer\":\"y\""), std::string::npos) << state;
  EXPECT_EQ(testing::slurp(run.trace()).rfind("{\"turn\":1,", 0), 0u);
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
