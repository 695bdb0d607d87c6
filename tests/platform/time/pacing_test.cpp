// The pacing table scaled for --speed: every figure, none left at its speed-100 value.
#include "platform/time/pacing.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

TEST(ScaledPacing, EveryFigureScalesWithTheSpeed) {
  struct Case {
    int speed;
    double factor;
  } cases[] = {{200, 0.5}, {50, 2}, {400, 0.25}};
  for (const Case& c : cases) {
    const Pacing p = scaledPacing(c.speed);
#define GRENDARA_EXPECT_SCALED(name, value) \
  EXPECT_DOUBLE_EQ(p.name, kPacing.name* c.factor) << #name << " at speed " << c.speed;
    GRENDARA_PACING_FIGURES(GRENDARA_EXPECT_SCALED)
#undef GRENDARA_EXPECT_SCALED
  }
}

}  // namespace
}  // namespace grendara
