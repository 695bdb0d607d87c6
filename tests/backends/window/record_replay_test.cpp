// A game played in the window from outside, as a player types it, recorded
// with --record: played back headless from the recording it is the very same
// game, turn for turn, to the last picture.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include "support/replay.h"
#include "support/x_server.h"

namespace grendara {
namespace {

using testing::XServer;

// One thing the player does: keys pressed (X key names) this many
// milliseconds apart, then a pause of this many seconds.
struct Typing {
  std::vector<std::string> keys;
  int apartMillis;
  double pauseAfter;
};

struct Session {
  const char* what;
  std::string script;  // played first with --keys, when there is one
  std::vector<std::string> options;
  std::vector<Typing> typing;
  bool closeAtTheEnd;  // else the game ends itself
};

void type(const XServer& x, const Typing& t) {
  std::vector<std::string> args{"key", "--delay", std::to_string(t.apartMillis)};
  args.insert(args.end(), t.keys.begin(), t.keys.end());
  x.run("xdotool", args);
  x.pause(t.pauseAfter);
}

#ifdef GRENDARA_HAVE_X11
constexpr bool kCanCloseTheWindow = true;
#else
constexpr bool kCanCloseTheWindow = false;
#endif

const Typing kTitleAndMenu[] = {{{"Return"}, 50, 0.5}, {{"1", "Return"}, 80, 1.0}};

TEST(WindowRecording, ASessionTypedIntoTheWindowReplaysHeadlessToTheVeryGame) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  XServer x;
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  const Session sessions[] = {
      {"a walk, shots with keys typed ahead, the cheat console and a quit",
       "",
       {},
       {kTitleAndMenu[0],
        kTitleAndMenu[1],
        {{"f", "6", "8", "2", "4"}, 150, 0.5},
        {{"space"}, 50, 1.6},  // the cooldown swallows the keys of five turns
        {{"asciitilde"}, 50, 0.4},
        {{"b", "i", "g", "space", "b", "l", "a", "s", "t", "Return"}, 40, 0.5},
        // A rocket, and while its rings draw thirty keys in a burst: they wait
        // in the buffer, which loses what comes when it is full.
        {{"space"}, 50, 0.0},
        {std::vector<std::string>(30, "f"), 3, 2.0},
        {{"asciitilde"}, 50, 0.4},
        {{"m", "e", "n", "d", "space", "u", "p", "Return"}, 60, 0.8},
        {{"x"}, 50, 0.4},
        {{"y", "Return"}, 80, 0.6},
        {{"Return"}, 50, 0.0}},
       false},
      {"the window closed at a prompt, at another speed without flashes and at noon",
       "",
       {"--speed", "200", "--no-flash", "--clock", "43200"},
       {kTitleAndMenu[0],
        kTitleAndMenu[1],
        {{"6", "6", "space"}, 120, 0.8},
        {{"asciitilde"}, 50, 0.3},
        {{"b", "i", "g"}, 60, 0.5}},
       true},
      {"a key script played first, with its pauses, then the player's keys",
       testing::kToPlay + "\\i6\\p{300}\\t{0.25}\\p{40}8\\i~\\t{0.5}mend\\t{0.001}up\n\\i",
       {},
       {{{"4", "4", "space"}, 150, 3.5},
        {{"asciitilde"}, 50, 0.3},
        {{"m", "e", "BackSpace", "Escape", "x"}, 60, 0.4}},
       true},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.what);
    if (s.closeAtTheEnd && !kCanCloseTheWindow) continue;
    const testing::Run run = testing::prepareRun(s.script);
    std::vector<std::string> args{GRENDARA_BINARY,
                                  "--record",
                                  (run.dir / "rec.keys").string(),
                                  "--dump-state",
                                  run.state().string(),
                                  "--screenshot",
                                  run.shot().string(),
                                  "--trace",
                                  run.trace().string()};
    args.insert(args.end(), s.options.begin(), s.options.end());
    if (!s.script.empty()) args.insert(args.end(), {"--keys", (run.dir / "keys.txt").string()});
    const pid_t game = testing::spawnProgram(
        args,
        // The desktop's libraries keep some memory to the end; the game's
        // own leaks are watched in the headless runs.
        testing::childEnvironment({"ASAN_OPTIONS=detect_leaks=0"}, x.display().c_str()),
        "/dev/null", (run.dir / "stderr.txt").string());
    ASSERT_NE(game, 0);
    const std::string window = x.findWindow("Grendara", 20);
    ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
    x.focus(window);
    for (const Typing& t : s.typing) type(x, t);
#ifdef GRENDARA_HAVE_X11
    if (s.closeAtTheEnd) x.close(window);
#endif
    ASSERT_EQ(testing::waitForExit(game, 30), 0) << testing::slurp(run.dir / "stderr.txt");

    const testing::Run again = testing::replay(run.dir / "rec.keys");
    ASSERT_EQ(again.status, 0) << again.errors;
    testing::expectSameGame(run, again);
  }
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
