// The title screen and the start menu as a player meets them: the texts at
// their cells and colours, and where each menu choice leads.
#include <gtest/gtest.h>

#include <set>

#include "support/case_name.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::Picture;
using testing::readPicture;
using testing::runGame;
using testing::slurp;
using testing::testFonts;
using testing::textAt;

using Rgb3 = std::array<std::uint8_t, 3>;
constexpr Rgb3 kRed{0xAA, 0, 0}, kYellow{0xFF, 0xFF, 0x55}, kWhite{0xFF, 0xFF, 0xFF};

// Every colour other than black in the cells of one text.
std::set<Rgb3> inkIn(const Picture& pic, int cellHeight, int row, int column, int length) {
  std::set<Rgb3> seen;
  for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
    for (int x = (column - 1) * 8; x < (column - 1 + length) * 8; ++x)
      if (pic.at(x, y) != Rgb3{0, 0, 0}) seen.insert(pic.at(x, y));
  return seen;
}

struct Placed {
  int row, column;
  std::string text;
  Rgb3 colour;
};

void expectTexts(const Picture& pic, int cellHeight, const std::vector<Placed>& texts) {
  for (const Placed& t : texts) {
    const int length = static_cast<int>(t.text.size());
    EXPECT_EQ(textAt(pic, testFonts(), t.row, t.column, length), t.text)
        << "row " << t.row << ", column " << t.column;
    EXPECT_EQ(inkIn(pic, cellHeight, t.row, t.column, length), std::set<Rgb3>{t.colour}) << t.text;
  }
}

TEST(TitleScreen, ShowsTheNameVersionAndNoticeAtTheirCellsAndWaitsAtColumnForty) {
  // The script ends at the title's prompt: the picture is the title screen.
  const auto run = runGame("");
  ASSERT_EQ(run.status, 0) << run.errors;
  const Picture pic = readPicture(run.shot());
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 200);
  expectTexts(pic, 8,
              {{8, 35, "GRENDARA", kRed},
               {9, 36, "Version 2.0", kYellow},
               {12, 30, "GRENDARA is a trademark", kWhite},
               {13, 33, "of Tavo Ind.,", kWhite},
               {14, 25, "a division of Vostrel Holdings", kWhite},
               // the caret of the empty prompt
               {15, 40, "_", kWhite}});
  // Nothing else is drawn: the rows between and around stay black.
  for (int row : {1, 7, 10, 11, 16, 25})
    EXPECT_TRUE(inkIn(pic, 8, row, 1, 80).empty()) << "row " << row;
  // No game has started yet.
  EXPECT_EQ(slurp(run.trace()), "");
}

TEST(StartMenu, ShowsItsSixLinesFromTheTopAt640By350) {
  const auto run = runGame("\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const Picture pic = readPicture(run.shot());
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 350);
  expectTexts(pic, 14,
              {{1, 1, "GRENDARA", kWhite},
               {2, 1, "A game by Odran Kesselt", kWhite},
               {4, 1, "1---Play the award winning GRENDARA", kWhite},
               {5, 1, "2---Exit", kWhite},
               {6, 1, "3---Preview Krovnika Krellot", kWhite},
               {7, 1, "_", kWhite}});
  EXPECT_TRUE(inkIn(pic, 14, 3, 1, 80).empty());
}

enum class Outcome { plays, exits, menuAgain };
struct MenuCase {
  const char* what;
  std::string keys;  // after the title's Enter
  Outcome outcome;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.what;
}

// Each choice is a test of its own, so that they run side by side.
class EachMenuChoice : public ::testing::TestWithParam<MenuCase> {};

TEST_P(EachMenuChoice, LeadsToPlayTheExitOrThePreview) {
  const MenuCase& c = GetParam();
  const auto run = runGame("\n" + c.keys);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Picture pic = readPicture(run.shot());
  const std::string trace = slurp(run.trace());
  if (c.outcome == Outcome::plays) {
    // The first turn of a new game waits for its key.
    EXPECT_EQ(trace.rfind("{\"turn\":1,", 0), 0u);
    EXPECT_EQ(pic.height, 200);
    EXPECT_EQ(pic.at(5, 5), (Rgb3{0x55, 0x55, 0xFF}));  // the sky of the home cell
  } else {
    EXPECT_EQ(trace, "");
    ASSERT_EQ(pic.height, 350);
    EXPECT_EQ(textAt(pic, testFonts(), 6, 1, 28), "3---Preview Krovnika Krellot");
  }
}

INSTANTIATE_TEST_SUITE_P(
    StartMenu, EachMenuChoice,
    ::testing::Values(
        MenuCase{"1 plays", "1\n", Outcome::plays},
        MenuCase{"an empty line plays", "\n", Outcome::plays},
        MenuCase{"4 plays", "4\n", Outcome::plays}, MenuCase{"x plays", "x\n", Outcome::plays},
        MenuCase{"a 2 after a blank plays: the line keeps its blanks", " 2\n", Outcome::plays},
        MenuCase{"2 ends the program; the keys after it are never read", "2\n1\n", Outcome::exits},
        MenuCase{"3 shows the preview, then the menu again", "3\n", Outcome::menuAgain},
        MenuCase{"the preview can be chosen again and again", "3\n3\n3\n1\n", Outcome::plays}),
    testing::ByWhat{});

}  // namespace
}  // namespace grendara
