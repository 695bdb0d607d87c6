// --record headless: a run recorded from its key script replays to the very
// same game, with the speed and flashes it was played with; a recording that
// cannot be written stops the run before it starts, or warns and plays on.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include "support/replay.h"

namespace grendara {
namespace {

using testing::kToPlay;
using testing::replay;
// Not Run: inside a test that names the test's own Run().
using GameRun = testing::Run;
using testing::runGame;
using testing::slurp;

long lines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

// Recorded: the run of `keys` (at ten in the morning unless told otherwise),
// leaving its recording as rec.keys in its folder.
GameRun recorded(const std::string& keys, const std::vector<std::string>& extra = {}) {
  const GameRun run = testing::prepareRun(keys);
  std::vector<std::string> args{GRENDARA_BINARY, "--headless", "--keys",
                                (run.dir / "keys.txt").string()};
  const auto outputs = testing::outputArguments(run);
  args.insert(args.end(), outputs.begin(), outputs.end());
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"--record", (run.dir / "rec.keys").string()});
  return testing::runProgram(run, args);
}

struct Game {
  const char* what;
  std::string keys;
  std::vector<std::string> options;
};

TEST(Recording, AHeadlessRunRecordedReplaysToTheVeryGame) {
  const Game games[] = {
      {"time at the prompts, a typed line taken back, the store and a shot",
       "\\t{1.5}\n\\t{0.25}1\\t{0.000123}\n\\i\\i f\\i666\\t{0.7}11\n\\i\\i~\\t{0.3}mend\\bx\\e"
       "\\t{0.001}mend up\n\\i\\i \\i\\ix\\t{2}yes\n\\i",
       {}},
      {"another speed, no flashes and another clock",
       kToPlay + "\\i\\i \\i\\i\\i~juice\n\\i \\i\\i",
       {"--speed", "150", "--no-flash", "--clock", "50000.5"}},
      {"a script's pauses between polls",
       kToPlay + "\\p{10}\\t{0.5}\\p{3}6\\t{0.0000005}\\i6\\i",
       {"--speed", "37"}},
  };
  for (const Game& g : games) {
    SCOPED_TRACE(g.what);
    const GameRun played = recorded(g.keys, g.options);
    ASSERT_EQ(played.status, 0) << played.errors;
    EXPECT_EQ(played.errors, "");
    const GameRun again = replay(played.dir / "rec.keys");
    ASSERT_EQ(again.status, 0) << again.errors;
    testing::expectSameGame(played, again);
    // And what the replay plays is the recording itself, nothing more.
    const GameRun twice =
        replay(played.dir / "rec.keys", {"--record", (again.dir / "r2").string()});
    EXPECT_EQ(twice.status, 0) << twice.errors;
    EXPECT_EQ(slurp(again.dir / "r2"), slurp(played.dir / "rec.keys"));
  }
}

TEST(Recording, AReplayRefusesACommandLineThatWouldMakeItAnotherGame) {
  const GameRun fast = recorded(kToPlay + "\\i6\\i", {"--speed", "150"});
  ASSERT_EQ(fast.status, 0) << fast.errors;
  const auto rec = fast.dir / "rec.keys";
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* says;
  } cases[] = {
      {{"--speed", "100"}, 2, "was played at --speed 150, not 100"},
      {{"--no-flash"}, 2, "was played without --no-flash"},
      {{"--clock", "50000"}, 2, "starts the clock at 36000, not at 50000"},
      {{"--speed", "150", "--clock", "36000"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const GameRun run = replay(rec, c.options);
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.status == 0) {
      testing::expectSameGame(fast, run);
    } else {
      EXPECT_EQ(lines(run.errors), 1) << run.errors;
      EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
      EXPECT_FALSE(std::filesystem::exists(run.state()));
    }
  }
}

TEST(Recording, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  GameRun run = testing::prepareRun(kToPlay + "\\i");
  const std::string script = slurp(run.dir / "keys.txt");
  struct Case {
    const char* what;
    std::filesystem::path where;
  } cases[] = {
      {"a folder that is not there", run.dir / "none" / "rec.keys"},
      {"a folder", run.dir},
      {"a device that takes nothing", "/dev/full"},
      {"the very script being played", run.dir / "keys.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(run.state());
    const GameRun failed = testing::runProgram(
        run, {GRENDARA_BINARY, "--headless", "--keys", (run.dir / "keys.txt").string(),
              "--dump-state", run.state().string(), "--record", c.where.string()});
    EXPECT_EQ(failed.status, 2) << failed.errors;
    EXPECT_EQ(lines(failed.errors), 1) << failed.errors;
    EXPECT_NE(failed.errors.find("cannot write the recording '" + c.where.string() + "'"),
              std::string::npos)
        << failed.errors;
    EXPECT_FALSE(std::filesystem::exists(run.state())) << "the game was played";
  }
  EXPECT_EQ(slurp(run.dir / "keys.txt"), script);
}

TEST(Recording, ARunThatCannotStartLeavesAnEarlierRecordingAsItWas) {
  GameRun run = testing::prepareRun("\\q");  // no script: an unknown escape
  const std::string earlier = "\\c{36000}\\s{100}\\f{0}\\\n\n1\n\\p{5}6\\\n";
  std::ofstream(run.dir / "earlier.keys") << earlier;
  const std::string record = (run.dir / "earlier.keys").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* display;
  } cases[] = {
      {"no display for the window", {GRENDARA_BINARY, "--record", record}, ""},
      {"a malformed key script",
       {GRENDARA_BINARY, "--headless", "--keys", (run.dir / "keys.txt").string(), "--record",
        record},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameRun failed = testing::runProgram(run, c.args, {}, c.display);
    EXPECT_EQ(failed.status, 2) << failed.errors;
    EXPECT_EQ(slurp(run.dir / "earlier.keys"), earlier);
  }
}

TEST(Recording, AWriteThatFailsInPlayIsOneWarningAndTheGamePlaysOn) {
  // Far more keys than the file may hold: the writes fail a few hundred keys in.
  const std::string keys = kToPlay + testing::repeat("<\\p{2}>\\p{2}", 1500) + "\\i";
  const GameRun plain = runGame(keys, {}, true);
  ASSERT_EQ(plain.status, 0) << plain.errors;

  GameRun run = testing::prepareRun(keys);
  // The limit and the ignored signal pass on to the game, which is then told
  // "file too large" by the write itself.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const GameRun played =
      testing::runProgram(run, {GRENDARA_BINARY, "--headless", "--keys",
                                (run.dir / "keys.txt").string(), "--clock", "36000", "--dump-state",
                                run.state().string(), "--record", (run.dir / "rec.keys").string()});
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(played.status, 1) << played.errors;
  EXPECT_EQ(lines(played.errors), 1) << played.errors;
  EXPECT_NE(played.errors.find("cannot write the recording"), std::string::npos) << played.errors;
  EXPECT_NE(played.errors.find("the game plays on"), std::string::npos) << played.errors;
  // The game went on to its end as it would have unrecorded.
  EXPECT_EQ(slurp(played.state()), slurp(plain.state()));
  EXPECT_LE(std::filesystem::file_size(run.dir / "rec.keys"), 4096u);
}

}  // namespace
}  // namespace grendara
