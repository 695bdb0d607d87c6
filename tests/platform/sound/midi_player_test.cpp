// The MIDI player's requests and its start-time bookkeeping.
#include "platform/sound/midi_player.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

struct RecordingDevice : MusicDevice {
  std::vector<std::string> calls;
  void load(const std::string& path) override { calls.push_back("load " + path); }
  void start() override { calls.push_back("start"); }
  void stop() override { calls.push_back("stop"); }
};

struct MidiPlayerTest : ::testing::Test {
  RecordingDevice device;
  GameClock clock{36000};
  MidiPlayer player{device, clock};
};

TEST_F(MidiPlayerTest, PlayingLoadsThenStartsAndNotesTheTime) {
  player.prepare();
  EXPECT_EQ(player.playMusicFile("/music/wish.mid"), -1);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"stop", "load /music/wish.mid", "start"}));
  EXPECT_EQ(player.startTime(), clock.secondsOfDay());
  ASSERT_EQ(player.requests().size(), 2u);
  EXPECT_EQ(player.requests()[0].code, 0x500);
  EXPECT_EQ(player.requests()[1].code, 0x501);
  EXPECT_EQ(player.requests()[1].interrupt, 0x81);
}

TEST_F(MidiPlayerTest, ANameWithoutADotGetsMidAppended) {
  player.playMusicFile("/music/wish");
  EXPECT_EQ(player.requests()[0].path, "/music/wish.MID");
}

TEST_F(MidiPlayerTest, AZeroInterruptNumberFallsBackToTheDefault) {
  player.setInterruptNumber(0);
  player.stopMusic();
  EXPECT_EQ(player.requests().back().interrupt, 0x81);
}

TEST_F(MidiPlayerTest, ElapsedTimeComesFromTheClockAlone) {
  player.playMusicFile("a.mid");
  clock.advance(30e6);
  float seconds = -1;
  player.musicElapsed(seconds);
  EXPECT_NEAR(seconds, 30, 0.06);
}

TEST_F(MidiPlayerTest, ElapsedTimeRunsOnPastMidnight) {
  GameClock late(86390);
  MidiPlayer p(device, late);
  p.playMusicFile("a.mid");
  late.advance(20e6);  // ten seconds after midnight
  float seconds = 0;
  p.musicElapsed(seconds);
  EXPECT_NEAR(seconds, 20, 0.11);
}

TEST_F(MidiPlayerTest, ATrackStartedAtMidnightsTickStillCountsItsTime) {
  GameClock midnight(0);
  MidiPlayer p(device, midnight);
  p.playMusicFile("a.mid");
  EXPECT_EQ(p.startTime(), 0);
  midnight.advance(300e6);
  float seconds = -1;
  p.musicElapsed(seconds);
  EXPECT_NEAR(seconds, 300, 0.06);
}

TEST_F(MidiPlayerTest, AfterAStopElapsedKeepsItsLastValue) {
  player.playMusicFile("a.mid");
  clock.advance(5e6);
  float seconds = 0;
  player.musicElapsed(seconds);
  player.stopMusic();
  EXPECT_EQ(player.startTime(), 0);
  const float kept = seconds;
  clock.advance(60e6);
  player.musicElapsed(seconds);
  EXPECT_EQ(seconds, kept);
}

}  // namespace
}  // namespace grendara
