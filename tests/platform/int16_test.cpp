// The game's 16-bit integers wrap silently.
#include "platform/int16.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

// Checks that Int16 folds values modulo 65536 into -32768 to 32767 when made, on compound
// assignment and on storing an int expression, and otherwise reads as an int.
TEST(Int16, WrapsPastBothEndsLikeThePc) {
  struct Case {
    long long in;
    int out;
  } cases[] = {{32767, 32767}, {32768, -32768}, {-32769, 32767}, {65536, 0},
               {70000, 4464},  {-65537, -1},    {0, 0},          {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(Int16(c.in), c.out) << c.in;
}

TEST(Int16, CompoundArithmeticWrapsInPlace) {
  Int16 points = 32760;
  points += 25;
  EXPECT_EQ(points, -32751);
  Int16 health = -32768;
  health -= 10;
  EXPECT_EQ(health, 32758);
  Int16 step = 300;
  step *= 300;
  // 300 * 300 is 90000, and one wrap brings it to 24464, which is back in range.
  EXPECT_EQ(step, 90000 - 65536 * 1);
  Int16 top = 32767;
  ++top;
  EXPECT_EQ(top, -32768);
}

TEST(Int16, ReadsAsAnIntInExpressions) {
  Int16 interval = 50;
  Int16 aim = 320;
  aim = aim + 10 * interval;  // an int expression folded back on store
  EXPECT_EQ(aim, 820);
  EXPECT_TRUE(aim > 640);
}

}  // namespace
}  // namespace grendara
