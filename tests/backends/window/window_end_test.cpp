// SIGTERM ends the game at once with status 0, whether it waits at a prompt or
// is in the middle of a long effect; so does closing the window, and so does
// losing the X server, which leaves every output and a whole recording.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <signal.h>

#include <chrono>

#include "support/replay.h"
#include "support/x_server.h"

namespace grendara {
namespace {

using testing::XServer;

// Each case starts its own game on one shared X server, brings it to the wanted moment with typed
// keys and a pause, then asks it to end. The exit status and the time from the request to the exit
// are checked apart, so a game that ends with 0 but too slowly still fails.
TEST(WindowEnd, SigtermOrClosingTheWindowEndsTheGameAtAPromptAndMidEffect) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  XServer x;
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  struct Case {
    const char* what;
    // Empty where the game should still be at the title: nothing is pressed then.
    std::vector<std::string> keys;  // typed before the end is asked for
    double wait;                    // seconds after them
    bool closeWindow;               // else SIGTERM
  } cases[] = {
      {"SIGTERM waiting at the title's prompt", {}, 0.5, false},
      {"SIGTERM in the middle of the preview", {"Return", "3", "Return"}, 2.0, false},
#ifdef GRENDARA_HAVE_X11
      {"the window closed at the title's prompt", {}, 0.5, true},
      {"the window closed in the middle of the preview", {"Return", "3", "Return"}, 2.0, true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty script is never handed to the game, which gets no `--keys`; the run serves for its
    // folder, where the error output goes.
    testing::Run run = testing::prepareRun("");
    const pid_t game = testing::spawnProgram(
        {GRENDARA_BINARY, "--clock", "36000"},
        testing::childEnvironment({"ASAN_OPTIONS=detect_leaks=0"}, x.display().c_str()),
        "/dev/null", (run.dir / "err").string());
    ASSERT_NE(game, 0);
    // The window being found shows that the game is up before it is told to end.
    const std::string window = x.findWindow("Grendara", 20);
    ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "err");
    x.focus(window);
    if (!c.keys.empty()) x.press(c.keys);
    x.pause(c.wait);
    // The cases that set closeWindow exist only with GRENDARA_HAVE_X11, so without it this branch
    // is empty and never taken.
    if (c.closeWindow) {
#ifdef GRENDARA_HAVE_X11
      x.close(window);
#endif
    } else {
      ::kill(game, SIGTERM);
    }
    // Read after the request has gone out, so the time spent in sending it does not count.
    const auto told = std::chrono::steady_clock::now();
    EXPECT_EQ(testing::waitForExit(game, 10), 0) << testing::slurp(run.dir / "err");
    // Tighter than the 10 given to waitForExit, so a slow but proper exit is reported as slow.
    EXPECT_LT(std::chrono::steady_clock::now() - told, std::chrono::seconds(3));
  }
}

#ifdef GRENDARA_HAVE_X11
TEST(WindowEnd, LosingTheDisplayEndsTheRunAsAClosedWindowDoesWithEveryOutputWritten) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> keys;  // typed into the window before the server is killed
  } cases[] = {
      {"at the title's prompt", "", {"Return"}},
      {"while turns pass, after a script and typed keys", testing::kToPlay + "f6\\i", {"8", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case, since the case before killed its own.
    XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const testing::Run run = testing::prepareRun(c.script);
    std::vector<std::string> args{GRENDARA_BINARY, "--mute",
                                  "--clock",       "36000",
                                  "--record",      (run.dir / "rec.keys").string(),
                                  "--dump-state",  run.state().string(),
                                  "--screenshot",  run.shot().string(),
                                  "--trace",       run.trace().string()};
    // Without a script the game is played by the typed keys alone.
    if (!c.script.empty()) args.insert(args.end(), {"--keys", (run.dir / "keys.txt").string()});
    const pid_t game = testing::spawnProgram(
        args, testing::childEnvironment({"ASAN_OPTIONS=detect_leaks=0"}, x.display().c_str()),
        "/dev/null", (run.dir / "stderr.txt").string());
    ASSERT_NE(game, 0);
    const std::string window = x.findWindow("Grendara", 20);
    ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
    x.focus(window);
    x.press(c.keys);
    // Time for the typed keys to be played and recorded before the server goes.
    x.pause(1.0);
    x.kill();
    ASSERT_EQ(testing::waitForExit(game, 10), 0) << testing::slurp(run.dir / "stderr.txt");
    // The whole error output is compared, so an extra line from a library fails too.
    EXPECT_EQ(testing::slurp(run.dir / "stderr.txt"),
              "grendara: the display went away; the game ends\n");

    // The replay needs no display of the lost one: it plays the recording again, and its outputs
    // must match those the interrupted run left.
    const testing::Run again = testing::replay(run.dir / "rec.keys");
    ASSERT_EQ(again.status, 0) << again.errors;
    testing::expectSameGame(run, again);
  }
}
#endif

}  // namespace
}  // namespace grendara

#endif
