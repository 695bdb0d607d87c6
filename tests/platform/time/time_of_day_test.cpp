// The machine's time of day: taken to the microsecond, so that six decimals
// give back the very clock a run starts at.
#include "platform/time/time_of_day.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace grendara {
namespace {

TEST(TimeOfDay, TheMachinesClockReadsBackFromSixDecimalsBitForBit) {
  for (int i = 0; i < 200; ++i) {
    const double now = realTimeOfDay();
    ASSERT_GE(now, 0);
    ASSERT_LT(now, kSecondsPerDay);
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", now);
    ASSERT_EQ(std::strtod(text, nullptr), now) << text;
  }
}

}  // namespace
}  // namespace grendara
