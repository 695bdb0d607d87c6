// The window's sound as a player meets it: muted, nothing opens a sound
// output at all; without a sound device or with a soundfont that is missing
// or broken, one line says so and the game plays on in silence.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_game.h"

namespace grendara {
namespace {

using GameRun = testing::Run;
using testing::runGame;

// A few idle turns, then quit: the script ends the window's run by itself.
const std::string kIdleThenQuit = testing::kToPlay + "\\i\\i\\ixy\n\n";
// South three cells and east three onto the shooting range, a distance it has
// no lane for (the beep), then one it has, five shots and home; then quit.
const std::string kBeepAtTheRange =
    testing::kToPlay + "f222666" + "0\n" + "10\n" + "     " + "\n" + "\\ixy\n\n";

class WindowSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display to open a window on";
  }

  // A window run whose only sound output is SDL's "disk" driver writing to
  // audio.raw in the run's folder: the sound servers and ALSA's devices are
  // out of reach, so whatever the machine has, a sound opened shows there.
  // `extra` environment entries go on top.
  GameRun play(const std::string& keys, std::vector<std::string> args,
               std::vector<std::string> environment = {}) {
    GameRun keysRun = testing::prepareRun(keys);
    const std::string noAlsa = (keysRun.dir / "alsa.conf").string();
    std::ofstream(noAlsa) << "";
    audio_ = keysRun.dir / "audio.raw";
    std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk",
                                 "SDL_DISKAUDIOFILE=" + audio_.string(),
                                 "PULSE_SERVER=unix:/nonexistent", "ALSA_CONFIG_PATH=" + noAlsa};
    for (const std::string& e : environment) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
      env.push_back(e);
    }
    args.insert(args.begin(), {"--keys", (keysRun.dir / "keys.txt").string(), "--clock", "36000",
                               "--trace", (keysRun.dir / "trace.jsonl").string()});
    GameRun run = runGame("", args, false, nullptr, env);
    run.dir = keysRun.dir;
    // SDL's disk driver announces itself on every open: those lines are the test's own doing.
    std::string errors;
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("CRITICAL: ", 0) != 0) errors += line + "\n";
    run.errors = errors;
    return run;
  }
  bool soundOpened() const { return std::filesystem::exists(audio_); }

  std::filesystem::path audio_;
};

TEST_F(WindowSoundTest, MutedNoSynthesizerAndNoSoundOutputOpenAtAll) {
  const GameRun heard = play(kIdleThenQuit, {});
  ASSERT_EQ(heard.status, 0) << heard.errors;
  EXPECT_EQ(heard.errors, "");
  ASSERT_TRUE(soundOpened()) << "the music should have played through SDL's disk driver";

  const auto settings = testing::prepareRun("").dir;
  std::filesystem::create_directories(settings / "grendara");
  std::ofstream(settings / "grendara" / "settings") << "mute = yes\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> environment;
  } cases[] = {
      {"--mute", {"--mute"}, {}},
      {"mute in the settings file", {}, {"XDG_CONFIG_HOME=" + settings.string()}},
      {"volume 0 plays no music", {"--volume", "0"}, {}},
  };
  for (const Case& c : cases) {
    const GameRun run = play(kIdleThenQuit, c.args, c.environment);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << c.what;
    EXPECT_FALSE(soundOpened()) << c.what;
    EXPECT_EQ(testing::slurp(run.dir / "trace.jsonl"), testing::slurp(heard.dir / "trace.jsonl"))
        << c.what << ": the game played the same";
  }
}

TEST_F(WindowSoundTest, MutedTheRangeDoesNotBeepButAtVolumeZeroItDoes) {
  const GameRun beeped = play(kBeepAtTheRange, {"--volume", "0"});
  ASSERT_EQ(beeped.status, 0) << beeped.errors;
  EXPECT_TRUE(soundOpened()) << "the range's beep should have opened the sound output";
  const GameRun muted = play(kBeepAtTheRange, {"--mute"});
  ASSERT_EQ(muted.status, 0) << muted.errors;
  EXPECT_FALSE(soundOpened());
  EXPECT_EQ(testing::slurp(muted.dir / "trace.jsonl"), testing::slurp(beeped.dir / "trace.jsonl"));
}

TEST_F(WindowSoundTest, WithoutMusicOneLineSaysWhyAndTheGamePlaysOn) {
  const GameRun heard = play(kIdleThenQuit, {});
  ASSERT_EQ(heard.status, 0) << heard.errors;
  const auto dir = testing::prepareRun("").dir;
  const std::string broken = (dir / "broken.sf2").string();
  std::ofstream(broken, std::ios::binary) << std::string(4096, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string says;
  } cases[] = {
      {"no sound device", {}, {"SDL_AUDIODRIVER=none"}, "no music: no sound output opened"},
      {"a missing soundfont",
       {"--soundfont", (dir / "gone.sf2").string()},
       {},
       "no music: no soundfont at " + (dir / "gone.sf2").string()},
      {"a soundfont that is a folder",
       {"--soundfont", dir.string()},
       {},
       "it is a folder, not a file"},
      {"a broken soundfont", {"--soundfont", broken}, {}, "cannot read the soundfont " + broken},
  };
  for (const Case& c : cases) {
    const GameRun run = play(kIdleThenQuit, c.args, c.environment);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
        << c.what << ": " << run.errors;
    EXPECT_EQ(run.errors.rfind("grendara: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(testing::slurp(run.dir / "trace.jsonl"), testing::slurp(heard.dir / "trace.jsonl"))
        << c.what << ": the game played the same";
  }
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
