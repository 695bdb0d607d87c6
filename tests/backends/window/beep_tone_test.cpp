// The beep's samples: a square wave of the asked pitch and length.
#include "backends/window/beep_tone.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

TEST(BeepTone, SquareWaveHasThePitchLengthAndLevel) {
  const auto samples = squareWave(44100, 800, 0.2, 6000);
  ASSERT_EQ(samples.size(), 8820u);  // 0.2 s at 44.1 kHz
  int flips = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_TRUE(samples[i] == 6000 || samples[i] == -6000) << i;
    if (i > 0 && samples[i] != samples[i - 1]) ++flips;
  }
  // 800 Hz for 0.2 s is 160 cycles, two level changes each (the last one
  // falls after the end).
  EXPECT_EQ(flips, 319);
  EXPECT_EQ(samples.front(), 6000);
  // Half a period is 27.56 samples: the first change comes at sample 28.
  EXPECT_EQ(samples[27], 6000);
  EXPECT_EQ(samples[28], -6000);
}

TEST(BeepTone, NothingForNoTimeOrNoRate) {
  EXPECT_TRUE(squareWave(44100, 800, 0, 6000).empty());
  EXPECT_TRUE(squareWave(0, 800, 0.2, 6000).empty());
}

}  // namespace
}  // namespace grendara
