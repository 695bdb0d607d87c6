// The sound keys' level: steps of 10 % that land on the tens, within 0 to
// 100, a mute that keeps the volume to come back to, and the notice shown.
#include "backends/window/sound_level.h"

#include <gtest/gtest.h>

#include <functional>

namespace grendara {
namespace {

// Runs a table of single key presses: each row builds a fresh SoundLevel, calls one member
// function on it through a pointer, and compares the volume, the mute flag, the level heard and
// the notice. No state passes from row to row, so their order does not matter.
TEST(SoundLevel, StepsLandOnTheTensWithinTheRangeAndEndAMute) {
  using Step = void (SoundLevel::*)();
  struct Case {
    const char* what;
    int volume;
    bool muted;
    Step step;
    // The volume kept, not the one heard: down from a muted 60 gives 50, a step from 60 and not
    // from silence.
    int after;
    bool mutedAfter;
    const char* notice;
  } cases[] = {
      {"down from full", 100, false, &SoundLevel::down, 90, false, "Volume 90%"},
      {"down from between the tens", 75, false, &SoundLevel::down, 70, false, "Volume 70%"},
      {"down at silence stays", 0, false, &SoundLevel::down, 0, false, "Volume 0%"},
      {"down from 5", 5, false, &SoundLevel::down, 0, false, "Volume 0%"},
      {"up from between the tens", 75, false, &SoundLevel::up, 80, false, "Volume 80%"},
      {"up at full stays", 100, false, &SoundLevel::up, 100, false, "Volume 100%"},
      {"up from silence", 0, false, &SoundLevel::up, 10, false, "Volume 10%"},
      {"mute keeps the volume", 60, false, &SoundLevel::toggleMute, 60, true, "Muted"},
      {"mute again", 60, true, &SoundLevel::toggleMute, 60, false, "Volume 60%"},
      {"down ends a mute", 60, true, &SoundLevel::down, 50, false, "Volume 50%"},
      {"up ends a mute", 60, true, &SoundLevel::up, 70, false, "Volume 70%"},
      {"a volume past the range starts at its end", 250, false, &SoundLevel::down, 90, false,
       "Volume 90%"},
  };
  for (const Case& c : cases) {
    // A starting volume of 250 counts as 100, so one step down gives 90 and not 240.
    SoundLevel level(c.volume, c.muted);
    std::invoke(c.step, level);
    EXPECT_EQ(level.volume(), c.after) << c.what;
    EXPECT_EQ(level.muted(), c.mutedAfter) << c.what;
    // Derived from the other columns: a muted 60 still reports volume 60 but is heard as 0.
    EXPECT_EQ(level.heard(), c.mutedAfter ? 0 : c.after) << c.what;
    EXPECT_EQ(level.notice(), c.notice) << c.what;
  }
}

}  // namespace
}  // namespace grendara
