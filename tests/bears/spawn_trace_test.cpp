// Bears coming out over many headless turns, read from the turn trace: the
// player steps back and forth between two cells, so every turn starts with no
// bear in view and one may come out.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "support/case_name.h"
#include "support/run_game.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::repeat;
using testing::runGame;
using testing::slurp;

struct Walk {
  const char* what;
  std::string path;  // from the start cell (45, 27), one cell a press at interval 50
  bool space;
  std::string step;           // the two presses that go there and back
  int column1, column2, row;  // the two cells stepped between
  std::set<int> kinds;
  int chancesInFifty;
};

void PrintTo(const Walk& w, std::ostream* os) {
  *os << w.what;
}

// Each region is a test of its own, so that they run side by side.
class EveryRegion : public ::testing::TestWithParam<Walk> {};

TEST_P(EveryRegion, BringsOnlyItsKindsAtItsRate) {
  const int kSteps = 1000;
  const Walk& w = GetParam();
  // No bear may hurt the walker; one press of "f" makes every step a whole cell.
  std::string keys = testing::kToPlay + "~juice\n";
  if (w.space) keys += "~skyway\n";
  keys += "f" + w.path + repeat(w.step, kSteps / 2);
  const auto run = runGame(keys);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(slurp(run.trace()));
  std::map<int, int> kinds;
  int turns = 0, bears = 0;
  for (std::string line; std::getline(lines, line);) {
    const int x = static_cast<int>(jsonNumber(line, "mapX"));
    const int y = static_cast<int>(jsonNumber(line, "mapY"));
    if (y != w.row || (x != w.column1 && x != w.column2)) continue;
    ++turns;
    const int kind = static_cast<int>(jsonNumber(line, "bearKind"));
    if (kind != 0) {
      kinds[kind]++;
      ++bears;
    }
  }
  ASSERT_GT(turns, kSteps - 50);
  std::set<int> seen;
  for (auto& [kind, count] : kinds) seen.insert(kind);
  EXPECT_EQ(seen, w.kinds);
  const double expected = turns * w.chancesInFifty / 50.0;
  EXPECT_NEAR(bears, expected, 4 * std::sqrt(expected + 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    SpawnTrace, EveryRegion,
    ::testing::Values(
        Walk{"the plain", "", false, "64", 46, 45, 27, {}, 0},
        Walk{"north forest outside the east forest",
             repeat("8", 22) + repeat("6", 15),
             false,
             "64",
             60,
             61,
             5,
             {},
             0},
        Walk{"east forest", repeat("8", 7) + repeat("6", 35), false, "64", 80, 81, 20, {1}, 1},
        Walk{"woods", repeat("2", 13), false, "46", 44, 45, 40, {3, 4}, 2},
        Walk{"snowfield", repeat("2", 8) + repeat("6", 35), false, "64", 80, 81, 35, {5, 6}, 2},
        Walk{"space", "", true, "64", 46, 45, 27, {1, 3, 4, 5, 6, 7}, 7},
        Walk{"space over kind 2's area",
             repeat("8", 22),
             true,
             "64",
             46,
             45,
             5,
             {1, 2, 3, 4, 5, 6, 7},
             8}),
    testing::ByWhat{});

}  // namespace
}  // namespace grendara
