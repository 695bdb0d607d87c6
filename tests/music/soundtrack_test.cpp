// The soundtrack: the random pick of the four tracks, and a new pick once the
// clock says the current track has played its length.
#include "music/soundtrack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::TestGame;

struct Row {
  int roll;
  std::string file;
  int length;
};
// Ordered by roll, since the tests look a row up as kRows[roll - 1]: a roll of 3 finds
// destruct.mid. Lengths are in seconds.
const Row kRows[] = {{1, "wish.mid", 260},
                     {2, "hdlkahol.mid", 300},
                     {3, "destruct.mid", 203},
                     {4, "downinit.mid", 224}};

// The build's folder of the tracks, where the program plays them from in the build tree.
const std::string kBuildMusic = GRENDARA_MUSIC_DIR;

std::string inMusicDirectory(const std::string& file) {
  return kBuildMusic + "/" + file;
}

// Choosing only fills in the track's file and length, which the tests read back from t.s; the
// request to play it is a separate step, made here by hand.
void startTrack(TestGame& t) {
  chooseTrack(t.game);
  t.platform.midi().playMusicFile(t.s.trackFile);
}

TEST(ChooseTrack, TheDieRollPicksTheRowWithItsFileAndLength) {
  // A second platform at the same moment rolls the same die, so it tells
  // which row each pick should have come from.
  TestGame picked, reference;
  picked.game.musicDirectory = kBuildMusic;
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) {
    // The clock counts in microseconds. Both platforms must advance by the same amount before each
    // pick, or their dice would no longer agree. The step grows by 37 ms each time round, so the
    // picks do not fall at a fixed interval.
    picked.platform.clock().advance(37000.0 * i);
    reference.platform.clock().advance(37000.0 * i);
    chooseTrack(picked.game);
    const int roll = reference.platform.rollDie(4);
    const Row& row = kRows[roll - 1];
    ASSERT_EQ(picked.s.trackFile, inMusicDirectory(row.file)) << "roll " << roll;
    ASSERT_EQ(picked.s.trackLength, row.length) << "roll " << roll;
    ++seen[roll];
  }
  // An even die gives each row about 100 of the 400 picks, so more than 60 leaves room for chance.
  // A row never picked reads as 0 from the map and fails here.
  for (const Row& row : kRows) EXPECT_GT(seen[row.roll], 60) << row.file;
}

TEST(ChooseTrack, EveryPathIsAbsoluteAndInTheOneMusicDirectory) {
  TestGame t;
  t.game.musicDirectory = kBuildMusic;
  for (int i = 0; i < 100; ++i) {
    t.platform.clock().advance(55000);
    chooseTrack(t.game);
    const std::filesystem::path path(t.s.trackFile);
    ASSERT_TRUE(path.is_absolute()) << t.s.trackFile;
    ASSERT_EQ(path.parent_path(), std::filesystem::path(kBuildMusic)) << t.s.trackFile;
  }
}

TEST(ChooseTrack, TheTracksComeFromTheFolderTheProgramFoundThemIn) {
  TestGame t;
  // Only the text of the path is compared, so this folder need not exist.
  t.game.musicDirectory = "/opt/games/share/grendara/music";
  for (int i = 0; i < 20; ++i) {
    t.platform.clock().advance(55000);
    chooseTrack(t.game);
    ASSERT_EQ(std::filesystem::path(t.s.trackFile).parent_path(), "/opt/games/share/grendara/music")
        << t.s.trackFile;
  }
}

TEST(CheckMusic, ATrackIsReplacedAtTheFirstTurnAfterItsLengthAndNotBefore) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.file);
    TestGame t;
    startTrack(t);
    // Overrides the length of whichever track the die picked, so that each row's length is tried
    // whatever the roll. The file stays the picked one.
    t.s.trackLength = row.length;
    const float started = t.platform.midi().startTime();
    // A reference, so it shows requests made later; the count below is a copy and stays as the
    // baseline.
    const auto& calls = t.backend.music.calls;
    const std::size_t requests = calls.size();

    // A fifth of a second short: four timer ticks before the length is up.
    t.platform.clock().advance((row.length - 0.2) * 1e6);
    checkMusic(t.game);
    EXPECT_EQ(calls.size(), requests);
    EXPECT_EQ(t.platform.midi().startTime(), started);
    EXPECT_NEAR(t.s.trackElapsed, row.length - 0.2, 0.06);

    // For a 260 s track this goes from 259.8 s to 260.1 s, past the length even when the clock is
    // rounded down to a tick.
    t.platform.clock().advance(0.3e6);
    checkMusic(t.game);
    ASSERT_EQ(calls.size(), requests + 2);
    // The new pick may be the same file as the old one, so the replacement is proved by the load
    // and start requests, not by a changed name.
    EXPECT_EQ(calls[calls.size() - 2], "load " + t.s.trackFile);
    EXPECT_EQ(calls.back(), "start");
    EXPECT_EQ(t.platform.midi().startTime(), t.platform.clock().secondsOfDay());
    // On the turn of the change the elapsed time is still the old track's; it is not reset to zero
    // with the new start.
    EXPECT_GE(t.s.trackElapsed, static_cast<float>(row.length));
  }
}

TEST(CheckMusic, ATrackStartedBeforeMidnightIsReplacedAfterItsLength) {
  TestGame t;
  // Starts at second 86340. After 160 s the time of day is 100, and the plain difference of -86240
  // needs a day's 86400 added to give 160.
  t.platform.clock().setStart(86400 - 60);
  startTrack(t);
  t.s.trackLength = 203;
  const std::size_t requests = t.backend.music.calls.size();

  t.platform.clock().advance(160e6);  // 100 s past midnight
  checkMusic(t.game);
  EXPECT_NEAR(t.s.trackElapsed, 160, 0.06);
  EXPECT_EQ(t.backend.music.calls.size(), requests);

  t.platform.clock().advance(50e6);
  checkMusic(t.game);
  EXPECT_EQ(t.backend.music.calls.size(), requests + 2);
  EXPECT_NEAR(t.s.trackElapsed, 210, 0.06);
}

TEST(CheckMusic, AfterAStopTheElapsedTimeStaysAndNoTrackStarts) {
  TestGame t;
  startTrack(t);
  t.s.trackLength = 203;
  t.platform.clock().advance(100e6);
  checkMusic(t.game);
  const float heard = t.s.trackElapsed;
  EXPECT_NEAR(heard, 100, 0.06);

  t.platform.midi().stopMusic();
  // Counted after the stop, so that whatever the stop itself requests is left out.
  const std::size_t requests = t.backend.music.calls.size();
  for (int turn = 0; turn < 3; ++turn) {
    t.platform.clock().advance(500e6);
    checkMusic(t.game);
  }
  EXPECT_EQ(t.s.trackElapsed, heard);
  EXPECT_EQ(t.backend.music.calls.size(), requests);
}

// The text of a string field, up to the next quote and with no escapes undone. A field that is
// missing, or whose value is not a quoted string, gives an empty string.
std::string jsonText(const std::string& json, const std::string& field) {
  const std::string key = "\"" + field + "\":\"";
  const auto at = json.find(key);
  if (at == std::string::npos) return {};
  const auto from = at + key.size();
  return json.substr(from, json.find('"', from) - from);
}

TEST(HeadlessSoundtrack, TheGamePlaysATrackThatIsOnDiskWithItsLength) {
  const auto run = testing::runGame(testing::kToPlay + "\\i\\i");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string state = testing::slurp(run.state());
  const std::string file = jsonText(state, "trackFile");
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "trackFile \"" << file << "\"";
  const std::string name = std::filesystem::path(file).filename().string();
  bool known = false;
  for (const Row& row : kRows) {
    if (row.file != name) continue;
    known = true;
    EXPECT_EQ(testing::jsonNumber(state, "trackLength"), row.length);
  }
  // The loop checks no length for a file outside the table, so such a file has to fail here.
  EXPECT_TRUE(known) << name;
}

// The time of day at start: mid-morning, and just before midnight, so that the
// first track starts in midnight's very tick.
class AnIdleGameChangesTrack : public ::testing::TestWithParam<const char*> {};

TEST_P(AnIdleGameChangesTrack, AtTheFirstTurnPastItsLength) {
  // About a quarter of a second a turn: 1300 idle turns outlast every track.
  const auto run =
      testing::runGame(testing::kToPlay + testing::repeat("\\i", 1300), {"--clock", GetParam()});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(testing::slurp(run.trace()));
  struct Turn {
    std::string file;
    double length, elapsed;
  };
  std::vector<Turn> turns;
  for (std::string line; std::getline(lines, line);) {
    turns.push_back({jsonText(line, "trackFile"), testing::jsonNumber(line, "trackLength"),
                     testing::jsonNumber(line, "trackElapsed")});
  }
  // Too short a trace would leave the loop below little or nothing to check.
  ASSERT_GT(turns.size(), 1200u);
  int changes = 0;
  for (std::size_t i = 1; i + 1 < turns.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "turn " << i + 1);
    const Turn &before = turns[i - 1], &now = turns[i], &after = turns[i + 1];
    // The turn that changes tracks already carries the new file and length but still the old
    // track's elapsed time, so it is measured against the length of the turn before. The new
    // track's own time first shows on the turn after.
    if (now.elapsed >= before.length) {
      // The new track starts here, a turn's time after the old one's length.
      ++changes;
      EXPECT_LT(now.elapsed, before.length + 1);
      EXPECT_LT(after.elapsed, 1);
    } else {
      EXPECT_EQ(now.file, before.file);
      EXPECT_GT(after.elapsed, now.elapsed);
    }
  }
  // Without a change, the checks made at one would never have run.
  EXPECT_GE(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(HeadlessSoundtrack, AnIdleGameChangesTrack,
                         ::testing::Values("36000", "86399.99"), [](const auto& info) {
                           // Test names may not hold the dot of 86399.99, so they come from the
                           // index; a third value would need a name of its own.
                           return info.index == 0 ? "InTheMorning" : "FromMidnight";
                         });

}  // namespace
}  // namespace grendara
