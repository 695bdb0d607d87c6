// The window's sound as a player meets it: muted, nothing opens a sound
// output at all; without a sound device or with a soundfont that is missing
// or broken, one line says so and the game plays on in silence; a soundfont
// removed, cut short or written over during the game never ends it.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "platform/settings/preferences.h"
#include "support/replay.h"
#include "support/run_game.h"
#include "support/x_server.h"

namespace grendara {
namespace {

using GameRun = testing::Run;
using testing::runGame;
using testing::XServer;

// Only the lines the game wrote: SDL's disk driver announces itself on every open.
std::string withoutDiskDriverLines(const std::string& text) {
  std::string errors;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("CRITICAL: ", 0) != 0) errors += line + "\n";
  return errors;
}

// The window's environment with SDL's "disk" driver, writing to `audio`, as
// the only sound output: the sound servers and ALSA's devices are out of reach.
std::vector<std::string> diskAudioOnly(const std::filesystem::path& dir,
                                       const std::filesystem::path& audio) {
  const std::string noAlsa = (dir / "alsa.conf").string();
  std::ofstream(noAlsa) << "";
  return {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk",
          "SDL_DISKAUDIOFILE=" + audio.string(), "PULSE_SERVER=unix:/nonexistent",
          "ALSA_CONFIG_PATH=" + noAlsa};
}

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
    audio_ = keysRun.dir / "audio.raw";
    std::vector<std::string> env = diskAudioOnly(keysRun.dir, audio_);
    for (const std::string& e : environment) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
      env.push_back(e);
    }
    args.insert(args.begin(), {"--keys", (keysRun.dir / "keys.txt").string(), "--clock", "36000",
                               "--trace", (keysRun.dir / "trace.jsonl").string()});
    GameRun run = runGame("", args, false, nullptr, env);
    run.dir = keysRun.dir;
    run.errors = withoutDiskDriverLines(run.errors);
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

// The beep plays at the music's level: without music (no soundfont) the
// range's beep alone opens the sound output; muted, or at volume 0, it does not.
TEST_F(WindowSoundTest, MutedOrAtVolumeZeroTheRangeDoesNotBeep) {
  const std::vector<std::string> noMusic{"--soundfont", "/nonexistent/none.sf2"};
  const GameRun beeped = play(kBeepAtTheRange, noMusic);
  ASSERT_EQ(beeped.status, 0) << beeped.errors;
  EXPECT_TRUE(soundOpened()) << "the range's beep should have opened the sound output";
  for (const char* quiet : {"--mute", "--volume=0"}) {
    std::vector<std::string> args = noMusic;
    args.push_back(quiet);
    const GameRun run = play(kBeepAtTheRange, args);
    ASSERT_EQ(run.status, 0) << quiet << ": " << run.errors;
    EXPECT_FALSE(soundOpened()) << quiet;
    EXPECT_EQ(testing::slurp(run.dir / "trace.jsonl"), testing::slurp(beeped.dir / "trace.jsonl"))
        << quiet;
  }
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

// FluidSynth reads the samples from the soundfont long after it opened it,
// as the tracks' instruments need them: the soundfont removed (its package
// taken away), cut short or written over in the middle of a track, the game
// plays on through two changes of track (two saves at the store each stop
// the music and start a new track) and quits as ever. Removed, the music
// goes on from the file as it was; changed in place, it stops with one line.
TEST(WindowSoundfont, ChangedUnderTheGameTheMusicNeverEndsTheGame) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  const std::string installed = defaultSoundfont();
  if (!std::filesystem::is_regular_file(installed)) GTEST_SKIP() << "no soundfont installed";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> change;
    std::string says;  // the line, after the soundfont's path; empty for none
  } cases[] = {
      {"removed", [](const auto& font) { std::filesystem::remove(font); }, ""},
      {"cut short", [](const auto& font) { std::filesystem::resize_file(font, 100000); },
       " changed while the game ran"},
      {"written over in place",
       [](const auto& font) {
         const auto size = std::filesystem::file_size(font);
         std::fstream out(font, std::ios::binary | std::ios::in | std::ios::out);
         const std::string block(1 << 20, 'x');
         for (std::uintmax_t at = 0; at < size; at += block.size())
           out.write(block.data(), static_cast<std::streamsize>(
                                       std::min<std::uintmax_t>(block.size(), size - at)));
       },
       " changed while the game ran"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    // The script starts the game and its first track; the keys typed later
    // come once the soundfont has changed.
    const GameRun run = testing::prepareRun(testing::kToPlay + "\\i");
    const auto font = run.dir / "font.sf2", audio = run.dir / "audio.raw";
    std::filesystem::copy_file(installed, font);
    const pid_t game = testing::spawnProgram(
        {GRENDARA_BINARY, "--keys", (run.dir / "keys.txt").string(), "--clock", "36000",
         "--soundfont", font.string(), "--trace", run.trace().string()},
        testing::childEnvironment(diskAudioOnly(run.dir, audio), x.display().c_str()), "/dev/null",
        (run.dir / "stderr.txt").string());
    ASSERT_NE(game, 0);
    const std::string window = x.findWindow("Grendara", 20);
    ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
    // A second of the first track played: its instruments are loaded.
    for (int i = 0; i < 200 && (!std::filesystem::exists(audio) ||
                                std::filesystem::file_size(audio) < 4 * 44100);
         ++i)
      x.pause(0.05);
    ASSERT_GE(std::filesystem::file_size(audio), 4u * 44100) << "the music did not play";
    c.change(font);
    x.focus(window);
    for (const char* save : {"a.sav", "b.sav"}) {
      const auto file = run.dir / save;
      x.type(std::string(save[0] == 'a' ? "f666" : "6") + "S\n" + file.string() + "\n\n");
      for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i) x.pause(0.05);
      ASSERT_TRUE(std::filesystem::exists(file)) << "the game stopped at the save to " << save;
    }
    x.pause(1.0);
    x.type("xy\n\n");
    ASSERT_EQ(testing::waitForExit(game, 20), 0) << testing::slurp(run.dir / "stderr.txt");
    const std::string errors = withoutDiskDriverLines(testing::slurp(run.dir / "stderr.txt"));
    EXPECT_EQ(errors, c.says.empty() ? ""
                                     : "grendara: the music stops: the soundfont " + font.string() +
                                           c.says + "\n");
  }
}

// The loudness (root mean square) of the 16-bit samples of `file` from byte
// `from` to byte `to`.
double rms(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t to) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{3}));
  std::vector<std::int16_t> samples((to - from) / 2);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
  double sum = 0;
  for (const std::int16_t v : samples) sum += double(v) * v;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// The sound keys in play, the music going out through SDL's disk driver: F9
// five times halves the volume (a quarter of the loudness), F8 mutes and F8
// again brings it back, F10 to full; none of them is the game's, so the
// recording holds the script's keys alone and replays to the window's game.
TEST(WindowSoundKeys, F8MutesAndF9AndF10StepTheVolumeWithoutTheGameSeeingThem) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::is_regular_file(defaultSoundfont())) GTEST_SKIP() << "no soundfont";
  XServer x;
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  const GameRun run = testing::prepareRun(testing::kToPlay + "\\i");
  const auto audio = run.dir / "audio.raw", recording = run.dir / "window.keys";
  const pid_t game = testing::spawnProgram(
      {GRENDARA_BINARY, "--keys", (run.dir / "keys.txt").string(), "--clock", "36000", "--record",
       recording.string(), "--dump-state", run.state().string()},
      testing::childEnvironment(diskAudioOnly(run.dir, audio), x.display().c_str()), "/dev/null",
      (run.dir / "stderr.txt").string());
  ASSERT_NE(game, 0);
  const std::string window = x.findWindow("Grendara", 20);
  ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
  auto size = [&] {
    return std::filesystem::exists(audio) ? std::filesystem::file_size(audio) : 0;
  };
  // Two seconds of the track first: its instruments are loaded.
  for (int i = 0; i < 200 && size() < 8 * 44100; ++i) x.pause(0.05);
  ASSERT_GE(size(), 8u * 44100) << "the music did not play";
  // The loudness of the next second and a half of music.
  auto loudness = [&] {
    x.pause(0.5);  // what was buffered at the old level has gone out
    const auto from = size();
    x.pause(1.5);
    return rms(audio, from, size());
  };
  x.focus(window);
  const double full = loudness();
  ASSERT_GT(full, 100) << "the music is too quiet to measure";
  x.press({"F9", "F9", "F9", "F9", "F9"});
  const double half = loudness();
  x.press({"F8"});
  const double muted = loudness();
  x.press({"F8", "F10", "F10", "F10", "F10", "F10"});
  const double again = loudness();
  EXPECT_LT(half, full * 0.6) << "at 50% the music is a quarter as loud";
  EXPECT_GT(half, full * 0.05);
  EXPECT_LT(muted, 1.0);
  EXPECT_GT(again, full * 0.4) << "back at 100% after F8 and F10";
  x.type("xy\n\n");
  ASSERT_EQ(testing::waitForExit(game, 20), 0) << testing::slurp(run.dir / "stderr.txt");

  // The game took the script's keys and the quit: nothing of the sound keys.
  std::string keys = testing::slurp(recording);
  keys = std::regex_replace(keys, std::regex(R"(\\[pct]\{[0-9.]+\}|\\[sf]\{[0-9]+\}|\\\n)"), "");
  EXPECT_EQ(keys, "\n1\nxy\n\n");
  const GameRun replayed = testing::replay(recording);
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(testing::slurp(replayed.state()), testing::slurp(run.state()));
}

// Muted from the start nothing of the sound opens; F8 opens it then, and the
// track the game started plays.
TEST(WindowSoundKeys, MutedFromTheStartF8OpensTheMusicThen) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (testing::onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::is_regular_file(defaultSoundfont())) GTEST_SKIP() << "no soundfont";
  XServer x;
  ASSERT_TRUE(x.running()) << "Xvfb did not start";
  const GameRun run = testing::prepareRun(testing::kToPlay + "\\i");
  const auto audio = run.dir / "audio.raw";
  const pid_t game = testing::spawnProgram(
      {GRENDARA_BINARY, "--keys", (run.dir / "keys.txt").string(), "--clock", "36000", "--mute"},
      testing::childEnvironment(diskAudioOnly(run.dir, audio), x.display().c_str()), "/dev/null",
      (run.dir / "stderr.txt").string());
  ASSERT_NE(game, 0);
  const std::string window = x.findWindow("Grendara", 20);
  ASSERT_FALSE(window.empty()) << testing::slurp(run.dir / "stderr.txt");
  x.pause(2);
  EXPECT_FALSE(std::filesystem::exists(audio)) << "muted, a sound output opened";
  x.focus(window);
  x.press({"F8"});
  auto size = [&] {
    return std::filesystem::exists(audio) ? std::filesystem::file_size(audio) : 0;
  };
  for (int i = 0; i < 200 && size() < 8 * 44100; ++i) x.pause(0.05);
  ASSERT_GE(size(), 8u * 44100) << "no music after F8";
  const auto from = size();
  x.pause(1);
  EXPECT_GT(rms(audio, from, size()), 100) << "the track is silent";
  x.type("xy\n\n");
  EXPECT_EQ(testing::waitForExit(game, 20), 0) << testing::slurp(run.dir / "stderr.txt");
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
