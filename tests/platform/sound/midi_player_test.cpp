// The MIDI player's requests and its start-time bookkeeping.
#include "platform/sound/midi_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_music_device.h"

namespace grendara {
namespace {

using Calls = std::vector<std::string>;

// Runs the player against a device that records its calls as text and a clock that moves only when
// a test advances it, so both the order of requests and the elapsed times are predictable. The
// player works on the fixture's own device and clock, which is why they are declared before it.
struct MidiPlayerTest : ::testing::Test {
  testing::RecordingMusicDevice device;
  GameClock clock{36000};
  MidiPlayer player{device, clock};
};

TEST_F(MidiPlayerTest, PlayingLoadsThenStartsAndNotesTheTime) {
  player.prepare();
  EXPECT_EQ(player.playMusicFile("/music/wish.mid"), -1);
  EXPECT_EQ(device.calls, (Calls{"stop", "load /music/wish.mid", "start"}));
  EXPECT_EQ(player.startTime(), clock.secondsOfDay());
}

TEST_F(MidiPlayerTest, ANameWithoutADotGetsMidAppended) {
  player.playMusicFile("/music/wish");
  EXPECT_EQ(device.calls, (Calls{"load /music/wish.MID", "start"}));
}

TEST_F(MidiPlayerTest, ElapsedTimeComesFromTheClockAlone) {
  player.playMusicFile("a.mid");
  clock.advance(30e6);
  float seconds = -1;
  player.musicElapsed(seconds);
  // The clock moves in ticks of about 0.055 s, so the difference of two readings can be one tick
  // out.
  EXPECT_NEAR(seconds, 30, 0.06);
}

TEST_F(MidiPlayerTest, ElapsedTimeRunsOnPastMidnight) {
  GameClock late(86390);
  MidiPlayer p(device, late);
  p.playMusicFile("a.mid");
  // The clock now reads about 10, less than the start at 86390; adding a day's 86400 seconds to
  // the difference gives 20.
  late.advance(20e6);  // ten seconds after midnight
  float seconds = 0;
  p.musicElapsed(seconds);
  EXPECT_NEAR(seconds, 20, 0.11);
}

TEST_F(MidiPlayerTest, ATrackStartedAtMidnightsTickStillCountsItsTime) {
  GameClock midnight(0);
  MidiPlayer p(device, midnight);
  p.playMusicFile("a.mid");
  // Zero is also the start time after a stop, so it can't by itself mean that nothing is playing.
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
  EXPECT_EQ(device.calls.back(), "stop");
  EXPECT_EQ(player.startTime(), 0);
  const float kept = seconds;
  clock.advance(60e6);
  // With no track playing the argument is left untouched: it stays near 5 instead of growing to
  // 65.
  player.musicElapsed(seconds);
  EXPECT_EQ(seconds, kept);
}

}  // namespace
}  // namespace grendara
